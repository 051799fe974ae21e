#pragma once

#include <QString>

// How long a notice stays on the screen.
constexpr int NoticeTimeoutMs = 15000;

// Whether a notice tells of something that went wrong: it picks the notice's icon.
enum class NoticeKind { Info, Error };

// Short notices for the user that need no window of their own (a missed reminder, a file that
// could not be opened): the program shows them as desktop notifications, or in balloons of its
// own where the desktop has no notification service; tests record them.
class INotices
{
public:
    virtual ~INotices() = default;
    virtual void showNotice(const QString &title, const QString &text) = 0;
    // A notice of a failure (a file not saved, a second copy started). Shown as an ordinary
    // notice by implementations that do not tell the kinds apart.
    virtual void showError(const QString &title, const QString &text) { showNotice(title, text); }
};
