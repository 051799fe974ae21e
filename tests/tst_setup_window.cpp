/*
 * Checks the setup window from outside: what it shows for given settings, when it lets the user
 * save, and what a save or a close hands on. A test calls open(), which copies a Config into
 * m_config and builds a shown window over the recording fakes. It then triggers actions or clicks
 * buttons found by object name, and compares what the fakes recorded with what it expects. The
 * fakes are members shared by the tests, so init() renews three of them before each data row and
 * cleanup() deletes the window afterwards. The enabled state of the save button stands for the
 * window's change flag throughout.
 */
#include "fakes/window_fakes.h"
#include "setup/setup_window.h"
#include "ui/setup_host.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

// Makes Config usable as a column type in settingsRoundTrip_data(). The macro has to stand at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Config)

namespace {

// Records every save and fails it when told to, as a read-only folder would.
class RecordingSetupHost : public ISetupHost
{
public:
    // Succeeds while failWith is empty. Otherwise it writes failWith through `error`, which must
    // then point to a string.
    bool saveSettings(const Config &config, const TaskList &tasks, QString *error) override
    {
        // Recorded before the outcome is decided, so a failed attempt counts too:
        // failedSaveKeepsWindowOpen() expects two entries, one refused and one accepted.
        saved << config;
        savedTasks << tasks;
        if (failWith.isEmpty())
            return true;
        *error = failWith;
        return false;
    }
    // One entry per attempt, oldest first; savedTasks holds the task list of the same attempt at
    // the same index.
    QList<Config> saved;
    QList<TaskList> savedTasks;
    // Stays in force for every later save until it is cleared, and doubles as the error text.
    QString failWith;
};

// Searches all descendants of the window for a child with both this type and this object name. A
// missing one ends the whole test program through qFatal, so callers use the result without a null
// check. Renaming a control in the window therefore stops the run here.
template <class T> T *part(QWidget *window, const QString &name)
{
    T *child = window->findChild<T *>(name);
    if (!child)
        qFatal("no control %s", qPrintable(name));
    return child;
}

// Menu items are found like widgets, so an action has to be a QObject descendant of the window.
QAction *action(QWidget *window, const QString &name)
{
    return part<QAction>(window, name);
}

// The tests have no direct access to the change flag; they read it from this button, which is
// enabled exactly when something is waiting to be saved.
bool saveEnabled(QWidget *window)
{
    return part<QToolButton>(window, QStringLiteral("saveButton"))->isEnabled();
}

} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies rows. The slots init() and cleanup() are called around every such run.
class TestSetupWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void frame();
    void dialogItems_data();
    void dialogItems();
    void helpDocuments_data();
    void helpDocuments();
    void switchesPages_data();
    void switchesPages();
    void opensClean_data();
    void opensClean();
    void changeEnablesSave_data();
    void changeEnablesSave();
    void saveMenuOnlyWhenChanged();
    void keepsItsOwnTaskList();
    void closeAsks_data();
    void closeAsks();
    void failedSaveKeepsWindowOpen();
    void opensWithEverySettingZero();
    void settingsRoundTrip_data();
    void settingsRoundTrip();

private:
    // A shown window over `config`, as the launcher makes it.
    SetupWindow *open(const Config &config = {});

    // Not renewed by init(): what the shell recorded, and a failure set on it, last into the next
    // row unless the test clears them.
    FakeServices m_fakes;
    FakePrompter m_prompter;
    RecordingSetupHost m_host;
    RecordingDialogs m_dialogs;
    ScriptedTaskEditor m_editor;
    Config m_config; // the program's live settings
    // Turns null by itself when the window is destroyed, which lets closeAsks() see the window
    // delete itself.
    QPointer<SetupWindow> m_window;
};

// Fresh objects drop earlier records as well as settings such as holdAnswers and failWith, which
// would otherwise change how the next test's save or close goes.
void TestSetupWindow::init()
{
    m_prompter = FakePrompter();
    m_host = RecordingSetupHost();
    m_dialogs = RecordingDialogs();
}

// Runs after a failed check too. If the window has already deleted itself, m_window is null and
// the delete does nothing.
void TestSetupWindow::cleanup()
{
    delete m_window;
}

// Call it once per test: cleanup() deletes only the window stored last.
SetupWindow *TestSetupWindow::open(const Config &config)
{
    // The window is given the member and not the parameter, because the default argument is a
    // temporary that ends with the call.
    m_config = config;
    m_window = new SetupWindow(
        m_config, AppPaths{},
        {m_host, m_prompter, m_fakes.shell, m_fakes.sound, m_fakes.time, m_dialogs, m_editor});
    // Tests check isVisible() and click with the mouse, so the window has to be on show.
    m_window->show();
    return m_window;
}

void TestSetupWindow::frame()
{
    SetupWindow *window = open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Chronelle 1.0 Setup Program"));
    // size() leaves out the frame drawn by the window manager, so the figure does not depend on
    // the desktop.
    QCOMPARE(window->size(), QSize(592, 410));
    QVERIFY(!window->isModal());
    const QStringList buttons = {QStringLiteral("clockButton"), QStringLiteral("reminderButton"),
                                 QStringLiteral("toolsButton"), QStringLiteral("saveButton")};
    for (const QString &name : buttons) {
        auto *button = part<QToolButton>(window, name);
        QCOMPARE(button->size(), QSize(89, 77));
        // Names the button in the message, since the line number alone would not tell which turn
        // of the loop failed.
        QVERIFY2(!button->icon().isNull(), qPrintable(name));
    }
}

void TestSetupWindow::dialogItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("themes") << "themesAction"
                            << "themes";
    // The recorded text holds the mode after the dialog's name, so opening the password dialog in
    // another mode fails this row.
    QTest::newRow("password, change mode") << "passwordAction"
                                           << "password change";
    QTest::newRow("tip") << "tipAction"
                         << "tip";
    QTest::newRow("about") << "aboutAction"
                           << "about";
}

// The dialogs act on their own: they open through the launcher over this window and leave the
// change flag alone.
void TestSetupWindow::dialogItems()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);

    SetupWindow *window = open();
    action(window, item)->trigger();
    // Comparing whole lists also catches a dialog that opens twice or a second one opening beside
    // it.
    QCOMPARE(m_dialogs.opened, QStringList{dialog});
    QCOMPARE(m_dialogs.parents, QList<QWidget *>{window});
    QVERIFY(!saveEnabled(window));
}

// `opened` is the exact text the shell must receive: a bare file name for the three local
// documents, with the default AppPaths that open() passes, and a full address for the web pages.
void TestSetupWindow::helpDocuments_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("opened");
    QTest::newRow("contents") << "contentsAction"
                              << "Help.html";
    QTest::newRow("license") << "licenseAction"
                             << "License.txt";
    QTest::newRow("readme") << "readmeAction"
                            << "Readme.txt";
    QTest::newRow("homepage") << "homepageAction"
                              << "https://www.chronelle.app";
    QTest::newRow("feedback") << "feedbackAction"
                              << "https://www.chronelle.app/feedback.htm";
    QTest::newRow("support") << "supportAction"
                             << "https://www.chronelle.app/support.htm";
}

// The Help menu's documents open through the shell; one that does not open is told in a box over
// the window, and neither touches the change flag.
void TestSetupWindow::helpDocuments()
{
    QFETCH(QString, item);
    QFETCH(QString, opened);

    // The shell fake outlives a row, so the document opened by the row before would still be
    // listed.
    m_fakes.shell.opened.clear();
    SetupWindow *window = open();
    action(window, item)->trigger();
    QCOMPARE(m_fakes.shell.opened, QStringList{opened});
    // Shows that the box found further down comes from the failure and not from the first,
    // successful opening.
    QVERIFY(!window->findChild<QMessageBox *>(QStringLiteral("failureBox")));

    m_fakes.shell.failWith = QStringLiteral("It does not exist.");
    action(window, item)->trigger();
    // Cleared before the checks: a failing QCOMPARE leaves the function at once, and the shared
    // shell would go on failing in later tests.
    m_fakes.shell.failWith.clear();
    // The box still exists after trigger() has returned, so it is shown without blocking, and it
    // is found as a descendant of the window.
    auto *box = part<QMessageBox>(window, QStringLiteral("failureBox"));
    QCOMPARE(box->text(), QStringLiteral("It does not exist."));
    QVERIFY(!saveEnabled(window));
}

void TestSetupWindow::switchesPages_data()
{
    QTest::addColumn<QStringList>("clicks"); // buttons or Guide items, in order
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("disabledButton");

    QTest::newRow("opens on the clock page") << QStringList() << "clockPage"
                                             << "clockButton";
    QTest::newRow("reminder button") << QStringList{"reminderButton"} << "reminderPage"
                                     << "reminderButton";
    QTest::newRow("tools button") << QStringList{"toolsButton"} << "toolsPage"
                                  << "toolsButton";
    // The clock button is disabled at the start, and a click on a disabled button does nothing.
    // The row passes only if going to the tools page enables it again.
    QTest::newRow("back to clock") << QStringList{"toolsButton", "clockButton"} << "clockPage"
                                   << "clockButton";
    QTest::newRow("guide reminder") << QStringList{"guideReminderAction"} << "reminderPage"
                                    << "reminderButton";
    QTest::newRow("guide tools then clock")
        << QStringList{"guideToolsAction", "guideClockAction"} << "clockPage"
        << "clockButton";
}

void TestSetupWindow::switchesPages()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, page);
    QFETCH(QString, disabledButton);

    SetupWindow *window = open();
    for (const QString &name : clicks) {
        // The suffix picks the way in: "guideToolsAction" is triggered as a menu item,
        // "toolsButton" gets a real mouse click.
        if (name.endsWith(QLatin1String("Action")))
            action(window, name)->trigger();
        else
            QTest::mouseClick(part<QToolButton>(window, name), Qt::LeftButton);
    }
    QCOMPARE(part<QStackedWidget>(window, QStringLiteral("pages"))->currentWidget()->objectName(),
             page);
    for (const char *name : {"clockButton", "reminderButton", "toolsButton"}) {
        const QString button = QLatin1String(name);
        // Exactly one of the three is disabled, the one for the page on show. With "toolsButton"
        // expected, the other two must be enabled.
        QCOMPARE(part<QToolButton>(window, button)->isEnabled(), button != disabledButton);
    }
    // Unlike the buttons, the Guide items stay enabled, the one for the current page included.
    for (const char *name : {"guideClockAction", "guideReminderAction", "guideToolsAction"})
        QVERIFY(action(window, QLatin1String(name))->isEnabled());
    QVERIFY(!saveEnabled(window));
}

void TestSetupWindow::opensClean_data()
{
    QTest::addColumn<int>("showMode");
    QTest::addColumn<int>("autorun");
    QTest::addColumn<QString>("checkedItem"); // empty: none checked
    QTest::addColumn<int>("savedShowMode");

    QTest::newRow("clock") << 0 << 0 << "showClockAction" << 0;
    QTest::newRow("stopwatch, autorun") << 1 << 1 << "showStopwatchAction" << 1;
    QTest::newRow("countdown") << 2 << 0 << "showCountdownAction" << 2;
    QTest::newRow("none") << 3 << 0 << "showNoneAction" << 3;
    // Mode 7 has no menu item, so none is checked and a save writes 3, the "none" mode. Autorun 5
    // shows as checked and is written as 1.
    QTest::newRow("out of table, odd autorun byte") << 7 << 5 << "" << 3;
}

void TestSetupWindow::opensClean()
{
    QFETCH(int, showMode);
    QFETCH(int, autorun);
    QFETCH(QString, checkedItem);
    QFETCH(int, savedShowMode);

    Config config;
    // The cast lets a row store a value outside the four modes, as a settings file could hold.
    config.ShowMode = ShowMode(showMode);
    config.Autorun = quint8(autorun);
    config.ThemeIndex = 4; // fields the window does not show pass through a save unchanged
    config.DeltaHue = -20;
    config.ClockLeft = 300;
    config.Reserved10[1] = 0x5a;
    SetupWindow *window = open(config);

    QVERIFY(!saveEnabled(window));
    for (const char *name :
         {"showClockAction", "showStopwatchAction", "showCountdownAction", "showNoneAction"}) {
        const QString item = QLatin1String(name);
        QCOMPARE(action(window, item)->isChecked(), item == checkedItem);
    }
    QCOMPARE(action(window, QStringLiteral("autorunAction"))->isChecked(), autorun != 0);

    // Called directly, saveChanges() saves even with nothing changed; the menu item in
    // saveMenuOnlyWhenChanged() does not.
    QVERIFY(window->saveChanges());
    // Starting from the stored settings makes every field count in the comparison; just the fields
    // the window corrects are set anew below.
    Config expected = config;
    expected.ShowMode = ShowMode(savedShowMode);
    expected.Autorun = autorun ? 1 : 0;
    expected.StopwatchAlarmMins = 1; // periods of 0 minutes show and save as the spin minimum
    expected.CountdownAlarmMins = 1;
    QCOMPARE(m_host.saved.size(), 1);
    QVERIFY(m_host.saved.first() == expected);
}

void TestSetupWindow::changeEnablesSave_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("savedShowMode");
    QTest::addColumn<int>("savedAutorun");

    QTest::newRow("stopwatch") << "showStopwatchAction" << 1 << 0;
    QTest::newRow("none") << "showNoneAction" << 3 << 0;
    // Choosing the mode that is already checked still counts as a change: the flag follows the
    // user's action, not a comparison of values.
    QTest::newRow("the mode already shown") << "showClockAction" << 0 << 0;
    QTest::newRow("autorun") << "autorunAction" << 0 << 1;
}

void TestSetupWindow::changeEnablesSave()
{
    QFETCH(QString, item);
    QFETCH(int, savedShowMode);
    QFETCH(int, savedAutorun);

    SetupWindow *window = open();
    action(window, item)->trigger();
    QVERIFY(saveEnabled(window));
    QVERIFY(m_host.saved.isEmpty()); // nothing leaves the window before a save

    QTest::mouseClick(part<QToolButton>(window, QStringLiteral("saveButton")), Qt::LeftButton);
    QCOMPARE(m_host.saved.size(), 1);
    QCOMPARE(int(m_host.saved.first().ShowMode), savedShowMode);
    QCOMPARE(int(m_host.saved.first().Autorun), savedAutorun);
    // A successful save clears the change flag and leaves the window open.
    QVERIFY(!saveEnabled(window));
    QVERIFY(window->isVisible());
}

void TestSetupWindow::saveMenuOnlyWhenChanged()
{
    SetupWindow *window = open();
    QAction *save = action(window, QStringLiteral("saveAction"));
    // With nothing changed the trigger must have no effect; the test does not tell a disabled item
    // from one that ignores it.
    save->trigger();
    QVERIFY(m_host.saved.isEmpty());

    action(window, QStringLiteral("showCountdownAction"))->trigger();
    save->trigger();
    QCOMPARE(m_host.saved.size(), 1);
    QCOMPARE(int(m_host.saved.first().ShowMode), 2);
    QVERIFY(!saveEnabled(window));
}

void TestSetupWindow::keepsItsOwnTaskList()
{
    TaskList tasks(2);
    tasks[0].MsgTitle = QStringLiteral("Tea");
    tasks[1].MsgTitle = QStringLiteral("Post");
    SetupWindow *window = open();
    window->setTaskList(tasks);
    // Would show up in the save below if the window kept a reference to the caller's list instead
    // of a copy.
    tasks[0].MsgTitle = QStringLiteral("changed by the caller");

    action(window, QStringLiteral("autorunAction"))->trigger();
    QVERIFY(window->saveChanges());
    QCOMPARE(m_host.savedTasks.first().size(), 2);
    QCOMPARE(m_host.savedTasks.first().at(0).MsgTitle, QStringLiteral("Tea"));
}

void TestSetupWindow::closeAsks_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<CatalogAnswer>("answer");
    // What the prompter recorded, one number per question, so a list of one entry also means the
    // user was asked once.
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<int>("saves");

    // The answer in this row is not used: closeAsks() delivers one just when something was
    // changed.
    QTest::newRow("clean asks nothing") << false << CatalogAnswer::Yes << QList<int>() << 0;
    QTest::newRow("yes saves") << true << CatalogAnswer::Yes << QList<int>{1} << 1;
    QTest::newRow("no discards") << true << CatalogAnswer::No << QList<int>{1} << 0;
    QTest::newRow("box closed discards") << true << CatalogAnswer::Cancel << QList<int>{1} << 0;
}

void TestSetupWindow::closeAsks()
{
    QFETCH(bool, changed);
    QFETCH(CatalogAnswer, answer);
    QFETCH(QList<int>, asked);
    QFETCH(int, saves);

    // Keeps the question pending until answerPending(), so the state between question and answer
    // can be checked. It has to be set before the close that asks.
    m_prompter.holdAnswers = true;
    SetupWindow *window = open();
    if (changed)
        action(window, QStringLiteral("showStopwatchAction"))->trigger();
    window->close();
    QCOMPARE(m_prompter.asked, asked);
    if (changed) {
        // The question does not wait: the window is still there, and a second close meanwhile
        // (Exit from the tray) asks nothing more.
        QVERIFY(window->isVisible());
        window->close();
        QCOMPARE(m_prompter.asked, asked);
        QCOMPARE(m_host.saved.size(), 0);
        // The answer completes the close begun above: Yes saves first, while No and Cancel go
        // without saving.
        m_prompter.answerPending(answer);
    }
    QCOMPARE(m_host.saved.size(), saves);
    if (saves)
        QCOMPARE(int(m_host.saved.first().ShowMode), 1);
    // Turns the event loop while it waits, as the deletion need not happen inside close(). From
    // here on `window` may dangle; m_window is the pointer to ask.
    QTRY_VERIFY(m_window.isNull()); // the window deletes itself once closed
}

void TestSetupWindow::failedSaveKeepsWindowOpen()
{
    // Answers are not held here, so question, answer and save attempt all take place inside
    // close().
    m_prompter.answer = CatalogAnswer::Yes;
    m_host.failWith =
        QStringLiteral("/home/u/.local/share/chronelle/Config.cfg: Permission denied");
    SetupWindow *window = open();
    action(window, QStringLiteral("showNoneAction"))->trigger();

    // The save fails, so the close is refused and close() returns false. The checks that follow
    // show the change still pending and still selected.
    QVERIFY(!window->close());
    QCOMPARE(m_prompter.asked, QList<int>{1});
    QVERIFY(window->isVisible());
    QVERIFY(saveEnabled(window));
    QVERIFY(action(window, QStringLiteral("showNoneAction"))->isChecked());
    auto *box = part<QMessageBox>(window, QStringLiteral("failureBox"));
    // The box may say more than the host's error, but has to include it in full.
    QVERIFY(box->text().contains(m_host.failWith));

    // Once the folder can be written again, the same changes are saved.
    box->close();
    m_host.failWith.clear();
    // The second close asks again, gets Yes and saves. Together with the refused attempt that
    // makes two records, and the last holds mode 3.
    QVERIFY(window->close());
    QCOMPARE(m_host.saved.size(), 2);
    QCOMPARE(int(m_host.saved.last().ShowMode), 3);
}

// No settings file: every field 0.
void TestSetupWindow::opensWithEverySettingZero()
{
    SetupWindow *window = open();
    QVERIFY(!saveEnabled(window));
    QVERIFY(action(window, QStringLiteral("showClockAction"))->isChecked());
    QVERIFY(!action(window, QStringLiteral("autorunAction"))->isChecked());
    QVERIFY(part<QRadioButton>(window, QStringLiteral("digitalRadio"))->isChecked());
    QVERIFY(part<QRadioButton>(window, QStringLiteral("countdownEveryRadio"))->isChecked());
    QList<QComboBox *> lists;
    QList<QCheckBox *> boxes;
    // The reminder page is left out, so its controls do not count in the totals below.
    for (const char *page : {"clockPage", "toolsPage"}) {
        lists += part<QWidget>(window, QLatin1String(page))->findChildren<QComboBox *>();
        boxes += part<QWidget>(window, QLatin1String(page))->findChildren<QCheckBox *>();
    }
    // Without the count, the loop would pass on an empty list. A list added to or taken from these
    // two pages means changing the number; the same holds for the check boxes.
    QCOMPARE(lists.size(), 7);
    for (const QComboBox *list : lists)
        QVERIFY2(list->currentIndex() == 0, qPrintable(list->objectName()));
    QCOMPARE(boxes.size(), 7);
    for (const QCheckBox *box : boxes)
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));

    // With every alarm off, what belongs to an alarm is out of reach.
    QList<QWidget *> dependants = {part<QWidget>(window, QStringLiteral("hourSoundCombo")),
                                   part<QWidget>(window, QStringLiteral("hourPlayButton"))};
    // Direct children only: parts nested inside a control, such as a spin box's line edit, are not
    // counted.
    for (const char *group : {"stopwatchGroup", "countdownGroup"})
        dependants += part<QGroupBox>(window, QLatin1String(group))
                          ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Two hour controls and eleven from the two groups, 13 in all; the total guards the loop
    // against finding too few.
    QCOMPARE(dependants.size(), 2 + 5 + 6);
    for (const QWidget *control : dependants)
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));

    // Reads text() and not value(), because "00" and "0" are the same number but a different
    // display.
    const auto shown = [window](const char *spin) {
        return part<QSpinBox>(window, QLatin1String(spin))->text();
    };
    // The stored 0 lies below the spin minimum and shows as 1, yet the save button checked above
    // stays disabled: correcting a value on loading is no change.
    QCOMPARE(shown("stopwatchMinutesSpin"), QStringLiteral("1"));
    QCOMPARE(shown("countdownMinutesSpin"), QStringLiteral("1"));
    QCOMPARE(QStringList({shown("hoursSpin"), shown("minutesSpin"), shown("secondsSpin")}),
             QStringList({"00", "00", "00"}));
}

namespace {

// Settings the window does not show; a save must write them as they are.
Config withHiddenFields(Config config)
{
    // Works on its own copy of the argument, so a row can apply it to the stored and the expected
    // settings alike. The values are chosen to show losses: -120 needs its sign, and 70000 does
    // not fit in 16 bits.
    config.ClockLeft = -120;
    config.ClockTop = 70000;
    config.Reserved10[0] = 0x11;
    config.ThemeIndex = 3;
    config.Reserved13[2] = 0x13;
    config.DeltaBrightness = -45;
    config.DeltaHue = 77;
    config.TipIndex = 12;
    config.ShowTips = 1;
    config.Reserved29[1] = 0x29;
    config.Reserved43 = 0x43;
    config.Reserved49[0] = 0x49;
    config.Reserved55 = 0x55;
    config.Reserved61[2] = 0x61;
    return config;
}

} // namespace

// Each row pairs the settings the window opens with and those a save must write. Equal pairs show
// that values in range pass unchanged, the others how values out of range are corrected.
void TestSetupWindow::settingsRoundTrip_data()
{
    QTest::addColumn<Config>("stored");
    QTest::addColumn<Config>("saved");

    Config zero;
    Config zeroSaved = zero;
    zeroSaved.StopwatchAlarmMins = 1; // the spin minimum
    zeroSaved.CountdownAlarmMins = 1;
    QTest::newRow("every field 0") << withHiddenFields(zero) << withHiddenFields(zeroSaved);

    Config full;
    full.ShowMode = ShowMode::Countdown;
    full.Autorun = 1;
    full.PointerStyle = 1;
    full.HourAlarm = 1;
    full.HourSound = 23;
    full.PointerSkin = 7;
    full.DigitalSkin = 3;
    full.Hour24 = 1;
    full.ShowDate = 1;
    full.ShowSecond = 1;
    full.StopwatchSkin = 2;
    full.Stopwatch2dp = 1;
    full.StopwatchAlarm = 1;
    full.StopwatchAlarmMins = 30;
    full.StopwatchSound = 17;
    full.CountdownSkin = 1;
    full.CountdownAlarm = 1;
    full.CountdownZeroOnly = 1;
    full.CountdownAlarmMins = 12;
    full.CountdownSound = 5;
    // 24:59:59, or 89999 seconds, the longest start the controls can hold: the hours stop at 24.
    full.CountdownStart = 24 * 3600 + 59 * 60 + 59;
    QTest::newRow("every field set") << withHiddenFields(full) << withHiddenFields(full);

    // The hour and stopwatch alarms are off here while their sounds and minutes are set, so the
    // row also shows that controls out of reach still save their values.
    Config mixed;
    mixed.ShowMode = ShowMode::Stopwatch;
    mixed.HourSound = 8;
    mixed.PointerSkin = 3;
    mixed.DigitalSkin = 2;
    mixed.ShowDate = 1;
    mixed.StopwatchSkin = 1;
    mixed.StopwatchAlarmMins = 2;
    mixed.StopwatchSound = 11;
    mixed.CountdownSkin = 3;
    mixed.CountdownAlarmMins = 29;
    mixed.CountdownSound = 20;
    mixed.CountdownAlarm = 1;
    mixed.CountdownStart = 3600 + 2 * 60 + 5;
    QTest::newRow("mixed") << withHiddenFields(mixed) << withHiddenFields(mixed);

    // An index past the end becomes the last entry, however far past it is: HourSound 24 gives 23,
    // and DigitalSkin 255 gives 3.
    Config beyond = mixed;
    beyond.HourSound = 24;
    beyond.PointerSkin = 8;
    beyond.DigitalSkin = 255;
    beyond.StopwatchSkin = 4;
    beyond.StopwatchSound = 99;
    beyond.CountdownSkin = 200;
    beyond.CountdownSound = 24;
    Config lastEntries = mixed;
    lastEntries.HourSound = 23;
    lastEntries.PointerSkin = 7;
    lastEntries.DigitalSkin = 3;
    lastEntries.StopwatchSkin = 3;
    lastEntries.StopwatchSound = 23;
    lastEntries.CountdownSkin = 3;
    lastEntries.CountdownSound = 23;
    QTest::newRow("indices beyond the tables")
        << withHiddenFields(beyond) << withHiddenFields(lastEntries);

    // Periods are held to 1 to 30 minutes, so 40 becomes 30 and -3 becomes 1.
    Config periods = mixed;
    periods.StopwatchAlarmMins = 40;
    periods.CountdownAlarmMins = -3;
    Config clampedPeriods = mixed;
    clampedPeriods.StopwatchAlarmMins = 30;
    clampedPeriods.CountdownAlarmMins = 1;
    QTest::newRow("periods 40 and -3")
        << withHiddenFields(periods) << withHiddenFields(clampedPeriods);

    // The hours are limited on their own: 30:04:03 (108243 s) becomes 24:04:03 (86643 s), with
    // minutes and seconds kept.
    Config longStart = mixed;
    longStart.CountdownStart = 30 * 3600 + 4 * 60 + 3;
    Config clampedStart = mixed;
    clampedStart.CountdownStart = 24 * 3600 + 4 * 60 + 3;
    QTest::newRow("hours 30") << withHiddenFields(longStart) << withHiddenFields(clampedStart);

    // A start below zero becomes 0 as a whole and is not split into negative parts.
    Config negativeStart = mixed;
    negativeStart.CountdownStart = -5;
    Config zeroStart = mixed;
    zeroStart.CountdownStart = 0;
    QTest::newRow("negative start")
        << withHiddenFields(negativeStart) << withHiddenFields(zeroStart);

    Config oddMode = mixed;
    oddMode.ShowMode = ShowMode(7);
    Config noneMode = mixed;
    noneMode.ShowMode = ShowMode::None;
    QTest::newRow("show mode 7") << withHiddenFields(oddMode) << withHiddenFields(noneMode);

    // Any value other than 0 shows as set and is written as 1. Since `full` has each of these
    // flags at 1, it serves as the expected result.
    Config oddFlags = full;
    oddFlags.Autorun = 2;
    oddFlags.PointerStyle = 0x80;
    oddFlags.HourAlarm = 5;
    oddFlags.ShowDate = 0xff;
    oddFlags.StopwatchAlarm = 9;
    oddFlags.CountdownZeroOnly = 3;
    QTest::newRow("flags other than 1") << withHiddenFields(oddFlags) << withHiddenFields(full);
}

// Settings -> controls -> Save: the bytes a save writes.
void TestSetupWindow::settingsRoundTrip()
{
    QFETCH(Config, stored);
    QFETCH(Config, saved);

    SetupWindow *window = open(stored);
    // Holds for the rows with values out of range too: showing a corrected value does not enable
    // saving.
    QVERIFY(!saveEnabled(window));
    QAction *autorun = action(window, QStringLiteral("autorunAction"));
    autorun->trigger(); // a change and its undoing leave the settings as they were
    autorun->trigger();
    // The two triggers above have set the change flag; without them the button would be disabled
    // and the click would save nothing.
    QTest::mouseClick(part<QToolButton>(window, QStringLiteral("saveButton")), Qt::LeftButton);
    QCOMPARE(m_host.saved.size(), 1);
    // Compared as spaced hex of the written bytes, so a failure shows which byte differs.
    QCOMPARE(configToBytes(m_host.saved.first()).toHex(' '), configToBytes(saved).toHex(' '));
}

// The window needs a QApplication, which this macro creates. The .moc include follows because a
// class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestSetupWindow)
#include "tst_setup_window.moc"
