#pragma once

#include <QLoggingCategory>

// The core library's logging categories, each defined once (log_categories.cpp). A user switches
// them on with QT_LOGGING_RULES ("chronelle.files.debug=true").

// Reading and writing the program's files, and decoding their text: failures with the file and
// the reason ("chronelle.files").
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
// The minute ticks and what they run ("chronelle.scheduler").
Q_DECLARE_LOGGING_CATEGORY(lcScheduler)
