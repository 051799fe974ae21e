#include "pictures.h"

#include <QGuiApplication>
#include <QHash>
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

// The icons made so far, one per picture, kept by the application object and gone with it. Every
// QIcon made afresh gets a fresh key in Qt's pixmap cache, so without sharing them each opening of
// a window would add copies of the same pictures to that cache until it is full (10 MB).
class IconCache : public QObject
{
public:
    explicit IconCache(QObject *parent) : QObject(parent) { setObjectName(Name); }
    static constexpr const char *Name = "chronelle-icon-cache";
    template <typename Make> QIcon get(const QString &key, Make make)
    {
        auto it = m_icons.constFind(key);
        if (it == m_icons.constEnd())
            it = m_icons.insert(key, make());
        return *it;
    }

private:
    QHash<QString, QIcon> m_icons;
};

template <typename Make> QIcon sharedIcon(const QString &key, Make make)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return make();
    // Looked up by name: a class without its own meta-object would match any child.
    auto *cache = dynamic_cast<IconCache *>(
        app->findChild<QObject *>(QLatin1String(IconCache::Name), Qt::FindDirectChildrenOnly));
    if (!cache)
        cache = new IconCache(app);
    return cache->get(key, make);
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
    return sharedIcon(path, [&path] {
        QIcon icon;
        addPicture(icon, path);
        return icon;
    });
}

QIcon appWindowIcon()
{
    // Only the sizes a panel, a title bar or a window switcher shows: every size here is sent to
    // the X server with each window (_NET_WM_ICON, 4 bytes a pixel), and the six sizes up to 256
    // made 358 KB per window. The large sizes belong to the icon theme, once the program
    // installs its icons there.
    return sharedIcon(QStringLiteral(":/ui/app-%1.png"), [] {
        return iconOfSizes(":/ui/app-%1.png", {16, 32, 48});
    });
}

QIcon trayIconPicture()
{
    return iconOfSizes(":/ui/tray-%1.png", {16, 22, 24, 32, 48});
}
