#pragma once

#include "core/resource_names.h"

#include <QIcon>
#include <QPixmap>

// Each sets Name from its table and, when Bitmap is given, replaces the bitmap by the built-in
// picture (the double-size picture on a high-density screen, with the same logical size). An
// index outside the table gives an empty name and an empty bitmap.
void LoadPointerSkin(quint8 Index, QPixmap *Bitmap, QString &Name);
void LoadDigitalSkin(quint8 Index, QPixmap *Bitmap, QString &Name);
void LoadMessageIcon(quint8 Index, QPixmap *Bitmap, QString &Name);

// The program's window icon (the small sizes) and its tray icon (every built-in size); QIcon
// picks the @2x files itself on dense screens.
QIcon AppWindowIcon();
QIcon TrayIconPicture();

// A built-in picture by resource path, crisp at the screen's density ("@2x" file when dense).
// Read as PNG without probing, so no image plugin is loaded.
QPixmap LoadBuiltInPicture(const QString &path);
// The same as an icon (for menus and buttons).
QIcon BuiltInIcon(const QString &path);
