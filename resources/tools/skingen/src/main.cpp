// skingen: draws the analog clock skins and the digit strips, and writes the resource file
// that lists them.
//
//   skingen RESOURCES_DIR [--preview DIR]
//
// RESOURCES_DIR is the repository's resources folder; pictures go to pictures/skins and
// pictures/strips below it, and the list to skins.qrc. With --preview, the skins with sample
// hands and labels and some composed digit displays are also written to DIR for inspection.

#include "png.h"
#include "quantize.h"
#include "skins.h"
#include "strips.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "skingen: %s\n", qPrintable(message));
    return 1;
}

QString suffix(int scale)
{
    return scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
}

bool writeQrc(const QString &path)
{
    QString xml;
    QTextStream out(&xml);
    out << "<!DOCTYPE RCC>\n"
        << "<!-- Written by tools/skingen/generate; do not edit by hand. -->\n"
        << "<RCC version=\"1.0\">\n";
    const struct {
        const char *prefix;
        QStringList names;
    } groups[] = {{"skins", skins::names()}, {"strips", strips::names()}};
    for (const auto &group : groups) {
        out << "    <qresource prefix=\"/" << group.prefix << "\">\n";
        for (const QString &name : group.names) {
            for (int scale : {1, 2}) {
                const QString file = name + suffix(scale) + QStringLiteral(".png");
                out << "        <file alias=\"" << file << "\">pictures/" << group.prefix << '/'
                    << file << "</file>\n";
            }
        }
        out << "    </qresource>\n";
    }
    out << "</RCC>\n";
    out.flush();
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(xml.toUtf8());
    return f.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && !(args.size() == 4 && args.at(2) == QLatin1String("--preview")))
        return fail(QStringLiteral("usage: skingen RESOURCES_DIR [--preview DIR]"));
    const QDir root(args.at(1));
    const QString previewDir = args.size() == 4 ? args.at(3) : QString();
    if (!root.exists())
        return fail(QStringLiteral("no such folder: %1").arg(root.path()));
    if (!root.mkpath(QStringLiteral("pictures/skins")) ||
        !root.mkpath(QStringLiteral("pictures/strips")) ||
        (!previewDir.isEmpty() && !QDir().mkpath(previewDir)))
        return fail(QStringLiteral("cannot create output folders"));

    for (const QString &name : skins::names()) {
        for (int scale : {1, 2}) {
            const QImage img = skins::render(name, scale);
            const QString path =
                root.filePath(QStringLiteral("pictures/skins/%1%2.png").arg(name, suffix(scale)));
            if (!png::writeRgb(path, img))
                return fail(QStringLiteral("cannot write %1").arg(path));
            if (!previewDir.isEmpty())
                skins::preview(img, scale)
                    .save(QDir(previewDir)
                              .filePath(QStringLiteral("skin-%1%2.png").arg(name, suffix(scale))));
        }
    }

    for (const QString &name : strips::names()) {
        const int limit = strips::colourLimit(name);
        for (int scale : {1, 2}) {
            const QImage full = strips::render(name, scale);
            const QString path =
                root.filePath(QStringLiteral("pictures/strips/%1%2.png").arg(name, suffix(scale)));
            QImage stored = full;
            bool ok;
            if (limit > 0) {
                const quantize::Indexed reduced = quantize::reduce(full, limit, full.pixel(0, 0));
                stored = reduced.toImage();
                ok = png::writeIndexed(path, reduced.width, reduced.height, reduced.indices,
                                       reduced.palette);
            } else {
                ok = png::writeRgb(path, full);
            }
            if (!ok)
                return fail(QStringLiteral("cannot write %1").arg(path));
            const QString fault = strips::check(stored, scale);
            if (!fault.isEmpty())
                return fail(QStringLiteral("%1: %2").arg(path, fault));
            if (!previewDir.isEmpty()) {
                const QList<int> clock = {strips::kBlank, strips::kPm, 1, 2, strips::kColon, 3, 4,
                                          strips::kColon, 5,           6};
                const QList<int> all = {0,
                                        1,
                                        2,
                                        3,
                                        4,
                                        5,
                                        6,
                                        7,
                                        8,
                                        9,
                                        strips::kColon,
                                        0,
                                        strips::kAm,
                                        7,
                                        8,
                                        strips::kColon,
                                        0,
                                        9};
                strips::compose(stored, scale, clock)
                    .save(
                        QDir(previewDir)
                            .filePath(QStringLiteral("display-%1%2.png").arg(name, suffix(scale))));
                strips::compose(stored, scale, all)
                    .save(
                        QDir(previewDir)
                            .filePath(QStringLiteral("digits-%1%2.png").arg(name, suffix(scale))));
            }
        }
    }

    if (!writeQrc(root.filePath(QStringLiteral("skins.qrc"))))
        return fail(QStringLiteral("cannot write skins.qrc"));
    return 0;
}
