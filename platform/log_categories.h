#pragma once

#include <QLoggingCategory>

// The platform layer's logging categories, each defined once (log_categories.cpp; the audio
// module, a binary of its own, builds that file too). A user switches them on with
// QT_LOGGING_RULES ("chronelle.power.debug=true").

// The single-instance lock and its socket ("chronelle.instance").
Q_DECLARE_LOGGING_CATEGORY(lcInstance)
// The wall-clock minute timer ("chronelle.timer").
Q_DECLARE_LOGGING_CATEGORY(lcWallClock)
// Loading the audio module and playing sounds ("chronelle.sound").
Q_DECLARE_LOGGING_CATEGORY(lcSound)
// The tray icon and the notification areas that show it; information on by default
// ("chronelle.tray").
Q_DECLARE_LOGGING_CATEGORY(lcTray)
// Releasing start-up's memory pages ("chronelle.memory").
Q_DECLARE_LOGGING_CATEGORY(lcMemory)
// The desktop's notification service; information on by default ("chronelle.notices").
Q_DECLARE_LOGGING_CATEGORY(lcNotices)
// Powering off through logind and what holds a power-off up ("chronelle.power").
Q_DECLARE_LOGGING_CATEGORY(lcPower)
// Where Qt's plugins are searched ("chronelle.plugins").
Q_DECLARE_LOGGING_CATEGORY(lcPlugins)
// What is opened: programs, documents, addresses; what is opened is logged at debug level,
// failures always ("chronelle.shell").
Q_DECLARE_LOGGING_CATEGORY(lcShell)
