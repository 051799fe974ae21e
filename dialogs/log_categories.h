#pragma once

#include <QLoggingCategory>

// The dialogs' logging category, defined once (log_categories.cpp): what a dialog could not do,
// such as open a document ("chronelle.dialogs").
Q_DECLARE_LOGGING_CATEGORY(lcDialogs)
