#pragma once

#include <QString>

// Where the scheduler sends a reminder's message: the real sink opens a message window, tests
// record the calls.
class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    virtual void showMessageWindow(const QString &title, const QString &text, quint8 icon,
                                   quint8 sound, bool soundOn, qint32 closeSecs) = 0;
};
