/*
 * Defines the logging category shared by the code that includes the header.
 */
#include "log_categories.h"

Q_LOGGING_CATEGORY(lcDialogs, "chronelle.dialogs")
