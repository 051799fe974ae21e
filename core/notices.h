#pragma once

#include <QString>

// Short notices for the user that need no window of their own (a missed reminder, a file that
// could not be opened): the program shows them as tray balloons; tests record them.
class INotices
{
public:
    virtual ~INotices() = default;
    virtual void showNotice(const QString &title, const QString &text) = 0;
};
