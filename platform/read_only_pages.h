#pragma once

#include <QList>
#include <QtGlobal>

// The executable's code, its constants and the built-in pictures and sounds lie in segments that
// are never written. Start-up runs code and reads files that the clock's ticks never use again
// (the parser of the settings, the set-up of every window, the pictures decoded once), and the
// kernel maps up to fifteen neighbours of each page touched along with it (fault-around): close
// to the whole executable stays in the program's resident memory for as long as it runs.
// Released, those pages leave the program's memory; what is used later (a tick's code, a menu's
// icons, a sound) is mapped again from the page cache or the file.
struct PageSpan {
    const uchar *begin = nullptr;
    const uchar *end = nullptr;
    qint64 size() const { return end - begin; }
};

// The segments of the executable (or library) this code is linked into that are never written:
// its code and read-only data, the built-in files among them. Empty when they cannot be found.
QList<PageSpan> readOnlySegments();

// Hands back to the system this process's mappings of the whole pages inside `span`, which must
// lie in a segment never written; their contents are unchanged for any later use. Returns the
// bytes of whole pages covered, or -1 when the system refused.
qint64 releasePages(const PageSpan &span);
