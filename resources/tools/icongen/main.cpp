// icongen: draws Chronelle's message icons and interface pictures and writes the resource
// file that lists them, and the desktop icon theme's pictures of the program.
// Usage: icongen <resources folder> <desktop icons folder>
#include "art.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 3 || !QDir(args.at(1)).exists()) {
        std::fprintf(stderr, "usage: icongen <resources folder> <desktop icons folder>\n");
        return 2;
    }
    icongen::Output out(args.at(1));
    // The tray, window and menu pictures come first: the program needs them soonest.
    icongen::generateClockIcons(out);
    icongen::generateUiIcons(out);
    icongen::generateLettering(out);
    const bool labels = icongen::generateClockLabels(out);
    icongen::generateMessageIcons(out);
    if (out.ok() && labels)
        out.removeStale();
    out.writeQrc();
    const bool desktopIcons = icongen::generateDesktopIcons(args.at(2));
    return out.ok() && labels && desktopIcons ? 0 : 1;
}
