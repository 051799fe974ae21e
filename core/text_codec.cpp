#include "text_codec.h"

#include <QLoggingCategory>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcText, "chronelle.files")

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isUnassigned(unsigned b)
{
    return b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] == 0;
}

char16_t fromCp1252(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
        return kHigh[b - 0x80];
    return b; // Latin-1, and the unassigned bytes keep their value, as Windows reads them
}

// Returns -1 when the character has no Windows-1252 byte.
int toCp1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF) || isUnassigned(c))
        return c;
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c && c != 0)
            return int(0x80 + i);
    return -1;
}

// A byte-order mark at the start is kept as a character: the program writes none, and a text
// that begins with U+FEFF must come back with it.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    if (std::optional<QString> text = decodeUtf8(bytes))
        return *text;
    QString text;
    text.reserve(bytes.size());
    int unassigned = 0;
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        unassigned += isUnassigned(byte) ? 1 : 0;
        text.append(QChar(fromCp1252(byte)));
    }
    // Those bytes have no Windows-1252 character; they are kept, not guessed at, and said.
    if (unassigned > 0)
        qCWarning(lcText) << "Windows-1252 text holds" << unassigned
                          << "byte(s) with no character (0x81, 0x8D, 0x8F, 0x90 or 0x9D);"
                             " kept as the control characters of the same value";
    return text;
}

QByteArray encodeText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const int b = toCp1252(c.unicode());
        if (b < 0)
            return text.toUtf8();
        out.append(char(b));
    }
    // Bytes that happen to be valid UTF-8 ("Ã©" is C3 A9) would read back as other text.
    if (decodeUtf8(out))
        return text.toUtf8();
    return out;
}
