// The text codec: any file's bytes decode, and the decoded text encodes and decodes back equal;
// any text encodes and decodes back equal, and a task's four strings come back from its string
// file exactly (a CR or LF inside a string as a space).
//
// Input: the first byte chooses what the rest is. 0: a file's bytes. 1: UTF-16 code units, taken
// as they are (a lone surrogate may not come back, but must not fault). Otherwise: characters
// drawn from every script by 3-byte groups, and the four strings of a task split at U+0000.

#include "fuzz_check.h"

#include "core/tasks.h"
#include "core/text_codec.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

namespace {

// One character per 3 bytes; the first picks the range, so ASCII, Latin-1 and the Windows-1252
// letters, C1 controls, line breaks, other scripts and emoji are all common.
QString charactersFrom(const uint8_t *data, size_t size)
{
    QString text;
    for (size_t i = 0; i + 3 <= size; i += 3) {
        const unsigned kind = data[i] % 6;
        const unsigned value = unsigned(data[i + 1]) << 8 | data[i + 2];
        char32_t c = 0;
        switch (kind) {
        case 0: c = value & 0x7F; break;          // ASCII, controls included
        case 1: c = 0x80 + (value & 0x7F); break; // C1 controls and Latin-1
        case 2: c = U"\r\n\u20AC\u2019\u0152\uFEFF\u00E9\u00C3"[value % 8]; break;
        case 3: c = value < 0xD800 || value > 0xDFFF ? value : value - 0x800; break; // BMP
        case 4: c = 0x10000 + (value | (data[i] >> 3) << 16) % 0x100000; break;      // astral
        default: c = 0x100 + value % 0x700; break; // Latin extensions, Greek, Cyrillic, Hebrew
        }
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

QString withoutLineBreaks(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void checkTaskStrings(const QString &text)
{
    const QStringList strings = text.split(QChar(0));
    Task task;
    task.TaskName = strings.value(0);
    task.FileName = strings.value(1);
    task.MsgTitle = strings.value(2);
    task.MsgText = strings.value(3);
    Task loaded;
    FUZZ_CHECK(decodeTaskStrings(encodeTaskStrings(task), loaded));
    FUZZ_CHECK(loaded.TaskName == withoutLineBreaks(task.TaskName));
    FUZZ_CHECK(loaded.FileName == withoutLineBreaks(task.FileName));
    FUZZ_CHECK(loaded.MsgTitle == withoutLineBreaks(task.MsgTitle));
    FUZZ_CHECK(loaded.MsgText == withoutLineBreaks(task.MsgText));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    if (mode == 0) {
        const QString text =
            decodeText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        FUZZ_CHECK(decodeText(encodeText(text)) == text);
        // Nothing is guessed at: bytes that are not UTF-8 are read byte for byte, so a U+FFFD
        // can only come from its own UTF-8 bytes.
        FUZZ_CHECK(!text.contains(QChar::ReplacementCharacter) ||
                   QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size))
                       .contains("\xEF\xBF\xBD"));
        // A string file read and written again keeps its four strings.
        Task task;
        if (decodeTaskStrings(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)),
                              task)) {
            Task again;
            FUZZ_CHECK(decodeTaskStrings(encodeTaskStrings(task), again));
            FUZZ_CHECK(again == task);
        }
        return 0;
    }
    if (mode == 1) {
        QString text(qsizetype(size / 2), Qt::Uninitialized);
        std::memcpy(text.data(), data, size_t(text.size()) * sizeof(QChar));
        const QString back = decodeText(encodeText(text));
        if (QStringView(text).isValidUtf16())
            FUZZ_CHECK(back == text);
        return 0;
    }
    const QString text = charactersFrom(data, size);
    FUZZ_CHECK(decodeText(encodeText(text)) == text);
    checkTaskStrings(text);
    return 0;
}
