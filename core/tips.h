#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The tips of the day: the shipped text file "Tips.cfg", one tip a line, each "title#text".

inline constexpr char TipsFileName[] = "Tips.cfg";
// A tips file larger than this is not read (the shipped one holds a few KiB).
inline constexpr qint64 TipsFileLimit = 1024 * 1024;

struct Tip {
    QString title;
    QString text;
    friend bool operator==(const Tip &, const Tip &) = default;
};

// The one tip shown when the file is missing, unreadable or empty.
QString missingTipsLine();

// The lines of a tips file: a line ends with CR LF, LF or CR; an empty line is an (empty) tip;
// a line break at the very end adds none; a NUL byte ends the text. Read as UTF-8 when the bytes
// are valid UTF-8, else as Windows-1252.
QStringList tipLines(const QByteArray &bytes);

// The tips of the file at `path`; never empty: a file that is missing or holds no line gives the
// single line missingTipsLine(), and one that is refused (larger than TipsFileLimit, a folder,
// unreadable) a single line whose text says so.
QStringList loadTips(const QString &path);

// A line split at its first "#": the title before it, the text after it (further "#" belong to
// the text). A line without "#" is all text, with an empty title.
Tip splitTip(const QString &line);

// The index after `index` among `count` tips, round from the last to the first. An index outside
// the list (a stored index from a longer file) comes back in range: anything at or past the last
// goes to the first, and so does anything below -1.
int nextTipIndex(int index, int count);
// The index before `index`, round from the first to the last; anything at or below the first, or
// past the end, goes to the last.
int previousTipIndex(int index, int count);

// The tip's heading as the dialog shows it: "3 of 31. " and the title.
QString tipHeading(int index, int count, const QString &title);
