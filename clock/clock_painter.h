#pragma once

#include "core/clock_face.h"
#include "core/digit_layouts.h"

#include <QDate>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QStringList>

#include <functional>

class QDateTime;
class QPainter;
struct Config;

// What the clock window shows and how it is painted: the analog face (the skin with its date
// labels, cached as one picture, and the hands over it) or a row of digit-strip cells with the
// digital clock's labels over the first. Each change returns the area of the window to repaint,
// so that a tick repaints only what it changed.
class ClockPainter
{
public:
    explicit ClockPainter(const Config &config);

    // A picture read when it is first painted: a window chooses its face before it is shown and
    // decodes the picture once it is on its way to the screen.
    using PictureSource = std::function<QPixmap()>;

    // The analog face over `skin` (white where it is missing).
    void useAnalogFace(PictureSource skin);
    void useAnalogFace(const QPixmap &skin);
    // Cells from the digit strip `strip` (black where it is missing).
    void useDigits(PictureSource strip);
    void useDigits(const QPixmap &strip);
    bool showsAnalogFace() const { return m_face == Face::Pointer; }

    // The hands and the date labels at `now`.
    QRect showAnalogTime(const QDateTime &now);
    // The digital clock's date and weekday over the first cell at `now`.
    QRect showDigitalLabels(const QDateTime &now);
    // The cells; all of `window` when their number changed.
    QRect showCells(const CellList &cells, const QRect &window);

    // Paints `area` of a window `window` whose screen has the pixel ratio `dpr`.
    void paint(QPainter &painter, const QRect &area, const QRect &window, qreal dpr);
    // Copies the digit cells inside `area` from the strip straight into `frame`, a picture of
    // the whole window, where nothing else is drawn there and the strip has the frame's pixels
    // (format and pixel ratio). False, leaving `frame` as it was, where `area` needs paint().
    bool copyCells(QImage &frame, const QRect &area);

    const CellList &cells() const { return m_cells; }
    // The analog face's date and weekday, then the digital clock's.
    QStringList labels() const;

private:
    enum class Face { None, Pointer, Digits };

    // Reads the face's picture if it has not been read yet.
    void readPicture();
    const QPixmap &pointerDial(qreal dpr);
    void paintPointer(QPainter &painter, const QRect &area, qreal dpr);
    void paintDigits(QPainter &painter, const QRect &area, const QRect &window);

    const Config &m_config;
    Face m_face = Face::None;
    PictureSource m_unreadPicture; // the face's picture, until it is first needed
    QPixmap m_skin;                // the analog skin picture
    QPixmap m_dial;                // the dial with its labels, as painted under the hands
    QString m_dialDate, m_dialDay; // the labels m_dial shows
    QPixmap m_digitStrip;
    QImage m_stripPixels; // the strip's pixels, shared with m_digitStrip where the format allows
    QPixmap m_pointerLabels, m_digitalLabels; // the label sheets, read on first use

    QList<HandStroke> m_hands;
    CellList m_cells;
    QString m_analogDate, m_analogDay, m_digitalDate, m_digitalDay;
    QDate m_analogLabelsDay, m_digitalLabelsDay; // the day the labels were made for
};
