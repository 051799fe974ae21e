#pragma once

#include "core/resource_names.h"

#include <QIcon>
#include <QPixmap>

// Each sets name from its table and, when bitmap is given, replaces the bitmap by the built-in
// picture (the double-size picture on a high-density screen, with the same logical size). An
// index outside the table gives an empty name and an empty bitmap.
void loadPointerSkin(quint8 index, QPixmap *bitmap, QString &name);
void loadDigitalSkin(quint8 index, QPixmap *bitmap, QString &name);
void loadMessageIcon(quint8 index, QPixmap *bitmap, QString &name);

// The program's window icon (the small sizes) and its tray icon (every built-in size); QIcon
// picks the @2x files itself on dense screens.
QIcon appWindowIcon();
QIcon trayIconPicture();

// A built-in picture by resource path, crisp at the screen's density ("@2x" file when dense).
// Read as PNG without probing, so no image plugin is loaded.
QPixmap loadBuiltInPicture(const QString &path);
// The same as an icon (for menus and buttons).
QIcon builtInIcon(const QString &path);
