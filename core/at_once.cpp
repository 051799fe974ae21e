/*
 * Spreads the calls over helper threads and the calling thread, which draw indexes from one shared
 * atomic counter until it reaches `count` or a failure is flagged.
 */
#include "at_once.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

bool forEachAtOnce(qsizetype count, const std::function<bool(qsizetype, QString &)> &work,
                   QString &why, qsizetype threads)
{
    std::atomic<qsizetype> next = 0;
    std::atomic<bool> failed = false;
    QString firstWhy;
    std::atomic_flag whyTaken;
    const auto run = [&] {
        for (qsizetype i; !failed && (i = next++) < count;) {
            QString itsWhy;
            // Only the first failing thread gets past the flag, so `firstWhy` has one writer and
            // is read after the joins.
            if (!work(i, itsWhy) && !whyTaken.test_and_set()) {
                firstWhy = itsWhy;
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < std::min(threads, count); ++t)
        helpers.emplace_back(run);
    run();
    for (std::thread &helper : helpers)
        helper.join();
    if (failed)
        why = firstWhy;
    return !failed;
}
