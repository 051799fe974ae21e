/*
 * Turns a built-in colour table, a hue shift and a brightness shift into the look of the
 * application. resolve() shifts the table's colours and then wins back the contrast the shift has
 * cost; the result is kept in m_colours, from which color(), palette() and styleSheet() take their
 * colours. One macro list of roles generates the enum, the names and the struct, so a role has the
 * same index everywhere. A setter that changes something resolves first, applies next and emits
 * changed() last. Nothing reaches the application until attach() has been given one.
 */
#include "theme_engine.h"

#include "png_file.h"

#include <QApplication>
#include <QDebug>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{

// Every colour a theme defines. The names double as the role names of ThemeEngine::color() and
// as the @placeholders of the style sheet.
#define THEME_ROLES(X)                                                                             \
    X(window)                                                                                      \
    X(windowText) X(base) X(alternateBase) X(text) X(placeholder) X(button) X(buttonTop)           \
        X(buttonBottom) X(buttonHoverTop) X(buttonHoverBottom) X(buttonPressedTop)                 \
            X(buttonPressedBottom) X(buttonPressedText) X(buttonText) X(border) X(borderHover)     \
                X(fieldBorder) X(accent) X(accentText) X(defaultTop) X(defaultBottom)              \
                    X(defaultHoverTop) X(defaultHoverBottom) X(defaultBorder) X(defaultText)       \
                        X(highlight) X(highlightedText) X(disabledText) X(disabledButton)          \
                            X(disabledBorder) X(disabledBase) X(light) X(midlight) X(mid) X(dark)  \
                                X(shadow) X(menu) X(menuText) X(menuBorder) X(menuHighlight)       \
                                    X(menuHighlightText) X(menuHighlightBorder) X(separator)       \
                                        X(menuBarTop) X(menuBarBottom) X(menuBarText) X(headerTop) \
                                            X(headerBottom) X(headerText) X(headerBorder)          \
                                                X(toolTip) X(toolTipText) X(toolTipBorder)         \
                                                    X(groupBorder) X(groupTitle) X(toolHover)      \
                                                        X(toolHoverBorder) X(toolChecked)          \
                                                            X(toolCheckedBorder)                   \
                                                                X(toolCheckedText) X(panel)        \
                                                                    X(panelBorder) X(link)         \
                                                                        X(linkVisited)

// The position of a role in THEME_ROLES is its index in roleNameTable, roleMembers, Resolved and
// m_colours. A role added to the list therefore turns up in all of them at once, but each theme's
// table still has to give it a colour.
enum Role {
#define X(name) R_##name,
    THEME_ROLES(X)
#undef X
        RoleCount
};

// Each entry is the role's name as text, in the order of the enum, so the position at which a name
// is found can be used directly as its Role.
const std::array<const char *, RoleCount> roleNameTable = {
#define X(name) #name,
    THEME_ROLES(X)
#undef X
};

// The fields stand in the order of THEME_ROLES, and the designated initialisers in the theme
// tables have to follow that order to compile. A role that a table leaves out stays 0, which is
// black with no opacity, as only c() sets the alpha byte.
struct ThemeColours {
#define X(name) QRgb name = 0;
    THEME_ROLES(X)
#undef X
};

// Pointers to the fields, in the order of the enum: they let resolve() walk a theme's named
// colours by index instead of naming each one.
constexpr std::array<QRgb ThemeColours::*, RoleCount> roleMembers = {
#define X(name) &ThemeColours::name,
    THEME_ROLES(X)
#undef X
};

// Corner radii, in pixels.
struct ThemeShape {
    // Used for push buttons and tool buttons. styleSheet() writes each radius with its unit, so a
    // 4 here becomes 4px in the sheet.
    int buttonRadius;
    // Used for line edits, spin boxes and combo boxes, and for the outer corners of the small
    // buttons inside them, which would otherwise stick out of a rounded field.
    int fieldRadius;
    int groupRadius;
    // Used for the highlighted items of menus, menu bars and combo box lists, not for the outline
    // of the menu itself.
    int menuRadius;
};

// One theme as designed. The colours here are never changed: resolve() starts from them each time,
// so moving a shift back and forth does not add up rounding errors.
struct ThemeDef {
    const char *name;
    ThemeColours colours;
    ThemeShape shape;
    const char *extraSheet; // theme-specific rules, appended after the common ones
};

// Adds full opacity to a plain RRGGBB number: c(0x2F6BC8) is 0xFF2F6BC8. Without it the colour
// would have alpha 0 and be invisible.
constexpr QRgb c(unsigned v)
{
    return 0xff000000u | v;
}

// The colour tables keep related roles together on one line.
// clang-format off

// Soft blue-silver with gently rounded, lightly graded controls.
const ThemeDef luna{
    "Luna",
    {
        .window = c(0xE6ECF5), .windowText = c(0x1C2B44), .base = c(0xFFFFFF),
        .alternateBase = c(0xF0F4FA), .text = c(0x15223A), .placeholder = c(0x7A879D),
        .button = c(0xE6EDF7), .buttonTop = c(0xFCFDFF), .buttonBottom = c(0xD5E0F0),
        .buttonHoverTop = c(0xFFFFFF), .buttonHoverBottom = c(0xC6DAF6),
        .buttonPressedTop = c(0xB7CCEA), .buttonPressedBottom = c(0xD3E1F4),
        .buttonPressedText = c(0x10264D), .buttonText = c(0x1C2B44),
        .border = c(0x8DA2C0), .borderHover = c(0x4F86D0), .fieldBorder = c(0x9AAECB),
        .accent = c(0x2F6BC8), .accentText = c(0xFFFFFF),
        .defaultTop = c(0xF4F8FF), .defaultBottom = c(0xC9DBF6), .defaultHoverTop = c(0xFFFFFF),
        .defaultHoverBottom = c(0xB9D2F6), .defaultBorder = c(0x2F6BC8), .defaultText = c(0x10264D),
        .highlight = c(0x3371D0), .highlightedText = c(0xFFFFFF),
        .disabledText = c(0x8A96AA), .disabledButton = c(0xECF0F6), .disabledBorder = c(0xBAC6D6),
        .disabledBase = c(0xF1F4F8),
        .light = c(0xFFFFFF), .midlight = c(0xF2F5FA), .mid = c(0xA9B8CE), .dark = c(0x7C8FAD),
        .shadow = c(0x4A5A74),
        .menu = c(0xF9FBFE), .menuText = c(0x1C2B44), .menuBorder = c(0x8DA2C0),
        .menuHighlight = c(0xD3E3FA), .menuHighlightText = c(0x10264D),
        .menuHighlightBorder = c(0x7FA6E0), .separator = c(0xC4D0E2), .menuBarTop = c(0xF7F9FD),
        .menuBarBottom = c(0xD9E3F1), .menuBarText = c(0x1C2B44),
        .headerTop = c(0xFBFCFE), .headerBottom = c(0xDCE4F0), .headerText = c(0x1C2B44),
        .headerBorder = c(0xA9B8CE),
        .toolTip = c(0xF4F8FF), .toolTipText = c(0x1C2B44), .toolTipBorder = c(0x7D96BC),
        .groupBorder = c(0xAEBDD3), .groupTitle = c(0x2456A6),
        .toolHover = c(0xDDE8F8), .toolHoverBorder = c(0x9DBBE6), .toolChecked = c(0xC6DAF6),
        .toolCheckedBorder = c(0x4F86D0), .toolCheckedText = c(0x10264D),
        .panel = c(0xD8E2F0), .panelBorder = c(0xA9B8CE), .link = c(0x2255AA),
        .linkVisited = c(0x6A3FA0),
    },
    {4, 3, 5, 3},
    "",
};

// Light and warm, with one strong orange accent.
const ThemeDef highlight{
    "Highlight",
    {
        .window = c(0xFAF7F3), .windowText = c(0x2A2521), .base = c(0xFFFFFF),
        .alternateBase = c(0xFCF6EF), .text = c(0x231E1A), .placeholder = c(0x8F857B),
        .button = c(0xF5F1EC), .buttonTop = c(0xFFFFFF), .buttonBottom = c(0xEFE9E2),
        .buttonHoverTop = c(0xFFF9F2), .buttonHoverBottom = c(0xFFE4C7),
        .buttonPressedTop = c(0xFFCF9E), .buttonPressedBottom = c(0xFFE0BF),
        .buttonPressedText = c(0x2A2521), .buttonText = c(0x2A2521),
        .border = c(0xC8BDB1), .borderHover = c(0xEE7A1A), .fieldBorder = c(0xCFC5BA),
        .accent = c(0xEE7A1A), .accentText = c(0x1E1206),
        .defaultTop = c(0xBF560A), .defaultBottom = c(0xA84806), .defaultHoverTop = c(0xB34F08),
        .defaultHoverBottom = c(0x9C4205), .defaultBorder = c(0x8F3D05), .defaultText = c(0xFFFFFF),
        .highlight = c(0xC2560B), .highlightedText = c(0xFFFFFF),
        .disabledText = c(0xA0968C), .disabledButton = c(0xF5F1EC), .disabledBorder = c(0xDDD5CC),
        .disabledBase = c(0xF7F4F0),
        .light = c(0xFFFFFF), .midlight = c(0xFBF8F4), .mid = c(0xD3C9BE), .dark = c(0xA39585),
        .shadow = c(0x5E5247),
        .menu = c(0xFFFFFF), .menuText = c(0x2A2521), .menuBorder = c(0xD0C4B7),
        .menuHighlight = c(0xC2560B), .menuHighlightText = c(0xFFFFFF),
        .menuHighlightBorder = c(0xA84806), .separator = c(0xE6DDD3), .menuBarTop = c(0xFFFFFF),
        .menuBarBottom = c(0xFFFFFF), .menuBarText = c(0x2A2521),
        .headerTop = c(0xFFFFFF), .headerBottom = c(0xF4EEE7), .headerText = c(0x2A2521),
        .headerBorder = c(0xD8CDC1),
        .toolTip = c(0xFFF3E3), .toolTipText = c(0x2A2521), .toolTipBorder = c(0xEE7A1A),
        .groupBorder = c(0xE0D6CB), .groupTitle = c(0xB04E08),
        .toolHover = c(0xFFF0DF), .toolHoverBorder = c(0xF6B477), .toolChecked = c(0xFFE1BF),
        .toolCheckedBorder = c(0xEE7A1A), .toolCheckedText = c(0x2A2521),
        .panel = c(0xF3ECE3), .panelBorder = c(0xE0D6CB), .link = c(0xC2560B),
        .linkVisited = c(0x8E3F86),
    },
    {3, 2, 4, 2},
    "",
};

// Paper white with crisp black outlines, square corners, a cobalt selection and a pale yellow
// hover.
const ThemeDef lines{
    "Lines",
    {
        .window = c(0xF7F7F7), .windowText = c(0x000000), .base = c(0xFFFFFF),
        .alternateBase = c(0xF2F2F2), .text = c(0x000000), .placeholder = c(0x6E6E6E),
        .button = c(0xFFFFFF), .buttonTop = c(0xFFFFFF), .buttonBottom = c(0xFFFFFF),
        .buttonHoverTop = c(0xFFF6A8), .buttonHoverBottom = c(0xFFF6A8),
        .buttonPressedTop = c(0x1346A8), .buttonPressedBottom = c(0x1346A8),
        .buttonPressedText = c(0xFFFFFF), .buttonText = c(0x000000),
        .border = c(0x1A1A1A), .borderHover = c(0x000000), .fieldBorder = c(0x1A1A1A),
        .accent = c(0x1346A8), .accentText = c(0xFFFFFF),
        .defaultTop = c(0xFFFFFF), .defaultBottom = c(0xFFFFFF), .defaultHoverTop = c(0xFFF6A8),
        .defaultHoverBottom = c(0xFFF6A8), .defaultBorder = c(0x000000), .defaultText = c(0x000000),
        .highlight = c(0x1346A8), .highlightedText = c(0xFFFFFF),
        .disabledText = c(0x8A8A8A), .disabledButton = c(0xF2F2F2), .disabledBorder = c(0xA8A8A8),
        .disabledBase = c(0xF2F2F2),
        .light = c(0xFFFFFF), .midlight = c(0xEEEEEE), .mid = c(0x9A9A9A), .dark = c(0x4D4D4D),
        .shadow = c(0x000000),
        .menu = c(0xFFFFFF), .menuText = c(0x000000), .menuBorder = c(0x000000),
        .menuHighlight = c(0x1346A8), .menuHighlightText = c(0xFFFFFF),
        .menuHighlightBorder = c(0x000000), .separator = c(0x1A1A1A), .menuBarTop = c(0xFFFFFF),
        .menuBarBottom = c(0xFFFFFF), .menuBarText = c(0x000000),
        .headerTop = c(0xFFFFFF), .headerBottom = c(0xFFFFFF), .headerText = c(0x000000),
        .headerBorder = c(0x1A1A1A),
        .toolTip = c(0xFFFFFF), .toolTipText = c(0x000000), .toolTipBorder = c(0x000000),
        .groupBorder = c(0x1A1A1A), .groupTitle = c(0x000000),
        .toolHover = c(0xFFF6A8), .toolHoverBorder = c(0x000000), .toolChecked = c(0x1346A8),
        .toolCheckedBorder = c(0x000000), .toolCheckedText = c(0xFFFFFF),
        .panel = c(0xFFFFFF), .panelBorder = c(0x1A1A1A), .link = c(0x1346A8),
        .linkVisited = c(0x6B2BA0),
    },
    {0, 0, 0, 0},
    R"(
QPushButton:default { border-width: 2px; padding: 1px 2px; }
QDialogButtonBox QPushButton:default { padding: 1px 7px; }
QMenu::separator { margin: 3px 0; }
QGroupBox::title { background-color: @window; }
)",
};

// Modern flat: muted greys, no gradients, one green accent.
const ThemeDef flat{
    "Flat",
    {
        .window = c(0xECEEF0), .windowText = c(0x2D3339), .base = c(0xFFFFFF),
        .alternateBase = c(0xF5F6F7), .text = c(0x2D3339), .placeholder = c(0x7E868E),
        .button = c(0xDDE1E5), .buttonTop = c(0xDDE1E5), .buttonBottom = c(0xDDE1E5),
        .buttonHoverTop = c(0xD0D5DA), .buttonHoverBottom = c(0xD0D5DA),
        .buttonPressedTop = c(0xBFC6CD), .buttonPressedBottom = c(0xBFC6CD),
        .buttonPressedText = c(0x2D3339), .buttonText = c(0x2D3339),
        .border = c(0xDDE1E5), .borderHover = c(0xD0D5DA), .fieldBorder = c(0xCCD2D8),
        .accent = c(0x0F8068), .accentText = c(0xFFFFFF),
        .defaultTop = c(0x0F8068), .defaultBottom = c(0x0F8068), .defaultHoverTop = c(0x0C705B),
        .defaultHoverBottom = c(0x0C705B), .defaultBorder = c(0x0F8068), .defaultText = c(0xFFFFFF),
        .highlight = c(0x0F8068), .highlightedText = c(0xFFFFFF),
        .disabledText = c(0x8E959C), .disabledButton = c(0xE4E7EA), .disabledBorder = c(0xE4E7EA),
        .disabledBase = c(0xF1F2F4),
        .light = c(0xFFFFFF), .midlight = c(0xF3F4F6), .mid = c(0xBCC3CA), .dark = c(0x8A939C),
        .shadow = c(0x5A636C),
        .menu = c(0xFFFFFF), .menuText = c(0x2D3339), .menuBorder = c(0xCCD2D8),
        .menuHighlight = c(0x0F8068), .menuHighlightText = c(0xFFFFFF),
        .menuHighlightBorder = c(0x0F8068), .separator = c(0xE1E5E9), .menuBarTop = c(0xFFFFFF),
        .menuBarBottom = c(0xFFFFFF), .menuBarText = c(0x2D3339),
        .headerTop = c(0xE4E7EA), .headerBottom = c(0xE4E7EA), .headerText = c(0x2D3339),
        .headerBorder = c(0xD3D8DD),
        .toolTip = c(0x2D3339), .toolTipText = c(0xF5F6F7), .toolTipBorder = c(0x2D3339),
        .groupBorder = c(0xD3D8DD), .groupTitle = c(0x0B6B57),
        .toolHover = c(0xD3D8DD), .toolHoverBorder = c(0xD3D8DD), .toolChecked = c(0x0F8068),
        .toolCheckedBorder = c(0x0F8068), .toolCheckedText = c(0xFFFFFF),
        .panel = c(0xE1E4E8), .panelBorder = c(0xE1E4E8), .link = c(0x0F8068),
        .linkVisited = c(0x6B4FA0),
    },
    {3, 3, 4, 2},
    "",
};

// Warm beige with glossy, dark-blue-edged buttons, blue selection and olive touches.
const ThemeDef xp{
    "XP",
    {
        .window = c(0xECE9D8), .windowText = c(0x000000), .base = c(0xFFFFFF),
        .alternateBase = c(0xF7F6EE), .text = c(0x000000), .placeholder = c(0x807E72),
        .button = c(0xF3F1E7), .buttonTop = c(0xFFFFFF), .buttonBottom = c(0xDCD8C4),
        .buttonHoverTop = c(0xFFFDF5), .buttonHoverBottom = c(0xF1E3BC),
        .buttonPressedTop = c(0xDCD8C4), .buttonPressedBottom = c(0xF4F3EC),
        .buttonPressedText = c(0x000000), .buttonText = c(0x000000),
        .border = c(0x003C74), .borderHover = c(0xD98A14), .fieldBorder = c(0x7F9DB9),
        .accent = c(0x316AC5), .accentText = c(0xFFFFFF),
        .defaultTop = c(0xF3F7FF), .defaultBottom = c(0xC9D8F3), .defaultHoverTop = c(0xFFFDF5),
        .defaultHoverBottom = c(0xF1E3BC), .defaultBorder = c(0x0A3E8C), .defaultText = c(0x000000),
        .highlight = c(0x316AC5), .highlightedText = c(0xFFFFFF),
        .disabledText = c(0x8F8C7D), .disabledButton = c(0xF5F4EA), .disabledBorder = c(0xC9C7BA),
        .disabledBase = c(0xF5F4EA),
        .light = c(0xFFFFFF), .midlight = c(0xF1EFE2), .mid = c(0xACA899), .dark = c(0x716F64),
        .shadow = c(0x404040),
        .menu = c(0xFFFFFF), .menuText = c(0x000000), .menuBorder = c(0x8A867A),
        .menuHighlight = c(0x316AC5), .menuHighlightText = c(0xFFFFFF),
        .menuHighlightBorder = c(0x24529E), .separator = c(0xC5C2B2), .menuBarTop = c(0xF6F4EA),
        .menuBarBottom = c(0xDCDCBE), .menuBarText = c(0x000000),
        .headerTop = c(0xFFFFFF), .headerBottom = c(0xEBEADB), .headerText = c(0x000000),
        .headerBorder = c(0xC7C5B2),
        .toolTip = c(0xFFFFE1), .toolTipText = c(0x000000), .toolTipBorder = c(0x767676),
        .groupBorder = c(0xD0D0BF), .groupTitle = c(0x0046D5),
        .toolHover = c(0xF0F1DC), .toolHoverBorder = c(0xA9B571), .toolChecked = c(0xD8E0B4),
        .toolCheckedBorder = c(0x7C8F3A), .toolCheckedText = c(0x000000),
        .panel = c(0xDDE2C4), .panelBorder = c(0xB5BC94), .link = c(0x0046D5),
        .linkVisited = c(0x800080),
    },
    {3, 0, 4, 0},
    R"(
QPushButton {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @buttonTop, stop:0.45 @button,
                                      stop:0.85 @buttonBottom, stop:1 @mid);
}
QPushButton:default {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @defaultTop,
                                      stop:0.85 @defaultBottom, stop:1 @accent);
}
QPushButton:hover, QPushButton:default:hover {
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @buttonHoverTop,
                                      stop:0.85 @buttonHoverBottom, stop:1 @borderHover);
}
QPushButton:pressed, QPushButton:checked {
    border-color: @border;
    background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @buttonPressedTop,
                                      stop:1 @buttonPressedBottom);
}
QPushButton:disabled { background-color: @disabledButton; }
QMenuBar::item:selected, QMenuBar::item:pressed { border-radius: 0; }
)",
};

// clang-format on

const std::array<const ThemeDef *, ThemeEngine::ThemeCount> themes = {&luna, &highlight, &lines,
                                                                      &flat, &xp};

// What the palette cannot express. @name is a colour role, a corner radius or an arrow picture;
// @fade(top, bottom) is a vertical gradient between two roles.
// Sliders, scroll bars, check boxes and radio buttons are left to Fusion and the palette: a
// style sheet rule on them would lose their tick marks and native indicators.
const char *const commonSheet = R"(
QToolTip {
    color: @toolTipText; background-color: @toolTip; border: 1px solid @toolTipBorder;
    padding: 2px 3px;
}
QPushButton {
    color: @buttonText; border: 1px solid @border; border-radius: @buttonRadius;
    background-color: @fade(buttonTop, buttonBottom);
    padding: 2px 3px;
}
QDialogButtonBox QPushButton { min-width: 64px; padding: 2px 8px; }
QPushButton:default {
    color: @defaultText; border-color: @defaultBorder;
    background-color: @fade(defaultTop, defaultBottom);
}
QPushButton:hover {
    border-color: @borderHover;
    background-color: @fade(buttonHoverTop, buttonHoverBottom);
}
QPushButton:default:hover {
    background-color: @fade(defaultHoverTop, defaultHoverBottom);
}
QPushButton:pressed, QPushButton:checked {
    color: @buttonPressedText; border-color: @borderHover;
    background-color: @fade(buttonPressedTop, buttonPressedBottom);
}
QPushButton:disabled {
    color: @disabledText; border-color: @disabledBorder; background-color: @disabledButton;
}
QPushButton:flat { border-color: transparent; background-color: transparent; }
QPushButton:flat:hover { border-color: @toolHoverBorder; background-color: @toolHover; }
QToolButton {
    color: @buttonText; background-color: transparent; border: 1px solid transparent;
    border-radius: @buttonRadius; padding: 3px;
}
QToolButton:hover { background-color: @toolHover; border-color: @toolHoverBorder; }
QToolButton:pressed {
    color: @buttonPressedText; border-color: @borderHover;
    background-color: @fade(buttonPressedTop, buttonPressedBottom);
}
QToolButton:checked {
    color: @toolCheckedText; background-color: @toolChecked; border-color: @toolCheckedBorder;
}
QToolButton:disabled { color: @disabledText; }
QCalendarWidget QToolButton { color: @highlightedText; }
QCalendarWidget QToolButton:hover { background-color: transparent; border-color: @highlightedText; }
QTreeView, QListView, QTableView, QTextEdit, QPlainTextEdit { border: 1px solid @fieldBorder; }
QTreeView:disabled, QListView:disabled, QTableView:disabled, QTextEdit:disabled,
QPlainTextEdit:disabled { border-color: @disabledBorder; }
QComboBox QAbstractItemView, QComboBox QListView {
    color: @menuText; background-color: @menu; border: 1px solid @menuBorder;
    selection-color: @menuHighlightText; selection-background-color: @menuHighlight; outline: 0;
}
QComboBox::item { color: @menuText; }
QComboBox::item:selected {
    color: @menuHighlightText; background-color: @menuHighlight;
    border: 1px solid @menuHighlightBorder; border-radius: @menuRadius;
}
QLineEdit, QAbstractSpinBox, QComboBox {
    color: @text; background-color: @base; border: 1px solid @fieldBorder;
    border-radius: @fieldRadius; padding: 1px 2px;
}
QLineEdit:focus, QAbstractSpinBox:focus, QComboBox:focus { border-color: @accent; }
QLineEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled {
    color: @disabledText; background-color: @disabledBase; border-color: @disabledBorder;
}
QAbstractSpinBox { padding-right: 16px; }
QComboBox::drop-down, QDateTimeEdit::drop-down {
    subcontrol-origin: padding; subcontrol-position: top right; width: 16px;
    border-left: 1px solid @fieldBorder;
    border-top-right-radius: @fieldRadius; border-bottom-right-radius: @fieldRadius;
    background-color: @fade(buttonTop, buttonBottom);
}
QComboBox::drop-down:hover, QDateTimeEdit::drop-down:hover {
    background-color: @fade(buttonHoverTop, buttonHoverBottom);
}
QComboBox::drop-down:disabled, QDateTimeEdit::drop-down:disabled {
    border-left-color: @disabledBorder; background-color: @disabledButton;
}
QComboBox::down-arrow { image: url(@arrowDown); }
QComboBox::down-arrow:disabled { image: url(@arrowDownDisabled); }
QAbstractSpinBox::up-button, QAbstractSpinBox::down-button {
    subcontrol-origin: padding; width: 16px; border-left: 1px solid @fieldBorder;
    background-color: @fade(buttonTop, buttonBottom);
}
QAbstractSpinBox::up-button {
    subcontrol-position: top right; border-top-right-radius: @fieldRadius;
}
QAbstractSpinBox::down-button {
    subcontrol-position: bottom right; border-bottom-right-radius: @fieldRadius;
}
QAbstractSpinBox::up-button:hover, QAbstractSpinBox::down-button:hover {
    background-color: @fade(buttonHoverTop, buttonHoverBottom);
}
QAbstractSpinBox::up-button:pressed, QAbstractSpinBox::down-button:pressed {
    background-color: @buttonPressedTop;
}
QAbstractSpinBox::up-button:disabled, QAbstractSpinBox::down-button:disabled {
    border-left-color: @disabledBorder; background-color: @disabledButton;
}
QAbstractSpinBox::up-arrow { image: url(@arrowUp); }
QAbstractSpinBox::down-arrow { image: url(@arrowDown); }
QAbstractSpinBox::up-arrow:disabled, QAbstractSpinBox::up-arrow:off {
    image: url(@arrowUpDisabled);
}
QAbstractSpinBox::down-arrow:disabled, QAbstractSpinBox::down-arrow:off {
    image: url(@arrowDownDisabled);
}
QGroupBox {
    border: 1px solid @groupBorder; border-radius: @groupRadius;
    margin-top: 0.7em; padding-top: 2px;
}
QGroupBox::title {
    subcontrol-origin: margin; subcontrol-position: top left; left: 7px; padding: 0 3px;
    color: @groupTitle;
}
QGroupBox::title:disabled { color: @disabledText; }
QMenuBar {
    color: @menuBarText; border-bottom: 1px solid @separator;
    background-color: @fade(menuBarTop, menuBarBottom);
}
QMenuBar::item { background: transparent; padding: 3px 8px; border-radius: @menuRadius; }
QMenuBar::item:selected, QMenuBar::item:pressed {
    color: @menuHighlightText; background-color: @menuHighlight;
}
QMenuBar::item:disabled { color: @disabledText; }
QMenu {
    color: @menuText; background-color: @menu; border: 1px solid @menuBorder; padding: 2px;
}
QMenu::item {
    padding: 4px 22px 4px 6px; border: 1px solid transparent; border-radius: @menuRadius;
    background: transparent;
}
QMenu::item:selected {
    color: @menuHighlightText; background-color: @menuHighlight; border-color: @menuHighlightBorder;
}
QMenu::item:disabled { color: @disabledText; background: transparent; border-color: transparent; }
QMenu::separator { height: 1px; background: @separator; margin: 3px 4px; }
QHeaderView::section {
    color: @headerText; padding: 2px 5px; border: none;
    border-right: 1px solid @headerBorder; border-bottom: 1px solid @headerBorder;
    background-color: @fade(headerTop, headerBottom);
}
QFrame[themeRole="panel"] { background-color: @panel; border: 1px solid @panelBorder; }
)";

// Undoes the sRGB transfer curve for one channel from 0 to 1, because luminance has to be summed
// over linear light. The curve is a straight line near black and a power above it: 0.5 becomes
// about 0.214, not 0.5.
double channelLuminance(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Relative luminance, from 0 for black to 1 for white: the three weights add up to 1, and green
// counts most because the eye is most sensitive to it. Alpha plays no part.
double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channelLuminance(rgb.redF()) + 0.7152 * channelLuminance(rgb.greenF()) +
           0.0722 * channelLuminance(rgb.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A straight line from `a` at t = 0 to `b` at t = 1, taken channel by channel; the alpha stays
// that of `a`. Black mixed with white at 0.25 gives 64 of 255 in each channel.
QColor mixed(const QColor &a, const QColor &b, double t)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * t),
                            float(x.greenF() + (y.greenF() - x.greenF()) * t),
                            float(x.blueF() + (y.blueF() - x.blueF()) * t), x.alphaF())
        .toRgb();
}

// Moves `fg` toward black or white, as little as needed, until it reaches `ratio` against every
// colour of `backgrounds`. A strong brightness shift pushes text and its background to the same
// end of the scale (at +100 every colour is white); this keeps the windows readable there.
QColor readable(const QColor &fg, const QList<QColor> &backgrounds, double ratio)
{
    // The lowest contrast of a candidate against any of the backgrounds. Judging by the worst one
    // makes a single colour serve all of them, such as both ends of a gradient.
    auto worst = [&](const QColor &x) {
        // Far above 21, the highest contrast there is, so the first background always replaces it.
        // With no backgrounds it is returned as it is, and counts as good enough.
        double m = 1e9;
        for (const QColor &bg : backgrounds)
            m = std::min(m, contrast(x, bg));
        return m;
    };
    // A colour that already reaches the ratio comes back untouched, which keeps an unshifted theme
    // exactly as designed.
    if (worst(fg) >= ratio)
        return fg;
    double bgLum = 0;
    for (const QColor &bg : backgrounds)
        bgLum += luminance(bg);
    // The list cannot be empty here: worst() would have given 1e9 and `fg` would have been
    // returned above.
    bgLum /= double(backgrounds.size());
    const QColor black(Qt::black), white(Qt::white);
    // A background of luminance 0.18 contrasts about equally with black (0.23 / 0.05 = 4.6) and
    // with white (1.05 / 0.23 = 4.57). Above that black is the better end to move toward, below it
    // white. The other end is the second try, because the average can mislead when the backgrounds
    // differ widely.
    for (const QColor &target : {bgLum > 0.18 ? black : white, bgLum > 0.18 ? white : black}) {
        // If the end itself falls short, it is not worth searching the way to it.
        if (worst(target) < ratio)
            continue;
        // Bisects the way from `fg` to the target. At every step `hi` is a mix that reaches the
        // ratio and `lo` one that does not: at the start `hi` is the target, just tested, and `lo`
        // is `fg`, which failed above. If the mix at 0.5 is good enough, the next one tried is
        // 0.25, otherwise 0.75.
        double lo = 0, hi = 1;
        // Twenty halvings narrow the range to about a millionth, much finer than one step of an
        // 8-bit channel.
        for (int i = 0; i < 20; ++i) {
            const double m = (lo + hi) / 2;
            (worst(mixed(fg, target, m)) >= ratio ? hi : lo) = m;
        }
        // It has to be `hi`, the end that was tested and passed; `lo` or the middle could fall
        // just short of the ratio.
        return mixed(fg, target, hi);
    }
    // Neither end reaches the ratio, so the better one is taken and the result has less contrast
    // than asked for. A single background never leads here with a ratio of 4.5, since black or
    // white always gives at least the square root of 21, about 4.58. Several backgrounds far apart
    // can: against black and white together, both ends score 1.
    return worst(black) > worst(white) ? black : white;
}

// Style sheets take their pictures from files only, so the few small arrows the sheet needs are
// drawn once per colour into a private folder that lives as long as the program.
QString arrowFile(bool up, const QColor &colour)
{
    // Made at the first call and removed with its pictures when the program's static objects are
    // destroyed.
    static QTemporaryDir folder;
    // The path stems already handled in this run, so going back to an earlier theme or shift draws
    // nothing again.
    static QSet<QString> written;
    // Without a folder there is no picture to name: the sheet gets an empty path and the rest of
    // the styling still applies.
    if (!folder.isValid())
        return {};
    // Direction and colour, alpha included, make up the name, as in arrow-down-ff1c2b44 for the
    // button text of Luna. Each colour so has files of its own, and a new one never overwrites a
    // picture that a sheet in use refers to. mid(1) drops the leading # of the colour's name.
    const QString base = folder.path() + QStringLiteral("/arrow-%1-%2")
                                             .arg(up ? QLatin1String("up") : QLatin1String("down"),
                                                  colour.name(QColor::HexArgb).mid(1));
    if (!written.contains(base)) {
        // One picture for ordinary screens and one of twice the size for dense ones, which Qt
        // finds by the @2x in its name.
        for (const int scale : {1, 2}) {
            QImage image(7 * scale, 4 * scale, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // The triangles are given in units of the 7 by 4 picture; scaling the painter makes
            // the same points fill the 14 by 8 one.
            painter.scale(scale, scale);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            // y grows downward, so the flat side at y = 0 is the top edge and the tip at y = 4
            // points down.
            const QPolygonF down{QPointF(0, 0), QPointF(7, 0), QPointF(3.5, 4)};
            const QPolygonF upward{QPointF(0, 4), QPointF(7, 4), QPointF(3.5, 0)};
            painter.drawPolygon(up ? upward : down);
            // The painter has to let go of the image before it is written, while both are still in
            // scope.
            painter.end();
            QString error;
            if (!WritePngFile(image,
                              base + (scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png")),
                              &error))
                qWarning().noquote() << "style sheet arrow:" << error;
        }
        // Noted even when writing failed: a folder that cannot be written gives its warnings once
        // for each arrow and colour, not again at every change of theme.
        written.insert(base);
    }
    // Only the ordinary picture is named in the sheet; Qt looks for the @2x one beside it when the
    // screen calls for it.
    return base + QStringLiteral(".png");
}

using Resolved = std::array<QColor, RoleCount>;

// Works in two passes. First every role is shifted alone, which can bring two colours closer
// together than the theme meant; then keep() repairs the pairs that are seen next to each other,
// one after the other. `themeClass` must be a valid index of `themes`, which setThemeClass() sees
// to.
Resolved resolve(int themeClass, int deltaHue, int deltaBrightness)
{
    const ThemeColours &def = themes[size_t(themeClass)]->colours;
    // `designed` keeps the unshifted colours to measure what contrast the theme intended; `r` is
    // what gets shifted, repaired and returned.
    Resolved designed, r;
    for (size_t i = 0; i < RoleCount; ++i) {
        designed[i] = QColor::fromRgba(def.*roleMembers[i]);
        r[i] = ThemeEngine::shifted(designed[i], deltaHue, deltaBrightness);
    }
    // A pair never ends up with less contrast than `target`, or than the theme itself gives it
    // where that is less (a deliberately faint outline stays faint). Unshifted, nothing moves.
    auto keep = [&](Role fg, std::initializer_list<Role> bgs, double target) {
        QList<QColor> backgrounds;
        // The ratio to hold is the smallest of the target and the contrasts in the unshifted
        // theme. Flat's border has only about 1.13 against its window, so 1.13 is kept there and
        // not the 1.5 asked for.
        double ratio = target;
        for (const Role bg : bgs) {
            // The background is taken as it stands now, with repairs made by earlier calls. A role
            // that serves as a background must therefore be settled before whatever is drawn on
            // it, which is why the faces and selections below come before the texts.
            backgrounds << r[bg];
            ratio = std::min(ratio, contrast(designed[fg], designed[bg]));
        }
        // With no shift, `r` equals `designed` and the ratio is no higher than the lowest contrast
        // measured, so readable() returns the colour unchanged.
        r[fg] = readable(r[fg], backgrounds, ratio);
    };
    // Faces, selections and outlines stay apart from what they sit on...
    keep(R_button, {R_window}, 1.15);
    keep(R_buttonBottom, {R_window}, 1.15);
    // A selection is set against both the field it lies in and the window around it, so one that
    // stands out from the lists alone is not enough.
    keep(R_highlight, {R_base, R_window}, 1.8);
    keep(R_menuHighlight, {R_menu}, 1.5);
    // Measured against the panel colour, not the window's. Since toolChecked may move here, its
    // text is handled further down.
    keep(R_toolChecked, {R_panel}, 1.25);
    keep(R_border, {R_window}, 1.5);
    keep(R_borderHover, {R_window}, 1.5);
    keep(R_disabledBorder, {R_window}, 1.2);
    keep(R_defaultBorder, {R_window}, 1.8);
    // The outline of a field has the field on its inner side and the window on its outer side, so
    // it must stand out from both.
    keep(R_fieldBorder, {R_base, R_window}, 1.5);
    keep(R_groupBorder, {R_window}, 1.25);
    keep(R_menuBorder, {R_menu}, 1.3);
    keep(R_separator, {R_menu}, 1.25);
    // The header is a gradient, and the line under a section touches its lower end, so that end is
    // the one compared.
    keep(R_headerBorder, {R_headerBottom}, 1.25);
    keep(R_panelBorder, {R_window}, 1.1);
    keep(R_toolTipBorder, {R_toolTip}, 1.5);
    // ...and text keeps its contrast to its backgrounds.
    keep(R_windowText, {R_window}, 4.5);
    // Rows of a list can alternate between these two backgrounds while the text colour stays the
    // same.
    keep(R_text, {R_base, R_alternateBase}, 4.5);
    // The common sheet's hover rule for buttons changes the border and the background but not the
    // text colour. One text colour so has to be readable on the normal and on the hover gradient,
    // at both ends of each, as well as on the plain face the palette uses.
    keep(R_buttonText,
         {R_button, R_buttonTop, R_buttonBottom, R_buttonHoverTop, R_buttonHoverBottom}, 4.5);
    // Pressed and checked buttons have a text colour of their own, because their face can be dark
    // where the normal one is light, as in Lines.
    keep(R_buttonPressedText, {R_buttonPressedTop, R_buttonPressedBottom}, 4.5);
    // Default buttons also keep one text colour while hovered, so both of their gradients are
    // checked together.
    keep(R_defaultText, {R_defaultTop, R_defaultBottom, R_defaultHoverTop, R_defaultHoverBottom},
         4.5);
    keep(R_accentText, {R_accent}, 4.5);
    keep(R_highlightedText, {R_highlight}, 4.5);
    keep(R_menuText, {R_menu}, 4.5);
    keep(R_menuBarText, {R_menuBarTop, R_menuBarBottom}, 4.5);
    // menuHighlight was settled against the menu above; were this call made before that one, the
    // text would be fitted to a colour that then changes.
    keep(R_menuHighlightText, {R_menuHighlight}, 4.5);
    keep(R_headerText, {R_headerTop, R_headerBottom}, 4.5);
    keep(R_toolTipText, {R_toolTip}, 4.5);
    // The title has no field or face of its own behind it in the common sheet, so it is compared
    // with the window.
    keep(R_groupTitle, {R_window}, 4.5);
    keep(R_toolCheckedText, {R_toolChecked}, 4.5);
    keep(R_link, {R_base}, 4.5);
    keep(R_linkVisited, {R_base}, 4.5);
    // A lower target than for other text: a hint in an empty field should look weaker than what
    // the user types.
    keep(R_placeholder, {R_base}, 3.0);
    // Disabled text stays dim but legible.
    keep(R_disabledText, {R_window, R_disabledButton, R_disabledBase}, 2.3);
    return r;
}

} // namespace

ThemeEngine::ThemeEngine(QObject *parent) : QObject(parent)
{
    // Colours exist from the start, so color(), palette() and styleSheet() can be used before
    // attach() has been called.
    resolveColours();
}

QString ThemeEngine::themeName(int index)
{
    // Any other index gives an empty name, so a caller may count up until the names end.
    if (index < 0 || index >= ThemeCount)
        return {};
    return QString::fromLatin1(themes[size_t(index)]->name);
}

// The names come in the order of the enum and are the ones color() accepts.
QStringList ThemeEngine::roleNames()
{
    QStringList names;
    for (const char *name : roleNameTable)
        names << QString::fromLatin1(name);
    return names;
}

void ThemeEngine::setThemeClass(int index)
{
    // An index out of range is ignored, not clamped, so m_themeClass can always be used to index
    // `themes`. Choosing the current theme again does nothing either, and changed() is not
    // emitted.
    if (index < 0 || index >= ThemeCount || index == m_themeClass)
        return;
    m_themeClass = index;
    // The order matters: apply() builds the palette and the sheet from m_colours, and whoever
    // listens to changed() will ask for the new colours, so they must be in place first.
    resolveColours();
    apply();
    emit changed();
}

void ThemeEngine::setDeltaHue(int delta)
{
    // Clamped before it is compared: with the shift already at 100, a request for 150 is no
    // change, and the costly restyling and the signal are left out.
    delta = std::clamp(delta, -100, 100);
    if (delta == m_deltaHue)
        return;
    m_deltaHue = delta;
    resolveColours();
    apply();
    emit changed();
}

void ThemeEngine::setDeltaBrightness(int delta)
{
    // As for the hue, the range is applied first, so pushing further at either end of it restyles
    // nothing.
    delta = std::clamp(delta, -100, 100);
    if (delta == m_deltaBrightness)
        return;
    m_deltaBrightness = delta;
    resolveColours();
    apply();
    emit changed();
}

// The shift for a single colour, with no look at its neighbours: contrast between colours is
// resolve()'s concern. Hue and brightness are changed in HSL, while saturation and alpha are
// passed on as they were.
QColor ThemeEngine::shifted(const QColor &c, int deltaHue, int deltaBrightness)
{
    deltaHue = std::clamp(deltaHue, -100, 100);
    deltaBrightness = std::clamp(deltaBrightness, -100, 100);
    // Returned as it came, without the way through HSL and back, whose rounding could alter a
    // colour slightly even with no shift. An invalid colour stays invalid.
    if (!c.isValid() || (deltaHue == 0 && deltaBrightness == 0))
        return c;
    const QColor hsl = c.toHsl();
    float hue = hsl.hslHueF(); // negative for a grey: it has no hue to turn
    if (hue >= 0) {
        // One step is 1.8 degrees, so 100 and -100 both turn the hue by half a circle and meet at
        // the opposite colour. A hue of 30 degrees with a shift of -50 is turned by -90 to -60
        // degrees.
        hue = std::fmod(hue + float(deltaHue) * 1.8f / 360.0f, 1.0f);
        // fmod keeps the sign of its first argument, so a turn below zero is brought back into the
        // circle here: -60 degrees becomes 300. Left negative, it would be out of range for
        // fromHslF().
        if (hue < 0)
            hue += 1.0f;
    }
    float lightness = hsl.lightnessF();
    const float amount = float(deltaBrightness) / 100.0f;
    // Brightening covers a share of the way left to white, darkening takes the same share off what
    // is there. Lightness 0.4 becomes 0.7 at +50 and 0.2 at -50; at +100 every colour is white and
    // at -100 every colour is black. Colours keep their order of lightness until those ends.
    lightness += amount > 0 ? (1.0f - lightness) * amount : lightness * amount;
    // A grey passes its negative hue on unchanged, which fromHslF() accepts as having no hue. The
    // clamp catches float rounding just outside 0 to 1.
    return QColor::fromHslF(hue, hsl.hslSaturationF(), std::clamp(lightness, 0.0f, 1.0f),
                            c.alphaF())
        .toRgb();
}

// The name must match a role exactly, upper and lower case included; anything else gives an
// invalid colour, which a caller can test with isValid().
QColor ThemeEngine::color(const QString &role) const
{
    const auto it = std::find_if(roleNameTable.begin(), roleNameTable.end(),
                                 [&role](const char *name) { return role == QLatin1String(name); });
    if (it == roleNameTable.end())
        return {};
    // The distance from the start of the table is the Role itself, as names and colours share one
    // order.
    return m_colours.value(it - roleNameTable.begin());
}

QPalette ThemeEngine::palette() const
{
    auto at = [this](Role role) { return m_colours.at(role); };
    QPalette p;
    // Active and Inactive get the same colours, so a window does not change its look when it loses
    // the focus.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Only the Disabled group differs: its texts share one dim colour, and fields and buttons
        // get their own disabled faces. Window, the bevel shades, tool tips and links are the same
        // in all three groups.
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, at(R_window));
        p.setColor(group, QPalette::WindowText, at(off ? R_disabledText : R_windowText));
        p.setColor(group, QPalette::Base, at(off ? R_disabledBase : R_base));
        p.setColor(group, QPalette::AlternateBase, at(R_alternateBase));
        p.setColor(group, QPalette::Text, at(off ? R_disabledText : R_text));
        p.setColor(group, QPalette::PlaceholderText, at(off ? R_disabledText : R_placeholder));
        p.setColor(group, QPalette::Button, at(off ? R_disabledButton : R_button));
        p.setColor(group, QPalette::ButtonText, at(off ? R_disabledText : R_buttonText));
        p.setColor(group, QPalette::BrightText, at(R_highlightedText));
        p.setColor(group, QPalette::Light, at(R_light));
        p.setColor(group, QPalette::Midlight, at(R_midlight));
        p.setColor(group, QPalette::Mid, at(R_mid));
        p.setColor(group, QPalette::Dark, at(R_dark));
        p.setColor(group, QPalette::Shadow, at(R_shadow));
        // A selection in a disabled view is drawn in the quiet outline colour, so it remains
        // visible without looking active.
        p.setColor(group, QPalette::Highlight, at(off ? R_disabledBorder : R_highlight));
        p.setColor(group, QPalette::HighlightedText, at(off ? R_disabledText : R_highlightedText));
        p.setColor(group, QPalette::ToolTipBase, at(R_toolTip));
        p.setColor(group, QPalette::ToolTipText, at(R_toolTipText));
        p.setColor(group, QPalette::Link, at(R_link));
        p.setColor(group, QPalette::LinkVisited, at(R_linkVisited));
    }
    return p;
}

// Builds the sheet in two passes over the template: the gradients are written out first, then each
// @name is replaced by its value. The result depends only on the current theme and m_colours,
// apart from the arrow pictures, which are drawn on the way when they are needed for the first
// time.
QString ThemeEngine::styleSheet() const
{
    const ThemeDef &def = *themes[size_t(m_themeClass)];
    // The theme's own rules come last because, of two rules equally specific, a style sheet
    // follows the later one. That is how XP replaces the plain button gradients.
    QString source = QString::fromLatin1(commonSheet) + QString::fromLatin1(def.extraSheet);
    const std::pair<const char *, int> radii[] = {{"buttonRadius", def.shape.buttonRadius},
                                                  {"fieldRadius", def.shape.fieldRadius},
                                                  {"groupRadius", def.shape.groupRadius},
                                                  {"menuRadius", def.shape.menuRadius}};

    static const QRegularExpression fade(QStringLiteral("@fade\\((\\w+), *(\\w+)\\)"));
    // The two names keep their @, so the pass below fills them in: @fade(menuBarTop,
    // menuBarBottom) turns into a gradient from @menuBarTop to @menuBarBottom. This must run
    // first, since the second pass would see @fade as an unknown name and leave it in the sheet.
    source.replace(fade, QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                        "stop:0 @\\1, stop:1 @\\2)"));
    // Takes as many letters as follow, so @buttonTop is read as one name. Replacing role after
    // role in the text would find @button inside it and leave a stray Top behind.
    static const QRegularExpression token(QStringLiteral("@([A-Za-z]+)"));
    QString sheet;
    sheet.reserve(source.size() + source.size() / 4);
    // The end of the last placeholder handled. Text from here to the next one is copied as it is,
    // and `source` is not changed meanwhile, so the positions of the matches stay right.
    qsizetype from = 0;
    for (auto it = token.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sheet += QStringView(source).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        const auto role = std::find_if(roleNameTable.begin(), roleNameTable.end(),
                                       [&name](const char *n) { return name == QLatin1String(n); });
        const auto radius =
            std::find_if(std::begin(radii), std::end(radii),
                         [&name](const auto &r) { return name == QLatin1String(r.first); });
        if (role != roleNameTable.end()) {
            const QColor colour = m_colours.at(role - roleNameTable.begin());
            // The short form has no alpha, so a colour that is not fully opaque is written as
            // #AARRGGBB to keep it.
            sheet += colour.alpha() == 255 ? colour.name() : colour.name(QColor::HexArgb);
        } else if (radius != std::end(radii)) {
            sheet += QStringLiteral("%1px").arg(radius->second);
        } else if (name.startsWith(QLatin1String("arrow"))) {
            // The name alone describes the picture: @arrowDownDisabled is not up and is off, so it
            // is the down arrow in the disabled text's colour. Whatever starts with arrow but not
            // with arrowUp counts as down.
            const bool up = name.startsWith(QLatin1String("arrowUp"));
            const bool off = name.endsWith(QLatin1String("Disabled"));
            // The quotes keep the path in one piece inside url() if the temporary folder's name
            // has a space or a bracket in it.
            sheet += QLatin1Char('"') +
                     arrowFile(up, m_colours.at(off ? R_disabledText : R_buttonText)) +
                     QLatin1Char('"');
        } else {
            sheet += m.captured(0); // left as written, so a misspelt name shows
        }
    }
    // What follows the last placeholder, or the whole template if it had none.
    sheet += QStringView(source).mid(from);
    return sheet;
}

// Makes `app` the application that wears the theme, and styles it at once. A null `app` only lets
// go of the present one, which keeps the look it has. The application is not owned: it may be
// destroyed before the engine.
void ThemeEngine::attach(QApplication *app)
{
    // The same application again needs no new connection and no new style, only the current
    // colours.
    if (app == m_app) {
        apply();
        return;
    }
    // Drops the connection to the old application's destroyed(); otherwise its end would clear
    // m_app although that already points to the new one.
    if (m_app)
        disconnect(m_app, nullptr, this, nullptr);
    m_app = app;
    if (!app)
        return;
    // Once the application is gone, the setters still resolve colours and emit changed(), but
    // apply() finds nothing to style.
    connect(app, &QObject::destroyed, this, [this] { m_app = nullptr; });
    // Whatever style sheet is on reveals the style under it. The palette goes on after the
    // style, because setting a style puts back the style's own palette.
    app->setStyleSheet(QString());
    if (app->style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        app->setStyle(QStringLiteral("Fusion"));
    apply();
}

void ThemeEngine::resolveColours()
{
    const Resolved r = resolve(m_themeClass, m_deltaHue, m_deltaBrightness);
    // Filled with one colour for each role every time, which is what lets palette() and
    // styleSheet() index it without a check.
    m_colours = QList<QColor>(r.begin(), r.end());
}

void ThemeEngine::apply()
{
    // Not attached yet: the colours are resolved all the same, and attach() applies them later.
    if (!m_app)
        return;
    const QPalette p = palette();
    m_app->setPalette(p);
    // Tool tips keep a palette of their own, which the application's palette does not replace.
    QToolTip::setPalette(p);
    // The sheet goes on after the palette, so widgets are restyled with the new palette already in
    // place.
    m_app->setStyleSheet(styleSheet());
}
