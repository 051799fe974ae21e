/*
 * Defines the platform's logging categories; one given QtInfoMsg starts with its debug messages
 * off, until a logging rule turns them on.
 */
#include "log_categories.h"

Q_LOGGING_CATEGORY(lcInstance, "chronelle.instance")
Q_LOGGING_CATEGORY(lcWallClock, "chronelle.timer")
Q_LOGGING_CATEGORY(lcSound, "chronelle.sound")
Q_LOGGING_CATEGORY(lcTray, "chronelle.tray", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMemory, "chronelle.memory")
Q_LOGGING_CATEGORY(lcNotices, "chronelle.notices", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPower, "chronelle.power")
Q_LOGGING_CATEGORY(lcPlugins, "chronelle.plugins")
Q_LOGGING_CATEGORY(lcShell, "chronelle.shell", QtInfoMsg)
