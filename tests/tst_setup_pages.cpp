/*
 * Drives the clock page and the tools page of the setup window with simulated clicks and keys, and
 * checks what they enable, show, store, play and report. A helper struct loads both pages from one
 * settings record, finds their controls by object name and reads the result back as one merged
 * record. The tests share no state: each run, and each row of a data table, builds its own pair of
 * pages. Change signals are counted from before the load and the count is not reset, so an
 * expected count also covers what loading itself reports.
 */
#include "fakes/core_fakes.h"
#include "fixtures/picture_compare.h"
#include "setup/clock_page.h"
#include "setup/tools_page.h"
#include "ui/pictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

// Lets a whole Config be a column of a data table: addColumn and QFETCH pass values through the
// meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Config)

namespace {

// Both pages side by side, loaded from one settings record, with the sound they play recorded
// and every change they report counted.
struct Pages {
    // The members, the signal spies included, are complete before this body runs, so a changed
    // signal sent by either load() below would be counted.
    explicit Pages(const Config &config)
    {
        // Both pages play into the same recorder, so a test sees every sound requested, whichever
        // page asked for it.
        clock->setSoundPlayer(sound);
        tools->setSoundPlayer(sound);
        tools->move(clock->width(), 0);
        host.resize(clock->width() + tools->width(), clock->height());
        // Showing the host shows the pages too, since they were created as its children before
        // this call. The tests that call setFocus() need visible widgets.
        host.show();
        clock->load(config);
        tools->load(config);
    }

    // Searches both pages at any depth, and T may be a base class such as QWidget. A missing name
    // or a wrong type ends the program through qFatal, so callers use the result without a null
    // check.
    template <class T> T *control(const QString &name)
    {
        T *child = host.findChild<T *>(name);
        if (!child)
            qFatal("no control %s", qPrintable(name));
        return child;
    }

    // As the user does it: a mouse click on the box or the button (nothing on a disabled one).
    void click(const QString &name)
    {
        auto *button = control<QAbstractButton>(name);
        // A check box or radio button reacts only on its indicator and caption, and the centre of
        // a wide one can lie beyond a short caption. So the click goes 8 pixels from the left edge
        // at half height, for example (8, 12) on a box 24 pixels high.
        const bool box = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        const QPoint at = box ? QPoint(8, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    Config stored() const
    {
        // Starts from a default Config, not from the one loaded, so a field that neither page
        // writes comes back as its default and shows up in a comparison.
        Config config;
        clock->store(config);
        tools->store(config);
        return config;
    }

    int changes() const { return int(clockChanges.size() + toolsChanges.size()); }

    // The order of these members matters: the pages need host as their parent, and the spies need
    // the pages to connect to. Host owns both pages and deletes them with itself.
    QWidget host;
    ClockPage *clock = new ClockPage(&host);
    ToolsPage *tools = new ToolsPage(&host);
    RecordingSound sound;
    QSignalSpy clockChanges{clock, &ClockPage::changed};
    QSignalSpy toolsChanges{tools, &ToolsPage::changed};
};

// The starting point for tests that need usable controls: every alarm on, and both periods at 5 so
// that a step has room in either direction.
Config alarmsOn()
{
    Config config;
    config.HourAlarm = 1;
    config.StopwatchAlarm = 1;
    config.CountdownAlarm = 1;
    config.StopwatchAlarmMins = 5;
    config.CountdownAlarmMins = 5;
    return config;
}

Config countdownFrom(int hours, int minutes, int seconds)
{
    Config config = alarmsOn();
    // The start time is kept as one number of seconds: 3, 4, 5 gives 10800 + 240 + 5 = 11045.
    config.CountdownStart = hours * 3600 + minutes * 60 + seconds;
    return config;
}

// Converted to QImage because its == compares the pixels, which QPixmap does not offer.
QImage shown(QLabel *preview)
{
    return preview->pixmap().toImage();
}

const QStringList stopwatchPreferences = {"stopwatchEveryLabel", "stopwatchMinutesSpin",
                                          "stopwatchMinutesUnit", "stopwatchSoundCombo",
                                          "stopwatchPlayButton"};
// The minutes box of the countdown is left out on purpose: it needs the alarm on and also the
// "every few minutes" choice, so the tests list it separately.
const QStringList countdownPreferences = {"countdownEveryRadio", "countdownMinutesUnit",
                                          "countdownZeroRadio", "countdownSoundCombo",
                                          "countdownPlayButton"};
const QStringList hourlySound = {"hourSoundCombo", "hourPlayButton"};

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data.
class TestSetupPages : public QObject
{
    Q_OBJECT

private slots:
    void loadIsSilent();
    void enabledRules_data();
    void enabledRules();
    void loadDefault_data();
    void loadDefault();
    void spinSteps_data();
    void spinSteps();
    void previews_data();
    void previews();
    void play_data();
    void play();
    void accessibleNames();
};

void TestSetupPages::loadIsSilent()
{
    // Values away from the defaults make the load really move the controls, which is when an
    // unwanted signal would appear. The time is split over three spin boxes and has to come back
    // as the same 11045.
    Config config = countdownFrom(3, 4, 5);
    config.PointerSkin = 5;
    config.CountdownZeroOnly = 1;
    Pages pages(config);
    QCOMPARE(pages.changes(), 0);
    QCOMPARE(configToBytes(pages.stored()), configToBytes(config));
}

void TestSetupPages::enabledRules_data()
{
    QTest::addColumn<bool>("alarms"); // the alarms as loaded
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("disabled"); // of the controls the rules govern

    const QStringList none;
    const QStringList countdownMinutes = {"countdownMinutesSpin"};
    QTest::newRow("alarms on") << true << none << none;
    // False loads a plain Config, in which the three alarms are off, so all 13 governed controls
    // are expected to be disabled.
    QTest::newRow("alarms off") << false << none
                                << hourlySound + stopwatchPreferences + countdownPreferences +
                                       countdownMinutes;
    QTest::newRow("hourly alarm unticked") << true << QStringList{"hourAlarmCheck"} << hourlySound;
    QTest::newRow("hourly alarm ticked again")
        << true << QStringList{"hourAlarmCheck", "hourAlarmCheck"} << none;
    QTest::newRow("stopwatch alarm unticked")
        << true << QStringList{"stopwatchAlarmCheck"} << stopwatchPreferences;
    QTest::newRow("stopwatch alarm ticked again")
        << true << QStringList{"stopwatchAlarmCheck", "stopwatchAlarmCheck"} << none;
    QTest::newRow("only at zero") << true << QStringList{"countdownZeroRadio"} << countdownMinutes;
    QTest::newRow("back to every few minutes")
        << true << QStringList{"countdownZeroRadio", "countdownEveryRadio"} << none;
    QTest::newRow("countdown alarm unticked")
        << true << QStringList{"countdownAlarmCheck"} << countdownPreferences + countdownMinutes;
    // The second click meets a disabled radio button and does nothing, so the expected state is
    // that after the first click.
    QTest::newRow("unticked, radios out of reach")
        << true << QStringList{"countdownAlarmCheck", "countdownZeroRadio"}
        << countdownPreferences + countdownMinutes;
    // Switching the alarm off and on must not lose the "only at zero" choice, which is why the
    // minutes box stays disabled at the end.
    QTest::newRow("at zero, unticked and ticked again")
        << true << QStringList{"countdownZeroRadio", "countdownAlarmCheck", "countdownAlarmCheck"}
        << countdownMinutes;
    QTest::newRow("loaded off, countdown ticked")
        << false << QStringList{"countdownAlarmCheck"} << hourlySound + stopwatchPreferences;
    // The two default buttons switch all three alarms on and select "only at zero", which leaves
    // just the minutes box disabled.
    QTest::newRow("both defaults")
        << false << QStringList{"clockDefaultButton", "toolsDefaultButton"} << countdownMinutes;
}

void TestSetupPages::enabledRules()
{
    QFETCH(bool, alarms);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, disabled);

    Pages pages(alarms ? alarmsOn() : Config());
    for (const QString &name : clicks)
        pages.click(name);
    // Checks the controls in both directions: a name in the row must be disabled, and a governed
    // control not in the row must be enabled.
    for (const QStringList &group : {hourlySound, stopwatchPreferences, countdownPreferences,
                                     QStringList{"countdownMinutesSpin"}}) {
        for (const QString &name : group)
            QVERIFY2(pages.control<QWidget>(name)->isEnabled() == !disabled.contains(name),
                     qPrintable(name));
    }
    // The groups themselves stay readable; their controls carry the state.
    QVERIFY(pages.control<QGroupBox>("stopwatchGroup")->isEnabled());
    QVERIFY(pages.control<QGroupBox>("countdownGroup")->isEnabled());
}

void TestSetupPages::loadDefault_data()
{
    QTest::addColumn<Config>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Config>("after");
    QTest::addColumn<QStringList>("startText");

    Config digitalCyan;
    digitalCyan.DigitalSkin = 1; // "cyan"
    digitalCyan.PointerSkin = 4;
    digitalCyan.HourSound = 9;
    digitalCyan.Hour24 = 1;
    // The expected record is a copy of the loaded one with only the affected fields overwritten,
    // so the skins and the sound set above (1, 4 and 9) must survive the click.
    Config clockDefaults = digitalCyan;
    clockDefaults.PointerStyle = 1;
    clockDefaults.HourAlarm = 1;
    clockDefaults.ShowDate = 1;
    clockDefaults.ShowSecond = 1;
    clockDefaults.Hour24 = 0;
    // The two periods belong to the tools page, but the stored record merges both pages. Their
    // spin boxes stop at 1, so 1 is expected here although the loaded record sets no period.
    clockDefaults.StopwatchAlarmMins = 1;
    clockDefaults.CountdownAlarmMins = 1;
    QTest::newRow("clock: digital with cyan")
        << digitalCyan << "clockDefaultButton" << clockDefaults << QStringList{"00", "00", "00"};
    QTest::newRow("clock: defaults already")
        << clockDefaults << "clockDefaultButton" << clockDefaults << QStringList{"00", "00", "00"};

    Config tools;
    tools.StopwatchSkin = 2;
    tools.StopwatchSound = 4;
    tools.StopwatchAlarmMins = 7;
    tools.CountdownSkin = 3;
    tools.CountdownSound = 5;
    tools.CountdownAlarmMins = 9;
    // 18000 + 1800 + 15 = 19815 seconds, shown as 05, 30, 15 until the button sets 120 seconds,
    // shown as 00, 02, 00.
    tools.CountdownStart = 5 * 3600 + 30 * 60 + 15;
    Config toolDefaults = tools;
    toolDefaults.Stopwatch2dp = 1;
    toolDefaults.StopwatchAlarmMins = 1;
    toolDefaults.StopwatchAlarm = 1;
    toolDefaults.CountdownStart = 120;
    toolDefaults.CountdownAlarmMins = 1;
    toolDefaults.CountdownZeroOnly = 1;
    toolDefaults.CountdownAlarm = 1;
    QTest::newRow("tools: from 05:30:15")
        << tools << "toolsDefaultButton" << toolDefaults << QStringList{"00", "02", "00"};
    QTest::newRow("tools: defaults already")
        << toolDefaults << "toolsDefaultButton" << toolDefaults << QStringList{"00", "02", "00"};
}

// The lists keep their selection and the previews their picture; the button always counts as a
// change.
void TestSetupPages::loadDefault()
{
    QFETCH(Config, before);
    QFETCH(QString, button);
    QFETCH(Config, after);
    QFETCH(QStringList, startText);

    Pages pages(before);
    const QStringList previews = {"pointerPreview", "digitalPreview", "stopwatchPreview",
                                  "countdownPreview"};
    // Taken before the click, to be compared with the same previews afterwards.
    QList<QImage> pictures;
    for (const QString &name : previews)
        pictures << shown(pages.control<QLabel>(name));

    pages.click(button);
    // Exactly one: the button sets several controls at once, yet the page must report a single
    // change, also when the values were the defaults already.
    QCOMPARE(pages.changes(), 1);
    QCOMPARE(configToBytes(pages.stored()), configToBytes(after));
    // The text is compared, not the value, because the leading zero exists only in the display: 2
    // minutes read "02".
    const QStringList text = {pages.control<QSpinBox>("hoursSpin")->text(),
                              pages.control<QSpinBox>("minutesSpin")->text(),
                              pages.control<QSpinBox>("secondsSpin")->text()};
    QCOMPARE(text, startText);
    for (int i = 0; i < previews.size(); ++i)
        QVERIFY2(shown(pages.control<QLabel>(previews[i])) == pictures[i], qPrintable(previews[i]));
}

void TestSetupPages::spinSteps_data()
{
    QTest::addColumn<Config>("config");
    QTest::addColumn<QString>("spin");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("byMouse"); // a click on the arrow, else the arrow key
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("hours 09 up") << countdownFrom(9, 0, 0) << "hoursSpin" << true << false << "10"
                                 << 10;
    QTest::newRow("hours 10 down")
        << countdownFrom(10, 0, 0) << "hoursSpin" << false << false << "09" << 9;
    // The range ends at 24 and does not wrap round to 0.
    QTest::newRow("hours 24 up stays")
        << countdownFrom(24, 0, 0) << "hoursSpin" << true << false << "24" << 24;
    QTest::newRow("hours 24, arrow clicked")
        << countdownFrom(24, 0, 0) << "hoursSpin" << true << true << "24" << 24;
    QTest::newRow("hours 0 down stays")
        << countdownFrom(0, 0, 0) << "hoursSpin" << false << true << "00" << 0;
    QTest::newRow("minutes 59 up stays")
        << countdownFrom(0, 59, 0) << "minutesSpin" << true << false << "59" << 59;
    QTest::newRow("seconds 5 up, by mouse")
        << countdownFrom(0, 0, 5) << "secondsSpin" << true << true << "06" << 6;
    QTest::newRow("period 5 up, no leading zero")
        << alarmsOn() << "stopwatchMinutesSpin" << true << false << "6" << 6;
    // The row needs its record as one expression, so a lambda called on the spot adjusts the
    // common one to the upper limit of 30.
    QTest::newRow("period 30 up stays") <<
        [] {
            Config config = alarmsOn();
            config.CountdownAlarmMins = 30;
            return config;
        }() << "countdownMinutesSpin" << true
                                        << true << "30" << 30;
    QTest::newRow("period 1 down stays") <<
        [] {
            Config config = alarmsOn();
            config.StopwatchAlarmMins = 1;
            return config;
        }() << "stopwatchMinutesSpin" << false
                                         << false << "1" << 1;
}

// Every step the user asks for marks a change, even one the limit swallows.
void TestSetupPages::spinSteps()
{
    QFETCH(Config, config);
    QFETCH(QString, spin);
    QFETCH(bool, up);
    QFETCH(bool, byMouse);
    QFETCH(QString, text);
    QFETCH(int, value);

    Pages pages(config);
    auto *box = pages.control<QSpinBox>(spin);
    if (byMouse) {
        // The arrows sit one above the other at the right edge.
        const QPoint at(box->width() - 5, up ? 4 : box->height() - 4);
        QTest::mouseClick(box, Qt::LeftButton, {}, at);
    } else {
        box->setFocus();
        QTest::keyClick(box, up ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(box->text(), text);
    QCOMPARE(box->value(), value);
    // At a limit, as with 24 stepped up, QSpinBox sends no valueChanged because the value stays
    // the same, so the page has to notice the step itself. Only at least one report is required,
    // not an exact number.
    QVERIFY(pages.changes() > 0);
}

void TestSetupPages::previews_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("preview");
    // Typed into the closed list, which selects the entry whose text begins with these letters;
    // index is where that entry must be.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("analog");

    QTest::newRow("pointer marble") << "pointerSkinCombo"
                                    << "pointerPreview"
                                    << "marble" << 4 << true;
    QTest::newRow("pointer sand") << "pointerSkinCombo"
                                  << "pointerPreview"
                                  << "sand" << 7 << true;
    QTest::newRow("digital cyan") << "digitalSkinCombo"
                                  << "digitalPreview"
                                  << "cyan" << 1 << false;
    QTest::newRow("stopwatch indigo") << "stopwatchSkinCombo"
                                      << "stopwatchPreview"
                                      << "indigo" << 3 << false;
    QTest::newRow("countdown gleam") << "countdownSkinCombo"
                                     << "countdownPreview"
                                     << "gleam" << 2 << false;
}

// Choosing a skin shows its picture at once, before any save.
void TestSetupPages::previews()
{
    QFETCH(QString, combo);
    QFETCH(QString, preview);
    QFETCH(QString, typed);
    QFETCH(int, index);
    QFETCH(bool, analog);

    // The stopwatch and countdown previews use the same digital pictures as the digital clock;
    // only the pointer clock has its own set.
    const auto picture = [analog](int i) {
        return (analog ? pointerSkinPicture(quint8(i)) : digitalSkinPicture(quint8(i))).toImage();
    };
    // Braces are needed here: with round brackets, Pages pages(Config()) would declare a function.
    Pages pages{Config()};
    auto *label = pages.control<QLabel>(preview);
    QVERIFY(picturesMatch(shown(label), picture(0)));
    // Guards the test itself: if both skins had matching pictures, the check after the choice
    // would pass without any change of picture.
    QVERIFY(!picturesMatch(picture(index), picture(0)));

    auto *list = pages.control<QComboBox>(combo);
    list->setFocus();
    QTest::keyClicks(list, typed);
    QCOMPARE(list->currentIndex(), index);
    QVERIFY2(picturesMatch(shown(label), picture(index)),
             qPrintable(pictureDifference(shown(label), picture(index))));
    // The label must have the picture's logical size: 200 by 100 pixels at a device pixel ratio of
    // 2 means a label of 100 by 50.
    QCOMPARE(label->size(), picture(index).deviceIndependentSize().toSize());
    QVERIFY(pages.changes() > 0);
}

void TestSetupPages::play_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sound");

    QTest::newRow("hourly") << "hourPlayButton"
                            << ":/sounds/chime.wav";
    QTest::newRow("stopwatch") << "stopwatchPlayButton"
                               << ":/sounds/siren.wav";
    QTest::newRow("countdown") << "countdownPlayButton"
                               << ":/sounds/xmas.wav";
}

// Play sounds the selected entry and is no edit.
void TestSetupPages::play()
{
    QFETCH(QString, button);
    QFETCH(QString, sound);

    // The alarms have to be on, since the Play buttons are disabled otherwise and the click would
    // do nothing.
    Config config = alarmsOn();
    // Three different entries, so a button that read another group's list would play the wrong
    // file.
    config.HourSound = 6;
    config.StopwatchSound = 17;
    config.CountdownSound = 23;
    Pages pages(config);
    pages.click(button);
    QCOMPARE(pages.sound.played, QStringList{sound});
    QCOMPARE(pages.changes(), 0);
}

// A screen reader names every control: its caption, or what the label beside it says.
void TestSetupPages::accessibleNames()
{
    Pages pages{Config()};
    const QList<QWidget *> controls = pages.host.findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // Keeps what the keyboard can reach. Names starting with qt_ belong to Qt's own inner
        // widgets, such as the line edit inside a spin box, and are skipped.
        const bool operable = control->focusPolicy() != Qt::NoFocus &&
                              !qobject_cast<QLabel *>(control) &&
                              control->parentWidget() != nullptr &&
                              !control->objectName().startsWith(QLatin1String("qt_"));
        // Controls hidden within the host are passed over, but disabled ones are checked too, and
        // with this plain Config many are disabled.
        if (operable && control->isVisibleTo(&pages.host))
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }
    // The start time has one label for three spin boxes, and it is tied to the first of them.
    QCOMPARE(pages.control<QLabel>("startTimeLabel")->buddy(), pages.control<QWidget>("hoursSpin"));
}

// Supplies main() with the application object the widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSetupPages)
#include "tst_setup_pages.moc"
