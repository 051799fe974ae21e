/*
 * Builds the table of themes during compilation, from lists that pair a role's name with a colour,
 * so the running program only reads finished arrays. Each entry of ThemeData::themes hands its
 * list to colourTable, which finds every name in ThemeRoles::names and stores the colour at the
 * same index. The pairs of a list may therefore stand in any order, whereas the themes themselves
 * are found by position and must keep theirs. After the colours an entry gives its radii in the
 * order button, field, group, menu, and then the resource path of its extra rules or null.
 */
#include "themes.h"

#include <initializer_list>

namespace {

// One pair of a theme's list, kept a plain aggregate so that {"window", 0xE6ECF5} initialises it
// directly. The role is given as text and not as an index, so a list stays correct when the order
// of ThemeRoles::names changes; the text is used only while compiling and does not reach
// ThemeData.
struct Colour {
    // Compared by content with the entries of ThemeRoles::names, case included: "menubarTop" in
    // place of "menuBarTop" would match nothing and stop the build.
    std::string_view role;
    // Red, green and blue as 0xRRGGBB: 0xE6ECF5 is red E6, green EC, blue F5. No alpha can be
    // given here, since colourTable sets the top byte to ff whatever it holds.
    unsigned rgb;
};

// Puts each colour at its role's place. A role left out or given twice fails to compile, so every
// theme defines every colour exactly once.
consteval std::array<QRgb, ThemeRoles::count> colourTable(std::initializer_list<Colour> list)
{
    // Starts as zeros, which as a QRgb is fully transparent black. That value cannot reach a
    // theme, because the check after the loop refuses a table in which any place was left
    // unwritten.
    std::array<QRgb, ThemeRoles::count> table{};
    // Marks, by role index, the places already filled. It serves both checks: a repeat is caught
    // while the list is read, an omission afterwards. Comparing the list's length with the count
    // would not be enough, since a list of the right length can name one role twice and leave
    // another out.
    std::array<bool, ThemeRoles::count> given{};
    // Each pair is looked up on its own by a linear search, which costs nothing at run time. An
    // empty list skips this loop and is then refused by the check below it.
    for (const Colour &colour : list) {
        // The search begins again at the first role for every pair, which is what makes the order
        // within a list free.
        std::size_t i = 0;
        // The bound is tested before the name is read, so the search does not index past the end
        // of names. It leaves i at the matching role, for example 2 for the third name, or at
        // ThemeRoles::count when nothing matched.
        while (i < ThemeRoles::count && ThemeRoles::names[i] != colour.role)
            ++i;
        // The order of the two tests matters: with an unknown role i equals ThemeRoles::count, and
        // given has no such element to read. Nothing is ever thrown at run time. The function is
        // consteval, so reaching a throw means the call is not a constant expression and the
        // compiler rejects the theme that made it. A second {"border", ...} in one list, for
        // instance, finds its mark already set and ends here.
        if (i == ThemeRoles::count || given[i])
            throw "unknown or repeated theme role";
        // Set only after the check above; set earlier, it would make the first use of a role look
        // like a repeat.
        given[i] = true;
        // A QRgb holds its alpha in the top byte, so the OR makes the colour opaque: 0xE6ECF5 is
        // stored as 0xffe6ecf5. Without it the alpha would be 0, and code that honours alpha would
        // treat the colour as fully transparent.
        table[i] = 0xff000000u | colour.rgb;
    }
    // Looks for roles the list did not mention. When a role is added to ThemeRoles and its count
    // grows, every theme stops compiling here until it has a colour for the new role, so none can
    // silently keep the zero from the start. The text of the throw does not say which role is
    // missing; comparing the theme's list with ThemeRoles::names shows it.
    for (const bool g : given) {
        if (!g)
            throw "a theme role has no colour";
    }
    // By now every place has been written exactly once, so the list had exactly ThemeRoles::count
    // pairs and every element is opaque. Code that indexes a theme's colours by role needs no test
    // for a missing one.
    return table;
}

} // namespace

// Related roles share a line.
// clang-format off
const std::array<ThemeData, ThemeData::count> ThemeData::themes = {{
    // Soft blue-silver with gently rounded, lightly graded controls.
    {
        "Luna",
        colourTable({
            {"window", 0xE6ECF5}, {"windowText", 0x1C2B44}, {"base", 0xFFFFFF},
            {"alternateBase", 0xF0F4FA}, {"text", 0x15223A}, {"placeholder", 0x7A879D},
            {"button", 0xE6EDF7}, {"buttonTop", 0xFCFDFF}, {"buttonBottom", 0xD5E0F0},
            {"buttonHoverTop", 0xFFFFFF}, {"buttonHoverBottom", 0xC6DAF6},
            {"buttonPressedTop", 0xB7CCEA}, {"buttonPressedBottom", 0xD3E1F4},
            {"buttonPressedText", 0x10264D}, {"buttonText", 0x1C2B44},
            {"border", 0x8DA2C0}, {"borderHover", 0x4F86D0}, {"fieldBorder", 0x9AAECB},
            {"accent", 0x2F6BC8}, {"accentText", 0xFFFFFF},
            {"defaultTop", 0xF4F8FF}, {"defaultBottom", 0xC9DBF6}, {"defaultHoverTop", 0xFFFFFF},
            {"defaultHoverBottom", 0xB9D2F6}, {"defaultBorder", 0x2F6BC8},
            {"defaultText", 0x10264D},
            {"highlight", 0x3371D0}, {"highlightedText", 0xFFFFFF},
            {"disabledText", 0x8A96AA}, {"disabledButton", 0xECF0F6}, {"disabledBorder", 0xBAC6D6},
            {"disabledBase", 0xF1F4F8},
            {"light", 0xFFFFFF}, {"midlight", 0xF2F5FA}, {"mid", 0xA9B8CE}, {"dark", 0x7C8FAD},
            {"shadow", 0x4A5A74},
            {"menu", 0xF9FBFE}, {"menuText", 0x1C2B44}, {"menuBorder", 0x8DA2C0},
            {"menuHighlight", 0xD3E3FA}, {"menuHighlightText", 0x10264D},
            {"menuHighlightBorder", 0x7FA6E0}, {"separator", 0xC4D0E2}, {"menuBarTop", 0xF7F9FD},
            {"menuBarBottom", 0xD9E3F1}, {"menuBarText", 0x1C2B44},
            {"headerTop", 0xFBFCFE}, {"headerBottom", 0xDCE4F0}, {"headerText", 0x1C2B44},
            {"headerBorder", 0xA9B8CE},
            {"toolTip", 0xF4F8FF}, {"toolTipText", 0x1C2B44}, {"toolTipBorder", 0x7D96BC},
            {"groupBorder", 0xAEBDD3}, {"groupTitle", 0x2456A6},
            {"toolHover", 0xDDE8F8}, {"toolHoverBorder", 0x9DBBE6}, {"toolChecked", 0xC6DAF6},
            {"toolCheckedBorder", 0x4F86D0}, {"toolCheckedText", 0x10264D},
            {"panel", 0xD8E2F0}, {"panelBorder", 0xA9B8CE}, {"link", 0x2255AA},
            {"linkVisited", 0x6A3FA0},
        }),
        {4, 3, 5, 3},
        nullptr,
    },
    // Light and warm, with one strong orange accent.
    {
        "Highlight",
        colourTable({
            {"window", 0xFAF7F3}, {"windowText", 0x2A2521}, {"base", 0xFFFFFF},
            {"alternateBase", 0xFCF6EF}, {"text", 0x231E1A}, {"placeholder", 0x8F857B},
            {"button", 0xF5F1EC}, {"buttonTop", 0xFFFFFF}, {"buttonBottom", 0xEFE9E2},
            {"buttonHoverTop", 0xFFF9F2}, {"buttonHoverBottom", 0xFFE4C7},
            {"buttonPressedTop", 0xFFCF9E}, {"buttonPressedBottom", 0xFFE0BF},
            {"buttonPressedText", 0x2A2521}, {"buttonText", 0x2A2521},
            {"border", 0xC8BDB1}, {"borderHover", 0xEE7A1A}, {"fieldBorder", 0xCFC5BA},
            {"accent", 0xEE7A1A}, {"accentText", 0x1E1206},
            {"defaultTop", 0xBF560A}, {"defaultBottom", 0xA84806}, {"defaultHoverTop", 0xB34F08},
            {"defaultHoverBottom", 0x9C4205}, {"defaultBorder", 0x8F3D05},
            {"defaultText", 0xFFFFFF},
            {"highlight", 0xC2560B}, {"highlightedText", 0xFFFFFF},
            {"disabledText", 0xA0968C}, {"disabledButton", 0xF5F1EC}, {"disabledBorder", 0xDDD5CC},
            {"disabledBase", 0xF7F4F0},
            {"light", 0xFFFFFF}, {"midlight", 0xFBF8F4}, {"mid", 0xD3C9BE}, {"dark", 0xA39585},
            {"shadow", 0x5E5247},
            {"menu", 0xFFFFFF}, {"menuText", 0x2A2521}, {"menuBorder", 0xD0C4B7},
            {"menuHighlight", 0xC2560B}, {"menuHighlightText", 0xFFFFFF},
            {"menuHighlightBorder", 0xA84806}, {"separator", 0xE6DDD3}, {"menuBarTop", 0xFFFFFF},
            {"menuBarBottom", 0xFFFFFF}, {"menuBarText", 0x2A2521},
            {"headerTop", 0xFFFFFF}, {"headerBottom", 0xF4EEE7}, {"headerText", 0x2A2521},
            {"headerBorder", 0xD8CDC1},
            {"toolTip", 0xFFF3E3}, {"toolTipText", 0x2A2521}, {"toolTipBorder", 0xEE7A1A},
            {"groupBorder", 0xE0D6CB}, {"groupTitle", 0xB04E08},
            {"toolHover", 0xFFF0DF}, {"toolHoverBorder", 0xF6B477}, {"toolChecked", 0xFFE1BF},
            {"toolCheckedBorder", 0xEE7A1A}, {"toolCheckedText", 0x2A2521},
            {"panel", 0xF3ECE3}, {"panelBorder", 0xE0D6CB}, {"link", 0xC2560B},
            {"linkVisited", 0x8E3F86},
        }),
        {3, 2, 4, 2},
        nullptr,
    },
    // Paper white with crisp black outlines, square corners, a cobalt selection and a pale yellow
    // hover.
    {
        "Lines",
        colourTable({
            {"window", 0xF7F7F7}, {"windowText", 0x000000}, {"base", 0xFFFFFF},
            {"alternateBase", 0xF2F2F2}, {"text", 0x000000}, {"placeholder", 0x6E6E6E},
            {"button", 0xFFFFFF}, {"buttonTop", 0xFFFFFF}, {"buttonBottom", 0xFFFFFF},
            {"buttonHoverTop", 0xFFF6A8}, {"buttonHoverBottom", 0xFFF6A8},
            {"buttonPressedTop", 0x1346A8}, {"buttonPressedBottom", 0x1346A8},
            {"buttonPressedText", 0xFFFFFF}, {"buttonText", 0x000000},
            {"border", 0x1A1A1A}, {"borderHover", 0x000000}, {"fieldBorder", 0x1A1A1A},
            {"accent", 0x1346A8}, {"accentText", 0xFFFFFF},
            {"defaultTop", 0xFFFFFF}, {"defaultBottom", 0xFFFFFF}, {"defaultHoverTop", 0xFFF6A8},
            {"defaultHoverBottom", 0xFFF6A8}, {"defaultBorder", 0x000000},
            {"defaultText", 0x000000},
            {"highlight", 0x1346A8}, {"highlightedText", 0xFFFFFF},
            {"disabledText", 0x8A8A8A}, {"disabledButton", 0xF2F2F2}, {"disabledBorder", 0xA8A8A8},
            {"disabledBase", 0xF2F2F2},
            {"light", 0xFFFFFF}, {"midlight", 0xEEEEEE}, {"mid", 0x9A9A9A}, {"dark", 0x4D4D4D},
            {"shadow", 0x000000},
            {"menu", 0xFFFFFF}, {"menuText", 0x000000}, {"menuBorder", 0x000000},
            {"menuHighlight", 0x1346A8}, {"menuHighlightText", 0xFFFFFF},
            {"menuHighlightBorder", 0x000000}, {"separator", 0x1A1A1A}, {"menuBarTop", 0xFFFFFF},
            {"menuBarBottom", 0xFFFFFF}, {"menuBarText", 0x000000},
            {"headerTop", 0xFFFFFF}, {"headerBottom", 0xFFFFFF}, {"headerText", 0x000000},
            {"headerBorder", 0x1A1A1A},
            {"toolTip", 0xFFFFFF}, {"toolTipText", 0x000000}, {"toolTipBorder", 0x000000},
            {"groupBorder", 0x1A1A1A}, {"groupTitle", 0x000000},
            {"toolHover", 0xFFF6A8}, {"toolHoverBorder", 0x000000}, {"toolChecked", 0x1346A8},
            {"toolCheckedBorder", 0x000000}, {"toolCheckedText", 0xFFFFFF},
            {"panel", 0xFFFFFF}, {"panelBorder", 0x1A1A1A}, {"link", 0x1346A8},
            {"linkVisited", 0x6B2BA0},
        }),
        {0, 0, 0, 0},
        ":/ui/theme_lines.qss",
    },
    // Modern flat: muted greys, no gradients, one green accent.
    {
        "Flat",
        colourTable({
            {"window", 0xECEEF0}, {"windowText", 0x2D3339}, {"base", 0xFFFFFF},
            {"alternateBase", 0xF5F6F7}, {"text", 0x2D3339}, {"placeholder", 0x7E868E},
            {"button", 0xDDE1E5}, {"buttonTop", 0xDDE1E5}, {"buttonBottom", 0xDDE1E5},
            {"buttonHoverTop", 0xD0D5DA}, {"buttonHoverBottom", 0xD0D5DA},
            {"buttonPressedTop", 0xBFC6CD}, {"buttonPressedBottom", 0xBFC6CD},
            {"buttonPressedText", 0x2D3339}, {"buttonText", 0x2D3339},
            {"border", 0xDDE1E5}, {"borderHover", 0xD0D5DA}, {"fieldBorder", 0xCCD2D8},
            {"accent", 0x0F8068}, {"accentText", 0xFFFFFF},
            {"defaultTop", 0x0F8068}, {"defaultBottom", 0x0F8068}, {"defaultHoverTop", 0x0C705B},
            {"defaultHoverBottom", 0x0C705B}, {"defaultBorder", 0x0F8068},
            {"defaultText", 0xFFFFFF},
            {"highlight", 0x0F8068}, {"highlightedText", 0xFFFFFF},
            {"disabledText", 0x8E959C}, {"disabledButton", 0xE4E7EA}, {"disabledBorder", 0xE4E7EA},
            {"disabledBase", 0xF1F2F4},
            {"light", 0xFFFFFF}, {"midlight", 0xF3F4F6}, {"mid", 0xBCC3CA}, {"dark", 0x8A939C},
            {"shadow", 0x5A636C},
            {"menu", 0xFFFFFF}, {"menuText", 0x2D3339}, {"menuBorder", 0xCCD2D8},
            {"menuHighlight", 0x0F8068}, {"menuHighlightText", 0xFFFFFF},
            {"menuHighlightBorder", 0x0F8068}, {"separator", 0xE1E5E9}, {"menuBarTop", 0xFFFFFF},
            {"menuBarBottom", 0xFFFFFF}, {"menuBarText", 0x2D3339},
            {"headerTop", 0xE4E7EA}, {"headerBottom", 0xE4E7EA}, {"headerText", 0x2D3339},
            {"headerBorder", 0xD3D8DD},
            {"toolTip", 0x2D3339}, {"toolTipText", 0xF5F6F7}, {"toolTipBorder", 0x2D3339},
            {"groupBorder", 0xD3D8DD}, {"groupTitle", 0x0B6B57},
            {"toolHover", 0xD3D8DD}, {"toolHoverBorder", 0xD3D8DD}, {"toolChecked", 0x0F8068},
            {"toolCheckedBorder", 0x0F8068}, {"toolCheckedText", 0xFFFFFF},
            {"panel", 0xE1E4E8}, {"panelBorder", 0xE1E4E8}, {"link", 0x0F8068},
            {"linkVisited", 0x6B4FA0},
        }),
        {3, 3, 4, 2},
        nullptr,
    },
    // Warm beige with glossy, dark-blue-edged buttons, blue selection and olive touches.
    {
        "XP",
        colourTable({
            {"window", 0xECE9D8}, {"windowText", 0x000000}, {"base", 0xFFFFFF},
            {"alternateBase", 0xF7F6EE}, {"text", 0x000000}, {"placeholder", 0x807E72},
            {"button", 0xF3F1E7}, {"buttonTop", 0xFFFFFF}, {"buttonBottom", 0xDCD8C4},
            {"buttonHoverTop", 0xFFFDF5}, {"buttonHoverBottom", 0xF1E3BC},
            {"buttonPressedTop", 0xDCD8C4}, {"buttonPressedBottom", 0xF4F3EC},
            {"buttonPressedText", 0x000000}, {"buttonText", 0x000000},
            {"border", 0x003C74}, {"borderHover", 0xD98A14}, {"fieldBorder", 0x7F9DB9},
            {"accent", 0x316AC5}, {"accentText", 0xFFFFFF},
            {"defaultTop", 0xF3F7FF}, {"defaultBottom", 0xC9D8F3}, {"defaultHoverTop", 0xFFFDF5},
            {"defaultHoverBottom", 0xF1E3BC}, {"defaultBorder", 0x0A3E8C},
            {"defaultText", 0x000000},
            {"highlight", 0x316AC5}, {"highlightedText", 0xFFFFFF},
            {"disabledText", 0x8F8C7D}, {"disabledButton", 0xF5F4EA}, {"disabledBorder", 0xC9C7BA},
            {"disabledBase", 0xF5F4EA},
            {"light", 0xFFFFFF}, {"midlight", 0xF1EFE2}, {"mid", 0xACA899}, {"dark", 0x716F64},
            {"shadow", 0x404040},
            {"menu", 0xFFFFFF}, {"menuText", 0x000000}, {"menuBorder", 0x8A867A},
            {"menuHighlight", 0x316AC5}, {"menuHighlightText", 0xFFFFFF},
            {"menuHighlightBorder", 0x24529E}, {"separator", 0xC5C2B2}, {"menuBarTop", 0xF6F4EA},
            {"menuBarBottom", 0xDCDCBE}, {"menuBarText", 0x000000},
            {"headerTop", 0xFFFFFF}, {"headerBottom", 0xEBEADB}, {"headerText", 0x000000},
            {"headerBorder", 0xC7C5B2},
            {"toolTip", 0xFFFFE1}, {"toolTipText", 0x000000}, {"toolTipBorder", 0x767676},
            {"groupBorder", 0xD0D0BF}, {"groupTitle", 0x0046D5},
            {"toolHover", 0xF0F1DC}, {"toolHoverBorder", 0xA9B571}, {"toolChecked", 0xD8E0B4},
            {"toolCheckedBorder", 0x7C8F3A}, {"toolCheckedText", 0x000000},
            {"panel", 0xDDE2C4}, {"panelBorder", 0xB5BC94}, {"link", 0x0046D5},
            {"linkVisited", 0x800080},
        }),
        {3, 0, 4, 0},
        ":/ui/theme_xp.qss",
    },
}};
// clang-format on
