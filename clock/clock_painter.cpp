#include "clock_painter.h"

#include "core/config.h"

#include <QDateTime>
#include <QPainter>

namespace {

// The labels on the dial's date box and over the digital clock's first cell.
constexpr QPoint PointerDatePos{49, 80};
constexpr QPoint PointerDayPos{67, 80};
constexpr QPoint DigitalDatePos{2, 1};
constexpr QPoint DigitalDayPos{2, 9};
constexpr int PointerLabelPx = 11;
constexpr int DigitalLabelPx = 8;
const QRect PointerLabelsRect{PointerDatePos, QSize(40, 14)};

// A plain sans face fully hinted; at 8 pixels drawn without smoothing, as crisp pixel letters
// (smoothed, such small letters turn grey and blur into the cell behind them).
QFont labelFont(int pixelSize, bool smooth)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (!smooth)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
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

void drawLabel(QPainter &painter, QPoint topLeft, const QString &text)
{
    if (text.isEmpty())
        return;
    painter.drawText(topLeft + QPoint(0, painter.fontMetrics().ascent()), text);
}

} // namespace

ClockPainter::ClockPainter(const Config &config)
    : m_config(config), m_pointerFont(labelFont(PointerLabelPx, true)),
      m_digitalFont(labelFont(DigitalLabelPx, false))
{
}

void ClockPainter::useAnalogFace(const QPixmap &skin)
{
    m_face = Face::Pointer;
    m_skin = skin;
}

void ClockPainter::useDigits(const QPixmap &strip)
{
    m_face = Face::Digits;
    m_digitStrip = strip;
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
    const QString date = m_config.ShowDate ? dayOfMonth(now.date()) : QString();
    const QString day = m_config.ShowDate ? weekDay(now.date()) : QString();
    if (date == m_digitalDate && day == m_digitalDay)
        return {};
    m_digitalDate = date;
    m_digitalDay = day;
    return cellRect(0);
}

QRect ClockPainter::showCells(const CellList &cells, const QRect &window)
{
    // Only the cells that changed are repainted: at a hundredth's tick that is one or two.
    if (cells.size() != m_cells.size()) {
        m_cells = cells;
        return window;
    }
    QRect dirty;
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i] != m_cells[i])
            dirty |= cellRect(i);
    }
    m_cells = cells;
    return dirty;
}

void ClockPainter::paint(QPainter &painter, const QRect &area, const QRect &window, qreal dpr)
{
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
        painter.setFont(m_pointerFont);
        painter.setPen(Qt::black);
        drawLabel(painter, PointerDatePos, m_analogDate);
        drawLabel(painter, PointerDayPos, m_analogDay);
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

void ClockPainter::paintDigits(QPainter &painter, const QRect &area, const QRect &window)
{
    const qreal dpr = m_digitStrip.devicePixelRatio();
    for (int i = 0; i < m_cells.size(); ++i) {
        const QRect target = cellRect(i);
        if (!area.intersects(target))
            continue;
        const int cell = m_cells[i];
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
        painter.setFont(m_digitalFont);
        painter.setPen(Qt::white);
        drawLabel(painter, DigitalDatePos, m_digitalDate);
        drawLabel(painter, DigitalDayPos, m_digitalDay);
    }
}
