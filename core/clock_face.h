#pragma once

#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>

// The analog face: hand strokes from the dial's centre and the date labels, as plain values the
// window paints.

inline constexpr int FaceSize = 130;  // the dial picture and the round window, in pixels
inline constexpr int FaceCentre = 65; // the pixel the hands turn about

// One stroke from the centre: pen width, length, angle (whole degrees, clockwise from 12 o'clock),
// colour as 0xRRGGBB, and the end pixel.
struct HandStroke {
    int Width = 0;
    int Length = 0;
    int Angle = 0;
    quint32 Colour = 0;
    QPoint End;

    friend bool operator==(const HandStroke &, const HandStroke &) = default;
};

// The stroke of a hand: its end point is worked out on the reduced angle within the quadrant
// (pi taken as 3.142, sine and cosine rounded half to even), so rounding is alike in every
// quadrant and a hand at 12, 3, 6 or 9 o'clock is exactly vertical or horizontal.
HandStroke drawHand(int width, int length, int angle, quint32 colour);

// The strokes of a face in drawing order: hour hand and tail, minute hand and tail, then (when
// showSecond) second hand and tail. hour 0..23.
QList<HandStroke> pointerHands(int hour, int minute, int second, bool showSecond);

// The two-letter English weekday, Sunday first ("Su", "Mo", ... "Sa"); empty for an invalid date.
QString weekDay(const QDate &date);
// The day of the month in two digits ("07", "23"); empty for an invalid date.
QString dayOfMonth(const QDate &date);
