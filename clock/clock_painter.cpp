#include "clock_painter.h"

#include "core/config.h"
#include "core/tick_path.h"
#include "ui/pictures.h"

#include <QDateTime>
#include <QPainter>

#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// The labels on the dial's date box and over the digital clock's first cell.
constexpr QPoint PointerDatePos{49, 80};
constexpr QPoint PointerDayPos{67, 80};
constexpr QPoint DigitalDatePos{2, 1};
constexpr QPoint DigitalDayPos{2, 9};
const QRect PointerLabelsRect{PointerDatePos, QSize(40, 14)};

// The labels come from sheets of pictures made when the program was built: every day of the
// month and every weekday, set in a plain sans face fully hinted (at 11 pixels smoothed for the
// dial; at 8 pixels without smoothing, as crisp pixel letters, for the digital clock). Copying
// them loads no fonts: the clock's only text would otherwise bring in the whole font machinery
// (fontconfig, FreeType, HarfBuzz: megabytes of memory for five characters).
struct LabelSheet {
    const char *path;
    QSize cell; // one label per cell, in a column: "01" .. "31", then "Su" .. "Sa"
    int margin; // between a cell's top-left corner and where its text begins
};
constexpr LabelSheet PointerLabels{":/ui/clock-labels-analog.png", QSize(24, 18), 2};
constexpr LabelSheet DigitalLabels{":/ui/clock-labels-digital.png", QSize(18, 13), 2};

// The cell of `text` on a label sheet; -1 for a text the sheets do not hold.
int labelCell(const QString &text)
{
    bool isNumber = false;
    const int day = text.toInt(&isNumber);
    if (isNumber)
        return day >= 1 && day <= 31 ? day - 1 : -1;
    static constexpr const char *days[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    for (int i = 0; i < 7; ++i)
        if (text == QLatin1String(days[i]))
            return 31 + i;
    return -1;
}

// Where a stroke can leave ink: its box from the centre to the end, widened by the pen.
QRect strokeBox(const HandStroke &h)
{
    const int m = h.Width + 1;
    return QRect(QPoint(FaceCentre, FaceCentre), h.End).normalized().adjusted(-m, -m, m, m);
}

QRect cellRect(int position)
{
    return {position * CellWidth, 0, CellWidth, CellHeight};
}

const QPixmap &labelSheet(QPixmap &loaded, const LabelSheet &sheet)
{
    // Read on first use: a clock that shows no date never reads them.
    if (loaded.isNull())
        loaded = loadBuiltInPicture(QLatin1String(sheet.path));
    return loaded;
}

void drawLabel(QPainter &painter, const QPixmap &sheet, const LabelSheet &layout, QPoint topLeft,
               const QString &text)
{
    const int cell = labelCell(text);
    if (cell < 0 || sheet.isNull())
        return;
    const qreal dpr = sheet.devicePixelRatio();
    const QRect target(topLeft - QPoint(layout.margin, layout.margin), layout.cell);
    painter.drawPixmap(
        target, sheet,
        QRectF(QPointF(0, cell * layout.cell.height()) * dpr, QSizeF(layout.cell) * dpr).toRect());
}

} // namespace

ClockPainter::ClockPainter(const Config &config) : m_config(config) {}

void ClockPainter::useAnalogFace(PictureSource skin)
{
    m_face = Face::Pointer;
    m_unreadPicture = std::move(skin);
}

void ClockPainter::useAnalogFace(const QPixmap &skin)
{
    useAnalogFace([skin] { return skin; });
}

void ClockPainter::useDigits(PictureSource strip)
{
    m_face = Face::Digits;
    m_unreadPicture = std::move(strip);
}

void ClockPainter::useDigits(const QPixmap &strip)
{
    useDigits([strip] { return strip; });
}

TICK_PATH void ClockPainter::readPicture()
{
    if (!m_unreadPicture)
        return;
    const QPixmap picture = std::exchange(m_unreadPicture, {})();
    if (m_face == Face::Pointer) {
        m_skin = picture;
        m_dial = QPixmap();
    } else {
        m_digitStrip = picture;
        m_stripPixels = picture.toImage();
    }
}

QStringList ClockPainter::labels() const
{
    return {m_analogDate, m_analogDay, m_digitalDate, m_digitalDay};
}

QRect ClockPainter::showAnalogTime(const QDateTime &now)
{
    const QTime time = now.time();
    QList<HandStroke> hands =
        pointerHands(time.hour(), time.minute(), time.second(), m_config.ShowSecond);
    // One rectangle around what changed: one small repaint and one upload to the screen, done
    // at once within the tick rather than at a second wake-up of the event loop.
    QRect dirty;
    for (int i = 0; i < qMax(hands.size(), m_hands.size()); ++i) {
        if (hands.value(i) == m_hands.value(i))
            continue;
        if (i < m_hands.size())
            dirty |= strokeBox(m_hands[i]);
        if (i < hands.size())
            dirty |= strokeBox(hands[i]);
    }
    m_hands = std::move(hands);
    // The labels are made again only when the day changes, not at every tick.
    if (now.date() == m_analogLabelsDay)
        return dirty;
    m_analogLabelsDay = now.date();
    const QString date = m_config.ShowDate ? dayOfMonth(now.date()) : QString();
    const QString day = m_config.ShowDate ? weekDay(now.date()) : QString();
    if (date != m_analogDate || day != m_analogDay) {
        m_analogDate = date;
        m_analogDay = day;
        dirty |= PointerLabelsRect;
    }
    return dirty;
}

QRect ClockPainter::showDigitalLabels(const QDateTime &now)
{
    if (now.date() == m_digitalLabelsDay)
        return {};
    m_digitalLabelsDay = now.date();
    const QString date = m_config.ShowDate ? dayOfMonth(now.date()) : QString();
    const QString day = m_config.ShowDate ? weekDay(now.date()) : QString();
    if (date == m_digitalDate && day == m_digitalDay)
        return {};
    m_digitalDate = date;
    m_digitalDay = day;
    return cellRect(0);
}

TICK_PATH QRect ClockPainter::showCells(const CellList &cells, const QRect &window)
{
    // Only the cells that changed are repainted: at a hundredth's tick that is one or two.
    if (cells.size() != m_cells.size()) {
        m_cells = cells;
        return window;
    }
    QRect dirty;
    for (int i = 0; i < cells.size(); ++i) {
        if (cells.at(i) != m_cells.at(i))
            dirty |= cellRect(i);
    }
    m_cells = cells;
    return dirty;
}

void ClockPainter::paint(QPainter &painter, const QRect &area, const QRect &window, qreal dpr)
{
    readPicture();
    switch (m_face) {
    case Face::Pointer: paintPointer(painter, area, dpr); break;
    case Face::Digits: paintDigits(painter, area, window); break;
    default: painter.fillRect(window, Qt::black); break;
    }
}

const QPixmap &ClockPainter::pointerDial(qreal dpr)
{
    // What does not move, the dial with the date labels, is drawn once into a picture of the
    // screen's format and redrawn only when the labels change (once a day): each second's
    // repaint is then one copy of its area and the hands.
    if (m_dial.isNull() || m_dialDate != m_analogDate || m_dialDay != m_analogDay) {
        m_dial = QPixmap(QSize(FaceSize, FaceSize) * dpr);
        m_dial.setDevicePixelRatio(dpr);
        QPainter painter(&m_dial);
        if (m_skin.isNull())
            painter.fillRect(0, 0, FaceSize, FaceSize, Qt::white);
        else
            painter.drawPixmap(QRect(0, 0, FaceSize, FaceSize), m_skin);
        const QPixmap &sheet = labelSheet(m_pointerLabels, PointerLabels);
        drawLabel(painter, sheet, PointerLabels, PointerDatePos, m_analogDate);
        drawLabel(painter, sheet, PointerLabels, PointerDayPos, m_analogDay);
        m_dialDate = m_analogDate;
        m_dialDay = m_analogDay;
    }
    return m_dial;
}

void ClockPainter::paintPointer(QPainter &painter, const QRect &area, qreal dpr)
{
    // The dial and its labels, then the hands on top, antialiased from the centre of the
    // centre pixel to the centre of each end pixel. Flat ends: round ones cost the rasteriser
    // a curve per stroke, every second, for a difference a hand 3 pixels wide does not show.
    const QPixmap &dial = pointerDial(dpr);
    const qreal dialDpr = dial.devicePixelRatio();
    painter.drawPixmap(area, dial,
                       QRectF(area.topLeft() * dialDpr, area.size() * dialDpr).toRect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);
    for (const HandStroke &h : m_hands) {
        if (!area.intersects(strokeBox(h)))
            continue;
        painter.setPen(QPen(QColor(QRgb(h.Colour)), h.Width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPoint(FaceCentre, FaceCentre), h.End);
    }
}

TICK_PATH bool ClockPainter::copyCells(QImage &frame, const QRect &area)
{
    readPicture();
    // A hundredths' tick changes one or two cells: row copies out of the strip cost a fraction
    // of a painter's set-up, clipping and blending for the same pixels. Only an opaque strip of
    // the frame's pixel ratio copies exactly as it paints; the labels over the first cell, the
    // black beyond the cells and any scaling are left to paint().
    if (m_face != Face::Digits || m_stripPixels.format() != frame.format() ||
        m_stripPixels.hasAlphaChannel())
        return false;
    const qreal dpr = frame.devicePixelRatio();
    const int scale = int(dpr);
    if (scale < 1 || scale != dpr || m_stripPixels.devicePixelRatio() != dpr ||
        m_stripPixels.width() < StripCells * CellWidth * scale ||
        m_stripPixels.height() < CellHeight * scale || frame.height() < CellHeight * scale ||
        frame.width() < int(m_cells.size()) * CellWidth * scale)
        return false;
    const QRect cells(0, 0, int(m_cells.size()) * CellWidth, CellHeight);
    const bool labelled = !(m_digitalDate.isEmpty() && m_digitalDay.isEmpty());
    if (area.isEmpty() || !cells.contains(area) || (labelled && area.intersects(cellRect(0))))
        return false;
    // The cells lie side by side from the left: the area covers those from `first` to `last`.
    const int first = area.left() / CellWidth;
    const int last = area.right() / CellWidth;
    const int *shown = m_cells.constData(); // read only: the list stays shared with the caller's
    for (int i = first; i <= last; ++i) {
        if (shown[i] < 0 || shown[i] >= StripCells)
            return false;
    }
    // The rows are found once for the whole copy: each request for one of the frame's rows
    // checks again that the frame is not shared.
    uchar *const frameRows = frame.bits();
    const uchar *const stripRows = m_stripPixels.constBits();
    const qsizetype frameStride = frame.bytesPerLine();
    const qsizetype stripStride = m_stripPixels.bytesPerLine();
    const int rows = CellHeight * scale;
    const auto copy = [&](auto rowBytes) {
        for (int i = first; i <= last; ++i) {
            uchar *to = frameRows + qsizetype(i) * rowBytes;
            const uchar *from = stripRows + qsizetype(shown[i]) * rowBytes;
            for (int y = 0; y < rows; ++y, to += frameStride, from += stripStride)
                std::memcpy(to, from, size_t(rowBytes));
        }
    };
    // At the usual scale a cell's row is a copy of a size known here, made in place.
    constexpr qsizetype CellRowBytes = qsizetype(CellWidth) * 4;
    if (scale == 1)
        copy(std::integral_constant<qsizetype, CellRowBytes>{});
    else
        copy(CellRowBytes * scale);
    return true;
}

void ClockPainter::paintDigits(QPainter &painter, const QRect &area, const QRect &window)
{
    const qreal dpr = m_digitStrip.devicePixelRatio();
    for (int i = 0; i < m_cells.size(); ++i) {
        const QRect target = cellRect(i);
        if (!area.intersects(target))
            continue;
        const int cell = m_cells.at(i);
        if (m_digitStrip.isNull() || cell < 0 || cell >= StripCells) {
            painter.fillRect(target, Qt::black);
            continue;
        }
        painter.drawPixmap(QRectF(target), m_digitStrip,
                           QRectF(cell * CellWidth * dpr, 0, CellWidth * dpr, CellHeight * dpr));
    }
    const QRect beyond(cellRect(int(m_cells.size())).topLeft(), window.size());
    if (area.intersects(beyond))
        painter.fillRect(beyond, Qt::black);
    if (area.intersects(cellRect(0)) && !(m_digitalDate.isEmpty() && m_digitalDay.isEmpty())) {
        const QPixmap &sheet = labelSheet(m_digitalLabels, DigitalLabels);
        drawLabel(painter, sheet, DigitalLabels, DigitalDatePos, m_digitalDate);
        drawLabel(painter, sheet, DigitalLabels, DigitalDayPos, m_digitalDay);
    }
}
