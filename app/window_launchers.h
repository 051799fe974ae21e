#pragma once

#include "core/message_sink.h"
#include "core/services.h"
#include "core/snoozes.h"
#include "core/tasks.h"

#include <QPointer>
#include <QString>

class ClockWindow;
class MessageWindow;
struct AppPaths;
struct ClockRun;
struct Config;
struct SetupWindowServices;

// The launchers through which every window but the main window is opened. Each knows how its
// window is shown (modal or not), how many may be open at once, and who frees it.

// A message window: modeless, any number at once; the window frees itself when closed. Each new
// one is cascaded off the open ones, within the screen's free area. With a snoozer it offers to
// snooze the reminder; without one (a preview) it does not. Returns the window, shown.
MessageWindow *showMessageWindow(const Services &services, const QString &title,
                                 const QString &text, quint8 icon, quint8 sound, bool soundOn,
                                 qint32 closeSecs, ISnoozer *snoozer = nullptr);

// The message sink of the reminders (with the program's snoozer): each message opens a message
// window as above.
class MessageWindowSink : public IMessageSink
{
public:
    explicit MessageWindowSink(const Services &services, ISnoozer *snoozer = nullptr)
        : m_services(services), m_snoozer(snoozer)
    {
    }
    void showMessageWindow(const QString &title, const QString &text, quint8 icon, quint8 sound,
                           bool soundOn, qint32 closeSecs) override;

private:
    Services m_services;
    ISnoozer *m_snoozer;
};

// The message sink of the task editor's preview: one message window at a time, without Snooze.
// While it is open, the next message shows in it instead (with its sound and close delay, as a
// new window would), raised above the other windows.
class PreviewWindowSink : public IMessageSink
{
public:
    explicit PreviewWindowSink(const Services &services);
    ~PreviewWindowSink() override;
    void showMessageWindow(const QString &title, const QString &text, quint8 icon, quint8 sound,
                           bool soundOn, qint32 closeSecs) override;

private:
    Services m_services;
    QPointer<MessageWindow> m_window;
};

// Closes an open clock window (it frees itself), then, when show is set, opens a new one built
// from `config`, which the window keeps using (it writes its position there when dragged).
void showClockWindow(const Services &services, Config &config, bool show);
// Closes an open clock window and opens one that shows `run` instead of the settings' mode, also
// when the settings show no clock window. It keeps its position in `config` like any other.
ClockWindow *showClockRun(const Services &services, Config &config, const ClockRun &run);

// The setup window: modeless, one at a time (refused while one is open). It edits its own copy of
// `tasks`, and reads `liveConfig` when shown and again when saving.
void showSetupWindow(const Config &liveConfig, const AppPaths &paths,
                     const SetupWindowServices &services, const TaskList &tasks);
