// The clock window's date labels as pictures: every day of the month and every weekday, in the
// two styles the clock shows them (the analog dial's smoothed black letters, the digital
// clock's crisp white pixel letters). The clock copies a label from these sheets instead of
// setting text, so showing it loads no fonts.
//
// A sheet is a column of cells, one label per cell, in this order: "01" .. "31", then "Su",
// "Mo", "Tu", "We", "Th", "Fr", "Sa". Each cell is drawn as the clock drew the text itself:
// the font below, the baseline at the font's ascent below the cell's top-left corner plus the
// cell's margin, so that a cell placed `margin` up and left of a label's position puts the
// letters exactly where the text went.
#include "art.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <cstdio>

namespace icongen {

namespace {

const QString kSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Must match ClockLabelSheet in the program (clock/clock_labels.h).
struct Sheet {
    const char *name;
    int pixelSize;
    bool smooth;
    QColor colour;
    int cellWidth, cellHeight, margin;
};

const Sheet kSheets[] = {
    {"ui/clock-labels-analog", 11, true, Qt::black, 24, 18, 2},
    {"ui/clock-labels-digital", 8, false, Qt::white, 18, 13, 2},
};

QStringList labelTexts()
{
    QStringList texts;
    for (int day = 1; day <= 31; ++day)
        texts << QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
    texts << QStringLiteral("Su") << QStringLiteral("Mo") << QStringLiteral("Tu")
          << QStringLiteral("We") << QStringLiteral("Th") << QStringLiteral("Fr")
          << QStringLiteral("Sa");
    return texts;
}

} // namespace

bool generateClockLabels(Output &out)
{
    const int id = QFontDatabase::addApplicationFont(kSans);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "icongen: cannot load %s\n", qPrintable(kSans));
        return false;
    }
    const QStringList texts = labelTexts();
    for (const Sheet &sheet : kSheets) {
        for (const int scale : {1, 2}) {
            QFont font(families.first());
            font.setPixelSize(sheet.pixelSize * scale);
            font.setHintingPreference(QFont::PreferFullHinting);
            if (!sheet.smooth)
                font.setStyleStrategy(QFont::NoAntialias);
            const int w = sheet.cellWidth * scale, h = sheet.cellHeight * scale;
            QImage image(w, h * int(texts.size()), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setFont(font);
            p.setPen(sheet.colour);
            const int ascent = p.fontMetrics().ascent();
            const int margin = sheet.margin * scale;
            for (int i = 0; i < texts.size(); ++i)
                p.drawText(QPoint(margin, i * h + margin + ascent), texts.at(i));
            p.end();
            const QString name = QString::fromLatin1(sheet.name);
            out.save(scale == 1 ? name + QStringLiteral(".png") : name + QStringLiteral("@2x.png"),
                     image);
        }
    }
    return true;
}

} // namespace icongen
