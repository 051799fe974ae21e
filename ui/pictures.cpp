#include "pictures.h"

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
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return QPixmap(path);
}

namespace {

QIcon iconOfSizes(const char *pattern, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes)
        icon.addFile(QString::fromLatin1(pattern).arg(size), QSize(size, size));
    return icon;
}

void load(const QStringList &table, const QString &path, quint8 index, QPixmap *bitmap,
          QString &name)
{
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

QIcon AppWindowIcon()
{
    return iconOfSizes(":/ui/app-%1.png", {16, 32, 48, 64, 128, 256});
}

QIcon TrayIconPicture()
{
    return iconOfSizes(":/ui/tray-%1.png", {16, 22, 24, 32, 48});
}
