#pragma once

#include "core/notices.h"

#include <QFrame>
#include <QTimer>

class QFont;

// The program's own notice balloon, for a desktop without a notification service: a small
// frameless window in a tooltip's colours that stays on top, never takes the keyboard focus and
// has no taskbar entry. An information or error icon, the title in bold over the text (both
// plain text, broken into lines of at most MaxTextWidth pixels) and a close button. It closes
// `timeoutMs` after it is first shown, or when it is clicked, and is deleted then.
class BalloonWindow : public QFrame
{
    Q_OBJECT
public:
    static constexpr int MaxTextWidth = 320;
    // The title of every balloon, whatever its notice: the window is found by it.
    static constexpr const char *WindowTitle = "Chronelle Notice";

    BalloonWindow(const QString &title, const QString &text, NoticeKind kind, int timeoutMs,
                  QWidget *parent = nullptr);

    // `text` broken into lines no wider than `width` pixels in `font`: at spaces, and inside a
    // word only when the word alone is wider than a line (a long path or address).
    static QString brokenIntoLines(const QString &text, const QFont &font, int width);

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QTimer m_closeTimer;
};
