#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One file of a new folder: its name inside the folder and its content. `same`, when given, is
// an existing file (an absolute path) that may already hold exactly these bytes, such as the
// file of the same name in the folder being replaced: when it does, it is hard-linked in instead
// of being written again.
struct FolderFile {
    QByteArray name;
    QByteArray bytes;
    QString same = {};
};

// A file taken over into a new folder as it is: the existing file `source` (an absolute path) is
// hard-linked in under `name`, so its bytes are kept whole without being read, even when they
// cannot be read. Where the file system has no hard links it is copied.
struct FolderLink {
    QByteArray name;
    QString source;
};

// Replaces the folder `parent` + `name` by a folder holding exactly `files` and `links`, in one
// step: the files are written into a fresh folder beside it ("<name>.new-XXXXXX", for the user
// alone), or linked in where `same` holds their bytes already; what was written is flushed to
// disk, and the two folders are then exchanged atomically, so a crash at any moment leaves
// either the whole old folder or the whole new one. The old folder is removed after
// the exchange, on a thread of its own, so the caller does not wait for its files to be deleted.
// Returns false and says why in `error` when the old folder was left in place.
[[nodiscard]] bool replaceFolderAtomically(const QString &parent, const QString &name,
                                           const QList<FolderFile> &files, QString *error,
                                           const QList<FolderLink> &links = {});

// Whether the folder `parent` + `name` holds `files` already, each byte for byte under its own
// name, as a folder and files of the user's alone; its other files are not looked at. A caller
// that would replace the folder by the same files needs nothing written; the folder is flushed
// to disk with its place in `parent` (files the program wrote were flushed when written).
[[nodiscard]] bool folderHolds(const QString &parent, const QString &name,
                               const QList<FolderFile> &files);

// Waits until every old folder replaced so far has been removed (for tests, and before looking at
// the parent folder's entries).
void waitForFolderRemovals();

// Clears what an interrupted replaceFolderAtomically() of `parent` + `name` left behind: a
// folder that was set aside and never replaced is put back, and the "<name>.new-XXXXXX" and
// "<name>.old-XXXXXX" folders are removed.
void removeFolderLeftovers(const QString &parent, const QString &name);
