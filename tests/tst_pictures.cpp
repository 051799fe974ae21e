/*
 * Checks the pictures built into the program's resources and the functions that look them up by
 * index. Tests with a matching _data function run once for each row that function adds, so a
 * failure is reported under the row's name. The first tests load image files directly and compare
 * pixel sizes, both at normal size and for the @2x file beside each one. The strip test cuts each
 * digital skin into cells and compares their pixels, and the last test calls the loaders at
 * indexes inside and just past their tables.
 */
#include "ui/pictures.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void tablePictures_data();
    void tablePictures();
    void everyPictureHasDoubleSize();
    void stripCells_data();
    void stripCells();
    void outsideTables_data();
    void outsideTables();
};

namespace {

using Loader = QPixmap (*)(quint8);

// Counts distinct colours over every pixel. Converting to ARGB32 first gives indexed and
// direct-colour images the same form; alpha is part of the value, so two pixels differing only in
// alpha count as two.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            colours.insert(argb.pixel(x, y));
    return int(colours.size());
}

} // namespace

void TestPictures::tablePictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    using namespace ResourceTables;
    // The loops take their length from the tables, so a name added to a table is tested here
    // without a new row.
    for (int i = 0; i < pointerSkins().size(); ++i)
        QTest::newRow(qPrintable(pointerSkins()[i])) << pointerSkinPath(i) << QSize(130, 130);
    for (int i = 0; i < digitalSkins().size(); ++i)
        QTest::newRow(qPrintable(digitalSkins()[i])) << digitalSkinPath(i) << QSize(224, 21);
    for (int i = 0; i < messageIcons().size(); ++i)
        QTest::newRow(qPrintable(messageIcons()[i])) << messageIconPath(i) << QSize(32, 32);
}

void TestPictures::tablePictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    const QImage dense(path.chopped(4) + "@2x.png");
    QCOMPARE(dense.size(), size * 2);
}

void TestPictures::everyPictureHasDoubleSize()
{
    int checked = 0;
    for (const QString folder : {":/skins", ":/strips", ":/icons", ":/ui"}) {
        for (const QString &file : QDir(folder).entryList({"*.png"})) {
            // Dense files are reached from their normal-size partner below, so they are not taken
            // as pictures in their own right.
            if (file.endsWith("@2x.png"))
                continue;
            const QImage image(folder + "/" + file);
            QVERIFY2(!image.isNull(), qPrintable(file));
            const QImage dense(folder + "/" + file.chopped(4) + "@2x.png");
            // The largest window icon is big enough as it is.
            if (file == "app-256.png")
                continue;
            QVERIFY2(dense.size() == image.size() * 2, qPrintable(file));
            ++checked;
        }
    }
    // The tray icon and every menu picture the tray menu uses.
    for (const char *name :
         {"tray-16", "tray-22", "tray-24", "menu-setup", "menu-themes", "menu-password",
          "menu-help", "menu-contents", "menu-license", "menu-readme", "menu-tips", "menu-homepage",
          "menu-feedback", "menu-support", "menu-about", "menu-exit"})
        QVERIFY2(!QImage(QStringLiteral(":/ui/%1.png").arg(name)).isNull(), name);
    // A folder missing from the resources lists no files, and the loops would then pass without
    // testing anything.
    QVERIFY(checked > 0);
}

void TestPictures::stripCells_data()
{
    QTest::addColumn<int>("index");
    // The limit on distinct colours in the whole strip, except that 24 is a marker that switches
    // the check off.
    QTest::addColumn<int>("maxColours");
    QTest::newRow("azure") << 0 << 24; // 24 bits: no budget
    QTest::newRow("cyan") << 1 << 16;
    QTest::newRow("gleam") << 2 << 16;
    QTest::newRow("indigo") << 3 << 256;
}

void TestPictures::stripCells()
{
    QFETCH(int, index);
    QFETCH(int, maxColours);
    for (const QString suffix : {".png", "@2x.png"}) {
        const QImage strip(ResourceTables::digitalSkinPath(index).chopped(4) + suffix);
        // A strip is 14 cells of 16x21 side by side, 224 pixels wide. The dense one is 448 wide,
        // giving scale 2 and cells of 32x42. A strip that fails to load gives null cells, which
        // are equal and so fail the comparison below.
        const int scale = strip.width() / 224;
        const int w = 16 * scale, h = 21 * scale;
        QList<QImage> cells;
        for (int c = 0; c < 14; ++c)
            cells << strip.copy(c * w, 0, w, h).convertToFormat(QImage::Format_RGB32);
        // Starting b after a compares each of the 91 pairs once.
        for (int a = 0; a < 14; ++a)
            for (int b = a + 1; b < 14; ++b)
                QVERIFY2(cells[a] != cells[b], qPrintable(QString("cells %1, %2").arg(a).arg(b)));
        // The blank cell is the one background every cell shares, so composed displays are
        // seamless.
        QCOMPARE(colourCount(cells[13]), 1);
        const QRgb background = cells[13].pixel(0, 0);
        // Only the top left and bottom right pixels of each cell are compared with the blank one.
        for (int c = 0; c < 13; ++c)
            QVERIFY(cells[c].pixel(0, 0) == background &&
                    cells[c].pixel(w - 1, h - 1) == background);
        if (maxColours != 24)
            QVERIFY(colourCount(strip) <= maxColours);
    }
}

void TestPictures::outsideTables_data()
{
    // The loader's address travels as an integer, a type the test table can already hold, and is
    // cast back before the call.
    QTest::addColumn<quintptr>("loader");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("skin 7") << quintptr(&pointerSkinPicture) << 7 << "sand" << QSize(130, 130);
    // An empty name and a default QSize, which counts as empty, mark an index past the end: here 7
    // is the last skin and 8 the first index beyond it.
    QTest::newRow("skin 8") << quintptr(&pointerSkinPicture) << 8 << "" << QSize();
    QTest::newRow("strip 3") << quintptr(&digitalSkinPicture) << 3 << "indigo" << QSize(224, 21);
    QTest::newRow("strip 4") << quintptr(&digitalSkinPicture) << 4 << "" << QSize();
    QTest::newRow("icon 12") << quintptr(&messageIconPicture) << 12 << "Felix" << QSize(32, 32);
    QTest::newRow("icon 39") << quintptr(&messageIconPicture) << 39 << "" << QSize();
    QTest::newRow("icon 255") << quintptr(&messageIconPicture) << 255 << "" << QSize();
}

void TestPictures::outsideTables()
{
    QFETCH(quintptr, loader);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const auto load = reinterpret_cast<Loader>(loader);

    // Each table gives the names of its pictures, for filling a list.
    const QStringList &table =
        loader == quintptr(&pointerSkinPicture)   ? ResourceTables::pointerSkins()
        : loader == quintptr(&digitalSkinPicture) ? ResourceTables::digitalSkins()
                                                  : ResourceTables::messageIcons();
    // value() returns an empty string for an index outside the list, where operator[] would
    // assert.
    QCOMPARE(table.value(index), name);
    const QPixmap bitmap = load(quint8(index));
    QCOMPARE(bitmap.isNull(), size.isEmpty());
    // The size is divided by the pixmap's device pixel ratio, so a 260x260 picture at ratio 2
    // still compares as 130x130.
    if (!size.isEmpty())
        QCOMPARE(bitmap.deviceIndependentSize().toSize(), size);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
