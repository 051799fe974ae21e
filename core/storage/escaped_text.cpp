/*
 * Writes text in a one-line form and reads it back, each in a single pass that looks characters up
 * in the caller's table, so reading needs the set that writing used.
 */
#include "escaped_text.h"

#include <algorithm>

namespace EscapedText {

QString escape(QStringView text, Escapes escapes)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // Tested before the table, so no set has to list the backslash: a typed \n becomes \\n and
        // reads back as those two characters, not as a line feed.
        if (c == u'\\') {
            out += QLatin1String("\\\\");
            continue;
        }
        const auto found = std::find_if(escapes.begin(), escapes.end(),
                                        [c](const Escape &e) { return e.character == c; });
        if (found == escapes.end()) {
            out += c;
            continue;
        }
        out += u'\\';
        out += QChar(found->letter);
    }
    return out;
}

std::optional<QString> unescape(QStringView text, Escapes escapes)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            out += text[i];
            continue;
        }
        // Steps onto the letter, so the loop does not copy it as plain text too.
        if (++i == text.size())
            return std::nullopt;
        const QChar letter = text[i];
        if (letter == u'\\') {
            out += u'\\';
            continue;
        }
        const auto found = std::find_if(escapes.begin(), escapes.end(),
                                        [letter](const Escape &e) { return e.letter == letter; });
        if (found == escapes.end())
            return std::nullopt;
        out += QChar(found->character);
    }
    return out;
}

} // namespace EscapedText
