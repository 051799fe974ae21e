#pragma once

// What every fuzz target shares: a check that stops the run like a crash (so libFuzzer keeps the
// input), and quiet logging (a damaged file is logged on every run otherwise).

#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

inline void QuietLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("chronelle.*=false"));
}
