// The tips file: any bytes give a list of tips that the dialog can step through, each line split
// into a title and a text that put together give the line back.

#include "fuzz_check.h"

#include "core/tips.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = tipLines(bytes);
    for (const QString &line : lines) {
        FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
        const Tip tip = splitTip(line);
        FUZZ_CHECK(!tip.title.contains(QLatin1Char('#')));
        FUZZ_CHECK(line.contains(QLatin1Char('#')) ? tip.title + QLatin1Char('#') + tip.text == line
                                                   : tip.title.isEmpty() && tip.text == line);
    }
    // Stepping from any stored index, including one from a longer or damaged file, stays inside
    // the list the dialog shows (never empty: a file without tips shows one line).
    const int count = int(lines.isEmpty() ? 1 : lines.size());
    int stored = 0;
    if (size >= 4)
        std::memcpy(&stored, data, 4);
    for (const int index : {stored, -1, 0, count - 1, count, stored / 2}) {
        const int next = nextTipIndex(index, count);
        const int previous = previousTipIndex(index, count);
        FUZZ_CHECK(next >= 0 && next < count);
        FUZZ_CHECK(previous >= 0 && previous < count);
        FUZZ_CHECK(!tipHeading(next, count, QString()).isEmpty());
    }
    return 0;
}
