// The icon engine below is registered as a plugin linked into the program, so QIcon finds it
// for the file ending it claims.
#define QT_STATICPLUGIN

#include "arrow_icon.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QtPlugin>

namespace {

// QIcon picks an engine by the file ending, so the keys in arrow_icon.json have to hold this same
// text.
const QLatin1String suffix("chronelle-arrow");

class ArrowIconEngine : public QIconEngine
{
public:
    // "up-ff1c2b44.chronelle-arrow" has the base name "up-ff1c2b44", which splits into "up" and
    // "ff1c2b44"; the colour is then read from "#ff1c2b44", alpha first.
    explicit ArrowIconEngine(const QString &fileName)
    {
        // "<up|down>-<aarrggbb>.chronelle-arrow"; anything else draws nothing.
        const QStringList parts = QFileInfo(fileName).completeBaseName().split(QLatin1Char('-'));
        // Returning here leaves m_colour invalid, the one sign of a null icon; digits that QColor
        // cannot read end the same way.
        if (parts.size() != 2 ||
            (parts[0] != QLatin1String("up") && parts[0] != QLatin1String("down")))
            return;
        m_up = parts[0] == QLatin1String("up");
        m_colour = QColor(QLatin1Char('#') + parts[1]);
    }
    ArrowIconEngine(const ArrowIconEngine &) = default;

    bool isNull() override { return !m_colour.isValid(); }
    QIconEngine *clone() const override { return new ArrowIconEngine(*this); }
    QString key() const override { return suffix; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The pixmap holds rect's size times the device's ratio in pixels, so it lands in rect
        // without being stretched.
        painter->drawPixmap(
            rect, scaledPixmap(rect.size(), mode, state, painter->device()->devicePixelRatio()));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // At ratio 1.0 the size asked for is already the size in pixels.
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Drawn at the device's own pixels, so the edges stay crisp at every scale.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal scale) override
    {
        // A 7 x 4 icon at scale 1.5 gets 11 x 6 pixels, since 10.5 rounds up.
        const QSize pixels(qRound(size.width() * scale), qRound(size.height() * scale));
        if (isNull() || pixels.isEmpty())
            return {};
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, and the triangle leaves part of them uncovered.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        const qreal w = pixels.width(), h = pixels.height();
        // y grows downwards: the downward triangle has its base at y = 0 and its tip at h.
        const QPolygonF down{QPointF(0, 0), QPointF(w, 0), QPointF(w / 2, h)};
        const QPolygonF up{QPointF(0, h), QPointF(w, h), QPointF(w / 2, 0)};
        painter.drawPolygon(m_up ? up : down);
        painter.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        // Brings the logical size back to about the size asked for; without it the picture would
        // count as larger on a dense screen.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

private:
    bool m_up = false;
    QColor m_colour;
};

} // namespace

class ArrowIconPlugin : public QIconEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QIconEngineFactoryInterface_iid FILE "arrow_icon.json")
public:
    QIconEngine *create(const QString &fileName) override { return new ArrowIconEngine(fileName); }
};

// A static plugin is registered only through this import; without it QIcon would find no engine
// for the ending.
Q_IMPORT_PLUGIN(ArrowIconPlugin)

QString ArrowIcon::name(bool up, const QColor &colour)
{
    // mid(1) drops the '#' of "#ff1c2b44", which the engine's constructor puts back.
    return QStringLiteral("%1-%2.%3")
        .arg(up ? QLatin1String("up") : QLatin1String("down"), colour.name(QColor::HexArgb).mid(1),
             suffix);
}

#include "arrow_icon.moc"
