#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// The colours every theme defines, by name. A name is also what ThemeEngine::color() takes and
// the @placeholder that stands for the colour in the style sheet.
namespace ThemeRoles {

inline constexpr std::array<std::string_view, 65> names = {
    "window",
    "windowText",
    "base",
    "alternateBase",
    "text",
    "placeholder",
    "button",
    "buttonTop",
    "buttonBottom",
    "buttonHoverTop",
    "buttonHoverBottom",
    "buttonPressedTop",
    "buttonPressedBottom",
    "buttonPressedText",
    "buttonText",
    "border",
    "borderHover",
    "fieldBorder",
    "accent",
    "accentText",
    "defaultTop",
    "defaultBottom",
    "defaultHoverTop",
    "defaultHoverBottom",
    "defaultBorder",
    "defaultText",
    "highlight",
    "highlightedText",
    "disabledText",
    "disabledButton",
    "disabledBorder",
    "disabledBase",
    "light",
    "midlight",
    "mid",
    "dark",
    "shadow",
    "menu",
    "menuText",
    "menuBorder",
    "menuHighlight",
    "menuHighlightText",
    "menuHighlightBorder",
    "separator",
    "menuBarTop",
    "menuBarBottom",
    "menuBarText",
    "headerTop",
    "headerBottom",
    "headerText",
    "headerBorder",
    "toolTip",
    "toolTipText",
    "toolTipBorder",
    "groupBorder",
    "groupTitle",
    "toolHover",
    "toolHoverBorder",
    "toolChecked",
    "toolCheckedBorder",
    "toolCheckedText",
    "panel",
    "panelBorder",
    "link",
    "linkVisited",
};

inline constexpr std::size_t count = names.size();

// The index of a role; a name that is not a role fails to compile.
consteval std::size_t index(std::string_view name)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return i;
    }
    throw "not a theme role";
}

} // namespace ThemeRoles
