#pragma once

#include "theme_roles.h"

#include <QRgb>

#include <array>

// One of the five themes as designed, before any hue or brightness shift.
struct ThemeData {
    // Corner radii, in pixels.
    struct Shape {
        int buttonRadius;
        int fieldRadius;
        int groupRadius;
        int menuRadius;
    };

    const char *name;
    std::array<QRgb, ThemeRoles::count> colours; // by ThemeRoles index, opaque
    Shape shape;
    const char *extraSheet; // resource with rules for this theme alone, added after the common
                            // style sheet; null when there are none

    static constexpr int count = 5;
    // In ThemeEngine::ThemeClass order.
    static const std::array<ThemeData, count> themes;
};
