#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// Text written on one line of a line-based file or message: each character of a set (a line
// feed, a tab, ...) is written as a backslash and a letter, and the backslash itself as two.
// Each format keeps its own set, and reading refuses any escape outside it, so a value reads
// back exactly as it was written and a damaged one is told, never guessed at.
namespace EscapedText {

// One escape: `character` is written as a backslash followed by `letter`.
struct Escape {
    char16_t character;
    char16_t letter;
};
using Escapes = std::span<const Escape>;

// The command protocol's values: one key=value pair a line, so only the line feed is escaped.
inline constexpr Escape CommandProtocolEscapes[] = {{u'\n', u'n'}};
// The snoozes file's fields: tab-separated on lines that may end in CR LF, so the tab, the line
// feed and the carriage return are escaped.
inline constexpr Escape SnoozeFileEscapes[] = {{u'\t', u't'}, {u'\n', u'n'}, {u'\r', u'r'}};

// `text` with every backslash doubled and every character of `escapes` written as its escape.
QString escape(QStringView text, Escapes escapes);
// Undoes escape(); nullopt when `text` holds an escape that `escapes` does not know (a backslash
// at the end among them).
std::optional<QString> unescape(QStringView text, Escapes escapes);

} // namespace EscapedText
