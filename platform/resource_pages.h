#pragma once

#include <QtGlobal>

// The built-in pictures and sounds are part of the executable's read-only data. Reading one maps
// its pages, and the kernel maps up to fifteen neighbours of each page read along with it (fault-
// around); they stay in the program's resident memory for as long as it runs, although what was
// read was decoded once (the skin, the tray icon) and is not read again. Start-up reads a few
// hundred kilobytes this way. Released, the pages leave the program's memory; a later read (a
// menu's icons, a sound) maps again what it needs, from the file or the page cache.
struct ResourceSpan {
    const uchar *begin = nullptr;
    const uchar *end = nullptr;
    qint64 size() const { return end - begin; }
};

// The read-only data segment of the executable that holds the built-in files (and its other
// constants, read again as needed like the files); empty when it cannot be found.
ResourceSpan builtInResourceSpan();

// Hands back to the system this process's mappings of the whole pages inside `span`; their
// contents are unchanged for any later read. Returns the bytes of whole pages covered, or -1
// when the system refused.
qint64 releaseResourcePages(const ResourceSpan &span);
