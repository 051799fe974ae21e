#pragma once

#include <QString>

// Where the scheduler sends a reminder's message: the real sink opens a message window, tests
// record the calls.
class IMessageSink
{
public:
    virtual ~IMessageSink() = default;
    virtual void ShowMessageWindow(const QString &Title, const QString &Text, quint8 Icon,
                                   quint8 Sound, bool SoundOn, qint32 CloseSecs) = 0;
};
