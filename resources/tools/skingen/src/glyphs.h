// Vector glyphs drawn as stroked centre lines. The pictures are built from these instead of
// system fonts so that the output is the same on every machine.
#pragma once

#include <QPainterPath>
#include <QString>

namespace glyphs {

// Glyph box: 5 units wide, 8 units high, y growing downward.
constexpr double kWidth = 5.0;
constexpr double kHeight = 8.0;

// Centre line of a digit 0-9 or one of the letters A, M, P, in the glyph box.
QPainterPath glyph(QChar c);

// A string of glyphs set with the given gap between their inked extents, centred on (0, 0)
// and scaled so that it is `height` units high.
QPainterPath text(const QString &s, double height, double gap = 1.6);

// A Roman numeral (1-12, with IIII for 4 as clock faces traditionally have) centred on (0, 0),
// `height` units high, with the serif bars above and below that clock dials use.
QPainterPath roman(int n, double height);

} // namespace glyphs
