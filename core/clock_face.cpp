#include "clock_face.h"

#include "core/resource_names.h"

#include <array>

namespace {

constexpr double Pi = 3.142; // the face's own value of pi, kept so every end point stays put

// sin(x) and cos(x) for 0 <= x <= 1.6 by their series, to the last bit of a double. Evaluated
// while the program is compiled: the hands need no maths library on the tick (a library call per
// hand each second, and its pages resident for good).
constexpr double series(double x, double first, int firstPower)
{
    double term = first, sum = first;
    for (int n = firstPower + 1; n <= firstPower + 24; n += 2) {
        term *= -x * x / double(n * (n + 1));
        sum += term;
    }
    return sum;
}

struct DegreeTable {
    std::array<double, 91> sine{}, cosine{};
};

// sin and cos of d / 180 * Pi for the whole degrees d = 0 .. 90.
constexpr DegreeTable Degrees = [] {
    DegreeTable table;
    for (int d = 0; d <= 90; ++d) {
        const double r = d / 180.0 * Pi;
        table.sine[size_t(d)] = series(r, r, 1);
        table.cosine[size_t(d)] = series(r, 1.0, 0);
    }
    return table;
}();

// Nearest integer, a half going to the even neighbour (for the hands' lengths, far inside int).
int roundHalfEven(double value)
{
    int down = int(value);
    if (double(down) > value)
        --down; // int() went towards zero from a negative value
    const double fraction = value - down;
    if (fraction > 0.5)
        return down + 1;
    if (fraction < 0.5)
        return down;
    return down % 2 == 0 ? down : down + 1;
}

} // namespace

HandStroke drawHand(int width, int length, int angle, quint32 colour)
{
    const int a = ((angle % 360) + 360) % 360;
    const int quadrant = a / 90 + 1;
    int d = 0;
    switch (quadrant) {
    case 1: d = 90 - a; break;
    case 2: d = a - 90; break;
    case 3: d = 270 - a; break;
    default: d = a - 270; break;
    }
    const int u = roundHalfEven(length * Degrees.sine[size_t(d)]);
    const int v = roundHalfEven(length * Degrees.cosine[size_t(d)]);
    QPoint end;
    switch (quadrant) {
    case 1: end = {FaceCentre + v, FaceCentre - u}; break;
    case 2: end = {FaceCentre + v, FaceCentre + u}; break;
    case 3: end = {FaceCentre - v, FaceCentre + u}; break;
    default: end = {FaceCentre - v, FaceCentre - u}; break;
    }
    return {width, length, angle, colour, end};
}

QList<HandStroke> pointerHands(int hour, int minute, int second, bool showSecond)
{
    constexpr quint32 hourColour = 0x00FF00, minuteColour = 0x0000FF, secondColour = 0xFF0000;
    const int h = (hour % 12) * 30 + minute / 2;
    const int m = minute * 6;
    const int s = second * 6;
    QList<HandStroke> strokes{drawHand(3, 30, h, hourColour), drawHand(3, 6, h + 180, hourColour),
                              drawHand(3, 40, m, minuteColour),
                              drawHand(3, 8, m + 180, minuteColour)};
    if (showSecond)
        strokes << drawHand(1, 50, s, secondColour) << drawHand(1, 12, s + 180, secondColour);
    return strokes;
}

QString weekDay(const QDate &date)
{
    if (!date.isValid())
        return {};
    return weekdayName(date.year(), date.month(), date.day()).left(2);
}

QString dayOfMonth(const QDate &date)
{
    return date.isValid() ? QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'))
                          : QString();
}
