/*
 * Defines both logging categories under the names that filter rules use.
 */
#include "log_categories.h"

Q_LOGGING_CATEGORY(lcFiles, "chronelle.files")
Q_LOGGING_CATEGORY(lcScheduler, "chronelle.scheduler")
