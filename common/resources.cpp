/*
 * Loads built-in pictures, preferring a double-density copy on dense screens, and pairs each skin
 * or icon with its name from ResourceTables.
 */
#include "resources.h"

#include <QFileInfo>
#include <QGuiApplication>

QPixmap LoadBuiltInPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        const QString dense = path.chopped(4) + QStringLiteral("@2x.png");
        QPixmap pixmap(dense);
        if (!pixmap.isNull()) {
            // Keeps the layout size unchanged: 200 pixels across still draw as 100.
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return QPixmap(path);
}

namespace {

void load(const QStringList &table, const QString &path, quint8 index, QPixmap *bitmap,
          QString &name)
{
    // An index past the table gives an empty name; a null bitmap skips loading the picture.
    name = index < table.size() ? table[index] : QString();
    if (bitmap)
        *bitmap = LoadBuiltInPicture(path);
}

} // namespace

void LoadPointerSkin(quint8 Index, QPixmap *Bitmap, QString &Name)
{
    load(ResourceTables::pointerSkins(), ResourceTables::pointerSkinPath(Index), Index, Bitmap,
         Name);
}

void LoadDigitalSkin(quint8 Index, QPixmap *Bitmap, QString &Name)
{
    load(ResourceTables::digitalSkins(), ResourceTables::digitalSkinPath(Index), Index, Bitmap,
         Name);
}

void LoadMessageIcon(quint8 Index, QPixmap *Bitmap, QString &Name)
{
    load(ResourceTables::messageIcons(), ResourceTables::messageIconPath(Index), Index, Bitmap,
         Name);
}
