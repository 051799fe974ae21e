#pragma once

#include "core/resource_names.h"

#include <QIcon>
#include <QPixmap>

// The built-in pictures by table index (the double-size picture on a high-density screen, with
// the same logical size); a null picture outside the table. Their names are in ResourceTables.
QPixmap pointerSkinPicture(quint8 index);
QPixmap digitalSkinPicture(quint8 index);
QPixmap messageIconPicture(quint8 index);

// The program's window icon (the small sizes) and its tray icon (every built-in size); QIcon
// picks the @2x files itself on dense screens.
QIcon appWindowIcon();
QIcon trayIconPicture();

// A built-in picture by resource path, crisp at the screen's density ("@2x" file when dense).
// Read as PNG without probing, so no image plugin is loaded.
QPixmap loadBuiltInPicture(const QString &path);
// The same as an icon (for menus and buttons).
QIcon builtInIcon(const QString &path);
