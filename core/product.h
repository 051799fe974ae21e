#pragma once

// Facts about the product, kept in one place: window titles, the About box and the shell
// helpers all read them from here.
namespace Product {
inline constexpr char Name[] = "Chronelle";
inline constexpr char HiddenTitle[] = "Chronelle 1.0 Hide Form"; // the main window's title
inline constexpr char TrayHint[] = "Chronelle 1.0 Vaved Aviz";
inline constexpr char Version[] = "1.0 (Build 0256)";
inline constexpr char ReleaseDate[] = "01 Sep 2002";
inline constexpr char Author[] = "The Chronelle team";
inline constexpr char HomePage[] = "https://www.chronelle.app";
// The name of the installed desktop entry (without ".desktop") and of the icon in the icon theme.
inline constexpr char DesktopEntry[] = "app.chronelle.Chronelle";
inline constexpr char IconName[] = "chronelle";
} // namespace Product
