#include "clock_face.h"

#include "core/resource_names.h"

#include <cmath>

namespace {

constexpr double Pi = 3.142; // the face's own value of pi, kept so every end point stays put

// Nearest integer, a half going to the even neighbour.
int roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5)
        return int(down) + 1;
    if (fraction < 0.5)
        return int(down);
    return std::fmod(down, 2.0) == 0.0 ? int(down) : int(down) + 1;
}

} // namespace

HandStroke DrawHand(int Width, int Length, int Angle, quint32 Colour)
{
    const int a = ((Angle % 360) + 360) % 360;
    const int quadrant = a / 90 + 1;
    int d = 0;
    switch (quadrant) {
    case 1: d = 90 - a; break;
    case 2: d = a - 90; break;
    case 3: d = 270 - a; break;
    default: d = a - 270; break;
    }
    const double r = d / 180.0 * Pi;
    const int u = roundHalfEven(Length * std::sin(r));
    const int v = roundHalfEven(Length * std::cos(r));
    QPoint end;
    switch (quadrant) {
    case 1: end = {FaceCentre + v, FaceCentre - u}; break;
    case 2: end = {FaceCentre + v, FaceCentre + u}; break;
    case 3: end = {FaceCentre - v, FaceCentre + u}; break;
    default: end = {FaceCentre - v, FaceCentre - u}; break;
    }
    return {Width, Length, Angle, Colour, end};
}

QList<HandStroke> PointerHands(int Hour, int Minute, int Second, bool ShowSecond)
{
    constexpr quint32 hourColour = 0x00FF00, minuteColour = 0x0000FF, secondColour = 0xFF0000;
    const int h = (Hour % 12) * 30 + Minute / 2;
    const int m = Minute * 6;
    const int s = Second * 6;
    QList<HandStroke> strokes{DrawHand(3, 30, h, hourColour), DrawHand(3, 6, h + 180, hourColour),
                              DrawHand(3, 40, m, minuteColour),
                              DrawHand(3, 8, m + 180, minuteColour)};
    if (ShowSecond)
        strokes << DrawHand(1, 50, s, secondColour) << DrawHand(1, 12, s + 180, secondColour);
    return strokes;
}

QString WeekDay(const QDate &Date)
{
    if (!Date.isValid())
        return {};
    QString name;
    WeekdayName(Date.year(), Date.month(), Date.day(), name);
    return name.left(2);
}

QString DayOfMonth(const QDate &Date)
{
    return Date.isValid() ? QStringLiteral("%1").arg(Date.day(), 2, 10, QLatin1Char('0'))
                          : QString();
}
