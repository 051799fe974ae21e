#include "pictures.h"

#include <QGuiApplication>
#include <QImageReader>

namespace {

// Every built-in picture is a PNG. A reader left to find the format itself (QPixmap(path),
// QIcon(path)) first loads every image plugin installed (JPEG, GIF, ICO, SVG, ...) to ask each
// whether it reads the file; naming the format and switching detection off goes straight to
// Qt's own PNG reader.
QPixmap readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

bool denseScreen()
{
    return qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
}

} // namespace

QPixmap loadBuiltInPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    if (denseScreen()) {
        QPixmap pixmap = readPng(path.chopped(4) + QStringLiteral("@2x.png"));
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return readPng(path);
}

namespace {

// Adds a built-in picture to an icon, with its double-size picture on a dense screen.
void addPicture(QIcon &icon, const QString &path)
{
    const QPixmap pixmap = readPng(path);
    if (pixmap.isNull())
        return;
    icon.addPixmap(pixmap);
    if (denseScreen()) {
        QPixmap dense = readPng(path.chopped(4) + QStringLiteral("@2x.png"));
        if (!dense.isNull()) {
            dense.setDevicePixelRatio(2.0);
            icon.addPixmap(dense);
        }
    }
}

QIcon iconOfSizes(const char *pattern, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (int size : sizes)
        addPicture(icon, QString::fromLatin1(pattern).arg(size));
    return icon;
}

} // namespace

QPixmap pointerSkinPicture(quint8 index)
{
    return loadBuiltInPicture(ResourceTables::pointerSkinPath(index));
}

QPixmap digitalSkinPicture(quint8 index)
{
    return loadBuiltInPicture(ResourceTables::digitalSkinPath(index));
}

QPixmap messageIconPicture(quint8 index)
{
    return loadBuiltInPicture(ResourceTables::messageIconPath(index));
}

QIcon builtInIcon(const QString &path)
{
    QIcon icon;
    addPicture(icon, path);
    return icon;
}

QIcon appWindowIcon()
{
    // Only the sizes a panel, a title bar or a window switcher shows: every size here is sent to
    // the X server with each window (_NET_WM_ICON, 4 bytes a pixel), and the six sizes up to 256
    // made 358 KB per window. The large sizes belong to the icon theme, once the program
    // installs its icons there.
    return iconOfSizes(":/ui/app-%1.png", {16, 32, 48});
}

QIcon trayIconPicture()
{
    return iconOfSizes(":/ui/tray-%1.png", {16, 22, 24, 32, 48});
}
