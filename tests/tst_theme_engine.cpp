/*
 * Checks a theme engine through Qt Test: how it shifts colours, what palette and style sheet it
 * builds, when it signals a change, and what widgets look like once it is attached to the
 * application. A slot ending in _data fills a table, and the slot it is named after runs once for
 * each row with a fresh engine. The application object is shared, so its style, style sheet and
 * palette carry over from one case to the next. Cases that attach an engine therefore detach it at
 * the end, and those that need a bare start clear the style sheet first.
 */
#include "ui/theme_engine.h"
#include "ui/theme_style.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Alpha plays no part.
double luminance(const QColor &c)
{
    // Undoes the sRGB gamma curve, since the weights below hold for linear light only. A channel
    // at 0.5 becomes about 0.214.
    auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// Contrast ratio from 1 (same luminance) to 21 (black on white: 1.05 / 0.05). The lighter colour
// is always the numerator, so the order of the arguments does not matter.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Allows one step per channel for rounding in colour conversion, so 127 matches 128. Alpha must
// match exactly, because a shift is expected to leave it alone.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
           std::abs(a.blue() - b.blue()) <= 1 && a.alpha() == b.alpha();
}

// Lets a table row name the setter to call. It travels as an int column and is cast back before
// use.
enum Setter { Theme, Hue, Brightness };

// How many pixels of `area` in `image` are within `tolerance` of `colour` on every channel.
int pixelsNear(const QImage &image, const QRect &area, const QColor &colour, int tolerance = 3)
{
    // The bounds of a QRect are inclusive, hence <= in both loops. An empty rectangle has its
    // bottom above its top, or its right before its left, and gives 0.
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) <= tolerance &&
                std::abs(p.green() - colour.green()) <= tolerance &&
                std::abs(p.blue() - colour.blue()) <= tolerance)
                ++found;
        }
    }
    return found;
}

// Passes the value on unchanged, so range checks and clamping are left to the engine under test.
void set(ThemeEngine &engine, Setter setter, int value)
{
    switch (setter) {
    case Theme: engine.setThemeClass(value); break;
    case Hue: engine.setDeltaHue(value); break;
    case Brightness: engine.setDeltaBrightness(value); break;
    }
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase once before them and
// cleanupTestCase once after.
class TstThemeEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void outOfRangeThemeIsIgnored_data();
    void outOfRangeThemeIsIgnored();
    void themesAreDistinct_data();
    void themesAreDistinct();
    void themeIsComplete_data();
    void themeIsComplete();
    void shifted_data();
    void shifted();
    void textStaysReadable_data();
    void textStaysReadable();
    void attachedApplicationFollowsChanges();
    void attachedOnFirstUse();
    void attachedFirstByAPlainWindow();
    void changedOnlyOnRealChange_data();
    void changedOnlyOnRealChange();
    void writesNoFiles();
    void arrowsAreDrawn_data();
    void arrowsAreDrawn();
    void menuItemsShowTheirState_data();
    void menuItemsShowTheirState();

private:
    // Deletes its folder and what is in it when the test object is destroyed.
    QTemporaryDir m_scratch;
    // Null when the variable was not set at the start, which is different from set but empty.
    QByteArray m_oldTmpDir;
};

// Every case runs with the temporary folder pointed at an empty folder of its own, so a file the
// engine leaves there at any point is seen.
void TstThemeEngine::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    QVERIFY(QDir(m_scratch.path()).mkdir(QStringLiteral("tmp")));
    m_oldTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_scratch.filePath(QStringLiteral("tmp")).toLocal8Bit());
    // Proves that Qt took up the new variable. If it did not, writesNoFiles would look into a
    // folder that is not the empty one made here.
    QCOMPARE(QDir::tempPath(), m_scratch.filePath(QStringLiteral("tmp")));
}

void TstThemeEngine::cleanupTestCase()
{
    // A variable that was absent has to be removed again; writing back a null array would leave it
    // set to an empty value.
    if (m_oldTmpDir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_oldTmpDir);
}

void TstThemeEngine::outOfRangeThemeIsIgnored_data()
{
    // The rows include both neighbours of the valid range: -1 lies just below theme 0, and 5 just
    // above 4, which changedOnlyOnRealChange_data uses as a valid theme.
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("5") << 5;
    QTest::newRow("255") << 255;
}

void TstThemeEngine::outOfRangeThemeIsIgnored()
{
    QFETCH(int, index);
    ThemeEngine engine;
    engine.setThemeClass(ThemeEngine::XP);
    const QString sheet = engine.styleSheet();
    // Created after the theme is set, so it counts only what the out-of-range call emits.
    QSignalSpy spy(&engine, &ThemeEngine::changed);
    engine.setThemeClass(index);
    QCOMPARE(engine.themeClass(), int(ThemeEngine::XP));
    QCOMPARE(engine.styleSheet(), sheet);
    QCOMPARE(spy.count(), 0);
    QVERIFY(ThemeEngine::themeName(index).isEmpty());
}

void TstThemeEngine::themesAreDistinct_data()
{
    QTest::addColumn<int>("role");
    QTest::newRow("window") << int(QPalette::Window);
    QTest::newRow("button") << int(QPalette::Button);
    QTest::newRow("highlight") << int(QPalette::Highlight);
}

void TstThemeEngine::themesAreDistinct()
{
    QFETCH(int, role);
    ThemeEngine engine;
    // Each theme is compared with all the earlier ones before it is added, so every pair is
    // covered by the end of the loop.
    QList<QRgb> seen;
    QStringList sheets, names;
    for (int i = 0; i < ThemeEngine::ThemeCount; ++i) {
        engine.setThemeClass(i);
        // rgb() drops alpha, so two themes that differ only in transparency would count as equal.
        const QRgb rgb = engine.palette().color(QPalette::Active, QPalette::ColorRole(role)).rgb();
        QVERIFY2(!seen.contains(rgb), qPrintable(ThemeEngine::themeName(i)));
        seen << rgb;
        QVERIFY(!sheets.contains(engine.styleSheet()));
        sheets << engine.styleSheet();
        QVERIFY(!ThemeEngine::themeName(i).isEmpty() && !names.contains(ThemeEngine::themeName(i)));
        names << ThemeEngine::themeName(i);
    }
}

void TstThemeEngine::themeIsComplete_data()
{
    QTest::addColumn<int>("theme");
    for (int i = 0; i < ThemeEngine::ThemeCount; ++i)
        QTest::newRow(qPrintable(ThemeEngine::themeName(i))) << i;
}

// Every role has an opaque colour and the style sheet has every placeholder filled in.
void TstThemeEngine::themeIsComplete()
{
    QFETCH(int, theme);
    ThemeEngine engine;
    engine.setThemeClass(theme);
    // With the hue moved, a fixed colour left in the sheet would normally no longer match a theme
    // colour and is caught below. Unshifted, it could pass by coincidence.
    engine.setDeltaHue(37);
    for (const QString &role : ThemeEngine::roleNames())
        QVERIFY2(engine.color(role).isValid() && engine.color(role).alpha() == 255,
                 qPrintable(role));
    // An unknown role gives an invalid colour and not some default, which also gives the isValid()
    // check above its meaning.
    QVERIFY(!engine.color(QStringLiteral("noSuchRole")).isValid());
    const QString sheet = engine.styleSheet();
    QVERIFY2(!sheet.contains(QLatin1Char('@')), qPrintable(sheet));
    // A cheap check for a rule left open or closed twice; it compares the counts, not the nesting.
    QCOMPARE(sheet.count(QLatin1Char('{')), sheet.count(QLatin1Char('}')));

    // Every colour written into the sheet is one of the shifted theme colours, so nothing stays
    // behind when the hue or brightness moves.
    QSet<QString> themeColours;
    for (const QString &role : ThemeEngine::roleNames())
        themeColours << engine.color(role).name();
    // Matches exactly six digits: the word boundary rejects a longer run such as eight digits.
    // QColor::name() writes lower case and the lookup is case-sensitive, so the sheet must use
    // lower case too.
    static const QRegularExpression hex(QStringLiteral("#[0-9a-fA-F]{6}\\b"));
    for (auto it = hex.globalMatch(sheet); it.hasNext();) {
        const QString found = it.next().captured(0);
        QVERIFY2(themeColours.contains(found), qPrintable(found));
    }
    // The pictures the sheet names draw, in a colour of the theme.
    static const QRegularExpression url(QStringLiteral("url\\(\"([^\"]+)\"\\)"));
    // Counted so that a sheet without pictures fails at the end and does not pass because the loop
    // never ran.
    int pictures = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext(); ++pictures) {
        const QString path = it.next().captured(1);
        // A path that loads nothing gives an image of zero size. The loops below are then skipped,
        // drawn stays false and the check fails.
        const QImage image = QIcon(path).pixmap(QSize(7, 4)).toImage();
        bool drawn = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // One fully opaque pixel in a theme colour is enough. Softened edge pixels are
                // partly transparent and are passed over.
                drawn = drawn || (p.alpha() == 255 && themeColours.contains(p.name()));
            }
        }
        QVERIFY2(drawn, qPrintable(path));
    }
    QVERIFY(pictures > 0);
}

void TstThemeEngine::shifted_data()
{
    QTest::addColumn<QColor>("in");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("bright");
    QTest::addColumn<QColor>("out");
    // The expected values follow from two scales. Hue runs from -100 to 100 for half a turn either
    // way, so +50 turns red by 90 degrees to (128, 255, 0). Brightness moves lightness by that
    // percentage of the way to white, or to black when negative.
    const QColor red(255, 0, 0), odd(0x3C, 0x7A, 0xB1, 200), grey(0x80, 0x80, 0x80);
    QTest::newRow("identity colour") << odd << 0 << 0 << odd;
    QTest::newRow("identity grey") << grey << 0 << 0 << grey;
    QTest::newRow("red +100 hue is cyan") << red << 100 << 0 << QColor(0, 255, 255);
    // Half a turn back ends at the same hue as half a turn forward, so a negative result has to
    // wrap round the circle.
    QTest::newRow("red -100 hue is cyan") << red << -100 << 0 << QColor(0, 255, 255);
    QTest::newRow("red +50 hue is chartreuse") << red << 50 << 0 << QColor(128, 255, 0);
    QTest::newRow("green +100 hue is magenta")
        << QColor(0, 255, 0) << 100 << 0 << QColor(255, 0, 255);
    QTest::newRow("brightness +100 is white") << odd << 0 << 100 << QColor(255, 255, 255, 200);
    QTest::newRow("brightness -100 is black") << odd << 0 << -100 << QColor(0, 0, 0, 200);
    QTest::newRow("black +50 is mid grey") << QColor(0, 0, 0) << 0 << 50 << QColor(128, 128, 128);
    QTest::newRow("white -50 is mid grey")
        << QColor(255, 255, 255) << 0 << -50 << QColor(128, 128, 128);
    QTest::newRow("red -50 halves lightness") << red << 0 << -50 << QColor(128, 0, 0);
    QTest::newRow("grey keeps no hue") << grey << 70 << 0 << grey;
    // 20 percent of the way from 128 to 255 is about 25, which gives 153. Adding a flat 20 percent
    // of the full range would give 179.
    QTest::newRow("grey lightened stays grey") << grey << 70 << 20 << QColor(153, 153, 153);
    QTest::newRow("alpha kept") << QColor(255, 0, 0, 90) << 100 << 0 << QColor(0, 255, 255, 90);
    // Without clamping, 150 would mean 270 degrees and turn red into (128, 0, 255), so this row
    // tells the two apart.
    QTest::newRow("hue +150 acts as +100") << red << 150 << 0 << QColor(0, 255, 255);
    QTest::newRow("brightness +150 acts as +100") << red << 0 << 150 << QColor(255, 255, 255);
    QTest::newRow("brightness -150 acts as -100") << red << 0 << -150 << QColor(0, 0, 0);
}

void TstThemeEngine::shifted()
{
    QFETCH(QColor, in);
    QFETCH(int, hue);
    QFETCH(int, bright);
    QFETCH(QColor, out);
    const QColor got = ThemeEngine::shifted(in, hue, bright);
    QVERIFY2(near(got, out),
             qPrintable(got.name(QColor::HexArgb) + " != " + out.name(QColor::HexArgb)));
    // Stricter than near(), which would let one channel of a grey drift by a step and take on a
    // trace of colour. Black and white have zero saturation too, so they are held to this as well.
    if (in.hslSaturation() == 0)
        QCOMPARE(got.toHsl().hslSaturation(), 0);
}

void TstThemeEngine::textStaysReadable_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("bright");
    // Pairs of hue and brightness: no shift, both brightness extremes, a full hue shift, and two
    // mixtures.
    const QList<QPair<int, int>> shifts = {{0, 0},   {0, 100},  {0, -100},
                                           {100, 0}, {-45, 60}, {70, -70}};
    for (int i = 0; i < ThemeEngine::ThemeCount; ++i)
        for (const auto &[hue, bright] : shifts)
            QTest::addRow("%s %d/%d", qPrintable(ThemeEngine::themeName(i)), hue, bright)
                << i << hue << bright;
}

// However far the colours are shifted, text keeps a readable contrast to what it is drawn on.
void TstThemeEngine::textStaysReadable()
{
    QFETCH(int, theme);
    QFETCH(int, hue);
    QFETCH(int, bright);
    ThemeEngine engine;
    engine.setThemeClass(theme);
    engine.setDeltaHue(hue);
    engine.setDeltaBrightness(bright);
    const QPalette p = engine.palette();
    // Each pair is a text colour and the background it is drawn on. The palette pairs use the
    // active colour group, as no other group is named.
    const QList<QPair<QColor, QColor>> pairs = {
        {p.color(QPalette::WindowText), p.color(QPalette::Window)},
        {p.color(QPalette::Text), p.color(QPalette::Base)},
        {p.color(QPalette::ButtonText), p.color(QPalette::Button)},
        {p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)},
        {p.color(QPalette::ToolTipText), p.color(QPalette::ToolTipBase)},
        {engine.color("menuText"), engine.color("menu")},
        {engine.color("menuHighlightText"), engine.color("menuHighlight")},
        {engine.color("defaultText"), engine.color("defaultBottom")},
        {engine.color("toolCheckedText"), engine.color("toolChecked")},
    };
    // As a measure of the limit, mid grey (128, 128, 128) on white reaches only about 3.95 and
    // would fail.
    for (const auto &[fg, bg] : pairs)
        QVERIFY2(contrast(fg, bg) >= 4.4, qPrintable(fg.name() + " on " + bg.name()));
    // Disabled text has a lower limit of its own, since it is meant to look faint but must still
    // be legible.
    const double dim = contrast(p.color(QPalette::Disabled, QPalette::WindowText),
                                p.color(QPalette::Disabled, QPalette::Window));
    QVERIFY2(dim >= 2.2, qPrintable(QString::number(dim)));
    if (hue == 0 && bright == 0) // disabled text must still look disabled
        QVERIFY(dim < contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)));
}

void TstThemeEngine::attachedApplicationFollowsChanges()
{
    ThemeEngine engine;
    engine.setThemeClass(ThemeEngine::Luna);
    // Starts from a different style, so that finding fusion under the theme style at the end
    // proves that attaching put it there.
    qApp->setStyle(QStringLiteral("Windows"));
    engine.attach(qApp);
    QCOMPARE(qApp->styleSheet(), engine.styleSheet());

    QWidget window;
    // A child with no palette of its own, so it shows whether the colours also reach widgets
    // inside a window.
    auto *label = new QLabel(QStringLiteral("Every day"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor before = window.palette().color(QPalette::Window);
    QCOMPARE(before, engine.palette().color(QPalette::Window));

    // Changed while the window is open: the new colours must arrive without showing it again or
    // making a new one.
    engine.setDeltaHue(60);
    const QColor after = engine.palette().color(QPalette::Window);
    QVERIFY(after != before);
    QCOMPARE(qApp->palette().color(QPalette::Window), after);
    QCOMPARE(window.palette().color(QPalette::Window), after);
    QCOMPARE(label->palette().color(QPalette::WindowText),
             engine.palette().color(QPalette::WindowText));
    QCOMPARE(qApp->styleSheet(), engine.styleSheet());

    engine.setThemeClass(ThemeEngine::Flat);
    QCOMPARE(label->palette().color(QPalette::Highlight),
             engine.palette().color(QPalette::Highlight));
    QCOMPARE(qApp->styleSheet(), engine.styleSheet());
    // Detached before the sheet is cleared, so the engine has no further part in the change. The
    // style it installed stays on the application, as the checks below rely on.
    engine.attach(nullptr);
    qApp->setStyleSheet(QString()); // uncovers the style under the style sheet
    auto *style = qobject_cast<ThemeStyle *>(qApp->style());
    QVERIFY(style);
    // Compared in lower case, so the check does not depend on how the style spells its name.
    QCOMPARE(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
}

void TstThemeEngine::attachedOnFirstUse()
{
    // Widgets the exemption excuses are polished and shown without the theme; the first other
    // widget takes it as it is polished, before it is sized or painted. A menu excused while it
    // is polished takes it as it shows.
    qApp->setStyleSheet(QString());
    ThemeEngine engine;
    engine.setThemeClass(ThemeEngine::Flat);
    // Returning true excuses the widget at that moment. The clock is excused at every moment, the
    // menu only while it is polished, so showing the menu must bring the theme in.
    engine.attachOnFirstUse(qApp, [](const QWidget *widget, QEvent::Type moment) {
        return widget->objectName() == QLatin1String("clock") ||
               (widget->objectName() == QLatin1String("menu") && moment == QEvent::Polish);
    });
    QWidget clock;
    clock.setObjectName(QStringLiteral("clock"));
    clock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock));
    QMenu menu;
    menu.setObjectName(QStringLiteral("menu"));
    menu.addAction(QStringLiteral("Every day"));
    // Sends the polish event now, without showing the menu, so the two moments can be checked
    // apart.
    menu.ensurePolished();
    // The clock has been polished and shown and the menu polished, and neither may have brought in
    // the theme.
    QVERIFY(qApp->styleSheet().isEmpty());

    menu.popup(QPoint(10, 10));
    QCOMPARE(qApp->styleSheet(), engine.styleSheet());
    // Looked up by name because this style class is private to Qt and cannot be used in a cast.
    QVERIFY(menu.style()->inherits("QStyleSheetStyle")); // shown under the style sheet
    menu.close();

    // A window polished after that is themed as before; and the engine follows changes.
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Every day"), &window);
    window.ensurePolished();
    QCOMPARE(label->palette().color(QPalette::WindowText),
             engine.palette().color(QPalette::WindowText));
    engine.setThemeClass(ThemeEngine::Luna);
    QCOMPARE(qApp->styleSheet(), engine.styleSheet());
    engine.attach(nullptr);
    qApp->setStyleSheet(QString());
}

void TstThemeEngine::attachedFirstByAPlainWindow()
{
    // Nothing excused: the first window polished brings the theme, with the look it is then
    // sized and painted with.
    qApp->setStyleSheet(QString());
    ThemeEngine engine;
    // An empty function stands for no exemptions.
    engine.attachOnFirstUse(qApp, {});
    // Asking for the theme on first use must not apply it yet; that waits for a widget to be
    // polished.
    QVERIFY(qApp->styleSheet().isEmpty());
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Every day"), &window);
    // The window is never shown, so polishing alone must be enough, also for the label inside it.
    window.ensurePolished();
    QCOMPARE(qApp->styleSheet(), engine.styleSheet());
    QCOMPARE(label->palette().color(QPalette::WindowText),
             engine.palette().color(QPalette::WindowText));
    engine.attach(nullptr);
    qApp->setStyleSheet(QString());
}

void TstThemeEngine::changedOnlyOnRealChange_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("emissions");
    // The last column counts signals over both calls: 1 when the second call changes nothing, 2
    // when both do, 0 when the engine already had the value.
    QTest::newRow("theme twice") << int(Theme) << 2 << 2 << 1;
    QTest::newRow("theme then another") << int(Theme) << 2 << 4 << 2;
    QTest::newRow("theme then out of range") << int(Theme) << 3 << 7 << 1;
    // A new engine starts at theme 0, so choosing 0 is no change. The same holds for a hue of 0
    // below.
    QTest::newRow("current theme") << int(Theme) << 0 << 0 << 0;
    QTest::newRow("hue twice") << int(Hue) << 30 << 30 << 1;
    QTest::newRow("hue then another") << int(Hue) << 30 << -30 << 2;
    // 140 is clamped to 100, the value already held, so the comparison has to come after the
    // clamping.
    QTest::newRow("hue clamped to the same") << int(Hue) << 100 << 140 << 1;
    QTest::newRow("hue zero") << int(Hue) << 0 << 0 << 0;
    QTest::newRow("brightness twice") << int(Brightness) << -20 << -20 << 1;
    QTest::newRow("brightness clamped to the same") << int(Brightness) << -150 << -100 << 1;
}

// A repeated value neither signals nor re-applies: a palette put on the application after the
// first change survives the second call.
void TstThemeEngine::changedOnlyOnRealChange()
{
    QFETCH(int, setter);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, emissions);
    ThemeEngine engine;
    engine.attach(qApp);
    // Created after attaching, so only the two setter calls are counted.
    QSignalSpy spy(&engine, &ThemeEngine::changed);
    set(engine, Setter(setter), first);
    // A window colour no theme is expected to have. If the engine applies its palette again, this
    // colour is overwritten.
    QPalette marker = qApp->palette();
    marker.setColor(QPalette::Window, QColor(1, 2, 3));
    qApp->setPalette(marker);
    set(engine, Setter(setter), second);
    QCOMPARE(spy.count(), emissions);
    const bool reapplied = qApp->palette().color(QPalette::Window) != QColor(1, 2, 3);
    // Two signals mean that the second call was a real change, so only then may the marker be
    // gone. For "theme twice" the count is 1 and the marker must remain.
    QCOMPARE(reapplied, emissions == 2);
    engine.attach(nullptr);
}

// Applying every theme and shift to open windows creates nothing in the temporary folder: the
// arrows of combo boxes and spin boxes are drawn without picture files.
void TstThemeEngine::writesNoFiles()
{
    ThemeEngine engine;
    engine.attach(qApp);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    // The combo box and the spin box get the window as parent through the layout, and are deleted
    // with it.
    auto *combo = new QComboBox;
    combo->addItem(QStringLiteral("Every day"));
    layout->addWidget(combo);
    layout->addWidget(new QSpinBox);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int theme = 0; theme < ThemeEngine::ThemeCount; ++theme) {
        engine.setThemeClass(theme);
        // The same number serves as hue and brightness shift, so each theme is drawn in three
        // states.
        for (const int shift : {0, 45, -70}) {
            engine.setDeltaHue(shift);
            engine.setDeltaBrightness(shift);
            // Grabbing paints the window at once, so a file made only while an arrow is being
            // drawn would be there by the time the folder is read.
            QVERIFY(!window.grab().isNull());
        }
    }
    engine.attach(nullptr);
    const QDir tmp(QDir::tempPath());
    QCOMPARE(tmp.path(), m_scratch.filePath(QStringLiteral("tmp")));
    // Hidden and system entries are listed too, so a file cannot go unseen because of its name or
    // kind. The folder was empty at the start, so files from earlier cases would show up as well.
    QCOMPARE(tmp.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
}

void TstThemeEngine::arrowsAreDrawn_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("hue");
    QTest::addColumn<bool>("enabled");
    for (int i = 0; i < ThemeEngine::ThemeCount; ++i) {
        const QString name = ThemeEngine::themeName(i);
        QTest::addRow("%s", qPrintable(name)) << i << 0 << true;
        QTest::addRow("%s disabled", qPrintable(name)) << i << 0 << false;
        QTest::addRow("%s hue 60", qPrintable(name)) << i << 60 << true;
    }
}

// The combo box's drop-down arrow and both spin box arrows are drawn in the theme's button text
// colour (dimmed on a disabled control), following a hue shift.
void TstThemeEngine::arrowsAreDrawn()
{
    QFETCH(int, theme);
    QFETCH(int, hue);
    QFETCH(bool, enabled);
    ThemeEngine engine;
    engine.setThemeClass(theme);
    engine.setDeltaHue(hue);
    engine.attach(qApp);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *combo = new QComboBox;
    combo->addItem(QStringLiteral("Every day"));
    auto *spin = new QSpinBox;
    spin->setValue(50); // neither end, so both arrows are live
    layout->addWidget(combo);
    layout->addWidget(spin);
    // Disabling the window disables the controls in it, so no separate call is needed for each.
    window.setEnabled(enabled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read from the engine after the hue shift, so it is already the shifted colour.
    const QColor arrow =
        engine.color(enabled ? QStringLiteral("buttonText") : QStringLiteral("disabledText"));

    // The widget's own initStyleOption() is protected, so the option is filled by hand. initFrom()
    // copies size, state and palette, which the style needs to place the arrow.
    QStyleOptionComboBox comboOption;
    comboOption.initFrom(combo);
    comboOption.subControls = QStyle::SC_All;
    const QRect dropDown = combo->style()->subControlRect(QStyle::CC_ComboBox, &comboOption,
                                                          QStyle::SC_ComboBoxArrow, combo);
    QVERIFY(pixelsNear(combo->grab().toImage(), dropDown, arrow) >= 5);

    QStyleOptionSpinBox spinOption;
    spinOption.initFrom(spin);
    spinOption.subControls = QStyle::SC_All;
    const QImage spinImage = spin->grab().toImage();
    // Each button is checked in its own area, so one arrow cannot make up for a missing other.
    for (const QStyle::SubControl button : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        const QRect area =
            spin->style()->subControlRect(QStyle::CC_SpinBox, &spinOption, button, spin);
        QVERIFY2(pixelsNear(spinImage, area, arrow) >= 5, qPrintable(QString::number(button)));
    }
    engine.attach(nullptr);
}

void TstThemeEngine::menuItemsShowTheirState_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<bool>("exclusive");   // one of a group, or an item of its own
    QTest::addColumn<bool>("picture");     // the item has a picture, as the program's have
    QTest::addColumn<bool>("highlighted"); // under the mouse
    for (int i = 0; i < ThemeEngine::ThemeCount; ++i) {
        // Kept in a variable because data() points into it and must stay valid while the rows are
        // named.
        const QByteArray name = ThemeEngine::themeName(i).toLatin1();
        QTest::addRow("%s check", name.data()) << i << false << false << false;
        QTest::addRow("%s check with picture", name.data()) << i << false << true << false;
        QTest::addRow("%s radio with picture", name.data()) << i << true << true << false;
        QTest::addRow("%s check with picture, highlighted", name.data())
            << i << false << true << true;
        QTest::addRow("%s radio with picture, highlighted", name.data())
            << i << true << true << true;
    }
}

// A checkable menu item looks different ticked and not: drawn both ways, its row differs in a
// mark of its own, with a strong contrast, beside its picture (a frame round the picture is not
// such a mark: it was all that told a ticked "Autorun on startup" from an unticked one).
void TstThemeEngine::menuItemsShowTheirState()
{
    QFETCH(int, theme);
    QFETCH(bool, exclusive);
    QFETCH(bool, picture);
    QFETCH(bool, highlighted);
    ThemeEngine engine;
    engine.setThemeClass(theme);
    engine.attach(qApp);

    // A picture of one colour that no theme uses, so that its place is found in the drawing.
    const QColor pictureColour(255, 0, 255);
    QPixmap square(16, 16);
    square.fill(pictureColour);
    const QIcon icon = picture ? QIcon(square) : QIcon();
    QMenu menu;
    menu.addAction(icon, QStringLiteral("Themes"));
    QAction *item = menu.addAction(icon, QStringLiteral("Autorun on startup"));
    // Gives the exclusive group a second member, so that one item can be unticked by ticking the
    // other.
    QAction *other = menu.addAction(icon, QStringLiteral("Countdown"));
    QActionGroup group(&menu);
    for (QAction *action : {item, other}) {
        action->setCheckable(true);
        if (exclusive)
            group.addAction(action);
    }
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Set before both drawings, so the highlight is the same in each and cannot pass for a
    // difference between ticked and unticked.
    if (highlighted)
        menu.setActiveAction(item);

    // Draws the menu with the item ticked or not. In an exclusive group the item loses its tick
    // because the other one gains it; only the item's own row is compared later, so the other's
    // new mark does not count.
    auto drawn = [&](bool on) {
        if (on)
            item->setChecked(true);
        else if (exclusive)
            other->setChecked(true);
        else
            item->setChecked(false);
        return menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage ticked = drawn(true);
    const QImage unticked = drawn(false);
    QCOMPARE(ticked.size(), unticked.size());
    const QRect row = menu.actionGeometry(item);
    QVERIFY(!row.isEmpty());

    // Grows to the smallest rectangle holding every pixel of exactly the picture's colour. It
    // stays null when there is none.
    QRect pictureArea;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            if (ticked.pixelColor(x, y) == pictureColour)
                pictureArea |= QRect(x, y, 1, 1);
    // Guards the search itself: a picture must be found if the item has one, and nothing
    // otherwise.
    QCOMPARE(!pictureArea.isEmpty(), picture);
    // The margin leaves out a frame drawn round the picture. Without a picture the null rectangle
    // becomes -3 to 2 both ways, which is above this row, as another item comes first in the menu.
    pictureArea.adjust(-3, -3, 3, 3);

    int marked = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            if (pictureArea.contains(x, y))
                continue;
            const QColor a = ticked.pixelColor(x, y), b = unticked.pixelColor(x, y);
            // The largest change on a single channel. Black against a grey of 128 gives 128 and
            // counts; 200 against 128 gives 72 and does not.
            const int difference =
                std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                          std::abs(a.blue() - b.blue())});
            if (difference >= 96)
                ++marked;
        }
    }
    // Asks for several pixels, so a stray dot does not pass for a mark.
    QVERIFY2(marked >= 10,
             qPrintable(QStringLiteral("%1 pixels tell the states apart").arg(marked)));
    menu.close();
    engine.attach(nullptr);
}

// Supplies main() with a QApplication, which the widgets and qApp need. The moc file is included
// below because the class with Q_OBJECT is declared in a source file.
QTEST_MAIN(TstThemeEngine)
#include "tst_theme_engine.moc"
