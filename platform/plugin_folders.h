#pragma once

#include <QString>

#include <functional>

// Qt loads plugins (the platform integration, styles, image formats, input methods, ...) from
// every folder of QCoreApplication::libraryPaths(), which holds the executable's own folder once
// the application object exists, and takes its paths from a qt.conf beside the executable. Both
// would run code from whoever can write that folder, as the user who starts the program.

// The folder of the running executable, known before the application object exists; empty when
// the system does not say.
QString executableFolder();

// Whether `folder` may supply code; false with the reason in `why` when not.
using FolderJudge = std::function<bool(const QString &folder, QString *why)>;

// Keeps every folder that fails the trust rule for code (isTrustedFolder) out of Qt's plugin
// search, the executable's folder included, and keeps Qt from reading a qt.conf beside the
// executable unless that folder is trusted. Runs before the application object exists (its
// constructor loads the platform plugin) and before anything asks Qt for its paths. A trusted
// executable's folder keeps Qt's own order and qt.conf. Refused folders are logged under
// chronelle.plugins.
void keepPluginsInTrustedFolders(const QString &exeFolder);
// The same with another judge of folders.
void keepPluginsInTrustedFolders(const QString &exeFolder, const FolderJudge &trusted);
