/*
 * Builds MainWindow on fakes for the clock, minute timer, shell, notices, sound and dialogs, and
 * checks what reaches them from start-up, the tray menu, requests, minute ticks and exit. init
 * gives each test a new state folder and default settings; most tests then write files there,
 * construct MainWindow, call start to have them loaded, and drive it through menu actions,
 * carryOut or the fake timer. The settings object is shared with MainWindow, so a test can read
 * and change the live values. The fakes live as long as the test object, and what one test records
 * or sets in them stays until something clears it.
 */
#include "app/main_window.h"
#include "clock/clock_window.h"
#include "core/config.h"
#include "fakes/fake_tray.h"
#include "fakes/window_fakes.h"
#include "platform/tray_icon.h"
#include "reminder/message_window.h"
#include "setup/setup_window.h"
#include "ui/find_window.h"
#include "ui/theme_engine.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The menu as "caption" lines, submenu items indented, separators as "-"; hidden items are left
// out, as the user does not see them.
QStringList describe(const QMenu *menu, const QString &indent = {})
{
    QStringList lines;
    for (QAction *a : menu->actions()) {
        // Skipping a hidden item skips its submenu as well.
        if (!a->isVisible())
            continue;
        // Each level adds two spaces, so an action two menus down reads "    Show now".
        lines << indent + (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (a->menu())
            lines << describe(a->menu(), indent + "  ");
    }
    return lines;
}

// Searches depth first in menu order and returns the first exact match, hidden items included.
// Where a caption repeats, as "Show now" does under each snooze, that is the topmost one. The
// caption is the raw action text, so an ampersand shown to the user is written "&&". Callers
// trigger the result without a null check, so a caption that is not in the menu crashes the test.
QAction *item(const QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == caption)
            return a;
        if (a->menu())
            if (QAction *found = item(a->menu(), caption))
                return found;
    }
    return nullptr;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startUpLoadsStateAndShowsTray();
    void menuInDisplayOrder();
    void dialogItemsOpenOverNoWindow_data();
    void dialogItemsOpenOverNoWindow();
    void helpItemsOpenDocuments_data();
    void helpItemsOpenDocuments();
    void secondCopyStart_data();
    void secondCopyStart();
    void commandsRunTheClockWindow_data();
    void commandsRunTheClockWindow();
    void listGivesTheNextRuns();
    void exitWritesSettingsOnce();
    void failedExitSaveReported();
    void stateProblemShownInTray();
    void unreadFileShownAtStart();
    void startClearsLeftovers();
    void updateTaskListReloads();
    void tasksLeftOutTold();
    void findFormHandle();
    void minuteTimerDrivesTheScheduler();
    void snoozedRemindersInTheTray();
    void snoozeFromTheMessageWindow();

private:
    // A pointer, so that init can swap in a new folder; the old one is deleted with its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    // MainWindow works on this same object: start fills config from disk, and exit writes what it
    // holds at that moment.
    AppState m_state;
    FakeServices m_fakes;
    Services services() { return m_fakes.services(); }
    FakePrompter m_prompter;
    RecordingDialogs m_dialogs;
    ScriptedTaskEditor m_editor;
    WindowServices windows() { return {m_prompter, m_dialogs, m_editor}; }
};

// Runs before each test function and each data row. It does not put the fake clock back:
// minuteTimerDrivesTheScheduler moves it, so the tests after that one set the time themselves
// before they build MainWindow. A new test placed after it must do the same, and one placed before
// it that moves the clock would upset the times the others expect.
void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // AppPath ends in a slash because the tests append names such as "Config.cfg" to it directly.
    m_state.data =
        AppPaths{m_dir->path() + "/", m_dir->path() + "/docs/", m_dir->path() + "/chronelle"};
    m_state.config = Config{};
    m_fakes.shell.opened.clear();
    m_fakes.autostart.calls.clear();
    m_fakes.notices.shown.clear();
}

void TestMainWindow::startUpLoadsStateAndShowsTray()
{
    // Values unlike the defaults that init has put in m_state.config, so they can get there only
    // by being loaded.
    Config stored;
    stored.ThemeIndex = 3;
    stored.DeltaHue = 40;
    stored.DeltaBrightness = -20;
    stored.ShowMode = ShowMode::None;
    QFile f(m_state.data.AppPath + "Config.cfg");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The settings file is a plain memory image of Config, so a change to the layout of that
    // struct changes the file format too.
    f.write(reinterpret_cast<const char *>(&stored), sizeof stored);
    f.close();
    TaskList tasks(2);
    // One task named and one not, so a swapped order would fail the comparison.
    tasks[1].TaskName = "second";
    QVERIFY(saveTasks(tasks, m_state.data.AppPath));

    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();

    QCOMPARE(m_state.config, stored);
    QCOMPARE(main.tasks(), tasks);
    QCOMPARE(engine.themeClass(), 3);
    QCOMPARE(engine.deltaHue(), 40);
    QCOMPARE(engine.deltaBrightness(), -20);
    QVERIFY(tray.visible);
    QCOMPARE(tray.hint, QStringLiteral("Chronelle 1.0 Vaved Aviz"));
    // Compares pointers: the tray must hold the very menu that main keeps up to date.
    QCOMPARE(tray.menu, main.trayMenu());
    QCOMPARE(main.windowTitle(), QStringLiteral("Chronelle 1.0 Hide Form"));
    // The fake clock reads 12:00:00.000: the first tick comes just after 12:01:00.
    QVERIFY(m_fakes.minuteTimer.isActive());
    // One minute on from 12:00:00.000 is 12:01:00.000, and 25 ms more puts the tick at
    // 12:01:00.025, just inside the new minute.
    QCOMPARE(m_fakes.minuteTimer.armedAt,
             m_fakes.time.current.addSecs(60).toMSecsSinceEpoch() + 25);
    // Never shown: no window of its own is ever created or mapped.
    QVERIFY(!main.isVisible());
    // Qt sets this attribute once a native window exists, which can happen without show, for
    // example through winId. isVisible alone would miss that.
    QVERIFY(!main.testAttribute(Qt::WA_WState_Created));
}

void TestMainWindow::menuInDisplayOrder()
{
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    // Taken before start is called: the menu is complete once MainWindow is constructed.
    QCOMPARE(describe(main.trayMenu()),
             (QStringList{"Setup Program", "-", "Themes", "Password", "Help", "  Contents",
                          "  License", "  Readme", "  A tip a day", "  -", "  Homepage",
                          "  Feedback", "  Technical support", "  -", "  About", "-", "Exit"}));
    // Every item carries a small picture, the submenu's items included.
    QList<QAction *> items = main.trayMenu()->actions();
    // The list grows while it is walked, as submenu items are appended behind the current one. The
    // index and the size read anew on each pass keep this valid, where iterators or a range-for
    // could be left dangling by the append.
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->menu())
            items << items[i]->menu()->actions();
        if (!items[i]->isSeparator())
            QVERIFY2(!items[i]->icon().isNull(), qPrintable(items[i]->text()));
    }
}

void TestMainWindow::dialogItemsOpenOverNoWindow_data()
{
    QTest::addColumn<QString>("caption");
    // The name RecordingDialogs notes when that dialog is asked for.
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Themes") << "Themes"
                            << "themes";
    QTest::newRow("Password") << "Password"
                              << "password change";
    QTest::newRow("A tip a day") << "A tip a day"
                                 << "tip";
    QTest::newRow("About") << "About"
                           << "about";
}

// The main window is never shown: a dialog over it would never be seen.
void TestMainWindow::dialogItemsOpenOverNoWindow()
{
    QFETCH(QString, caption);
    QFETCH(QString, dialog);
    // init does not clear the dialog recorder, so without this the second row would still hold the
    // first row's entry and the exact comparison below would fail.
    m_dialogs = RecordingDialogs();
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    item(main.trayMenu(), caption)->trigger();
    QCOMPARE(m_dialogs.opened, QStringList{dialog});
    // One entry, and it is null: the dialog was opened once, without a parent.
    QCOMPARE(m_dialogs.parents, QList<QWidget *>{nullptr});
}

void TestMainWindow::helpItemsOpenDocuments_data()
{
    QTest::addColumn<QString>("caption");
    // Documents are given relative to the state folder, web pages in full.
    QTest::addColumn<QString>("opened");
    QTest::newRow("Contents") << "Contents"
                              << "docs/Help.html";
    QTest::newRow("License") << "License"
                             << "docs/License.txt";
    QTest::newRow("Readme") << "Readme"
                            << "docs/Readme.txt";
    QTest::newRow("Homepage") << "Homepage"
                              << "https://www.chronelle.app";
    QTest::newRow("Feedback") << "Feedback"
                              << "https://www.chronelle.app/feedback.htm";
    QTest::newRow("Technical support") << "Technical support"
                                       << "https://www.chronelle.app/support.htm";
}

void TestMainWindow::helpItemsOpenDocuments()
{
    QFETCH(QString, caption);
    QFETCH(QString, opened);
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    item(main.trayMenu(), caption)->trigger();
    // "docs/License.txt" gets AppPath put in front, while an address that starts with "https:" is
    // compared as it stands.
    if (!opened.startsWith("https:"))
        opened = m_state.data.AppPath + opened;
    QCOMPARE(m_fakes.shell.opened, QStringList{opened});
    QVERIFY(m_fakes.notices.shown.isEmpty());

    // A document that cannot be opened is told in the tray.
    m_fakes.shell.failWith = "Could not open it: it does not exist.";
    item(main.trayMenu(), caption)->trigger();
    // Reset at once, because the fake shell outlives this row and would go on failing in later
    // ones.
    m_fakes.shell.failWith.clear();
    QCOMPARE(m_fakes.notices.shown.size(), 1);
    // A notice is recorded as title, text and kind, so index 1 is the text.
    QCOMPARE(m_fakes.notices.shown[0][1], QStringLiteral("Could not open it: it does not exist."));
}

void TestMainWindow::secondCopyStart_data()
{
    QTest::addColumn<bool>("inPanel");
    // The whole expected notice, in the order title, text, kind.
    QTest::addColumn<QStringList>("notice");
    QTest::addColumn<bool>("setupOpens");
    QTest::newRow("the icon in a panel: right click it")
        << true
        << QStringList{"Error",
                       "Chronelle 1.0 is already running.\nPlease right click the Vaved Aviz icon.",
                       "error"}
        << false;
    QTest::newRow("no notification area: the setup window opens")
        << false
        << QStringList{"Chronelle",
                       "Chronelle 1.0 is already running.\nThis desktop shows no notification "
                       "area, so its setup window opens each time Chronelle is started again.",
                       "info"}
        << true;
}

void TestMainWindow::secondCopyStart()
{
    QFETCH(bool, inPanel);
    QFETCH(QStringList, notice);
    QFETCH(bool, setupOpens);
    FakeTray tray;
    // Set before start, so the tray is in this state for the whole life of the main window.
    tray.inPanel = inPanel;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    // Drops whatever start itself may have told, leaving just the answer to the second copy.
    m_fakes.notices.shown.clear();
    QCOMPARE(carryOut(main, Request::of(Request::Kind::Started)), Answer::success());
    QCOMPARE(m_fakes.notices.shown, QList<QStringList>{notice});
    QCOMPARE(findWindow<SetupWindow>() != nullptr, setupOpens);
    // The password dialog is asked for in the same case in which the setup window opens.
    QCOMPARE(m_dialogs.opened.contains("password"), setupOpens);

    // The menu entry's action opens the setup window on every desktop, and brings an open one
    // to the front rather than a second.
    QCOMPARE(carryOut(main, Request::of(Request::Kind::Setup)), Answer::success());
    // Asked for twice in a row: both succeed, and the count below shows there is still a single
    // window.
    QCOMPARE(carryOut(main, Request::of(Request::Kind::Setup)), Answer::success());
    QCOMPARE(findWindows<SetupWindow>().size(), 1);
    // The window may become visible a little after the request has been answered, so this waits
    // with the event loop running.
    QTRY_VERIFY(findWindow<SetupWindow>()->isVisible());
    // Removed by hand, so that findWindow meets no setup window left over from this row.
    delete findWindow<SetupWindow>();
}

void TestMainWindow::commandsRunTheClockWindow_data()
{
    // The number is cast to ShowMode, both for the settings and for the check at the end.
    QTest::addColumn<int>("storedMode");
    QTest::newRow("clock") << 0;
    QTest::newRow("stopwatch") << 1;
    QTest::newRow("no clock window") << 3;
}

void TestMainWindow::commandsRunTheClockWindow()
{
    // Requests reach the clock window, which shows and starts what was asked for, while the
    // settings keep their mode (they are written at exit).
    QFETCH(int, storedMode);
    // Written to the file as well, because start loads the settings from there.
    m_state.config.ShowMode = ShowMode(storedMode);
    QFile f(m_state.data.AppPath + "Config.cfg");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(&m_state.config), sizeof m_state.config);
    f.close();
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    // Gives null for no clock window, for more than one and for a hidden one, so a QVERIFY on the
    // result rules out all three.
    const auto onlyClock = [] {
        const QList<ClockWindow *> open = findWindows<ClockWindow>();
        return open.size() == 1 && open[0]->isVisible() ? open[0] : nullptr;
    };

    // 5400 seconds are 1 hour 30 minutes, hence 01:30:00 in the answer.
    QCOMPARE(carryOut(main, Request::countdownOf(5400)),
             Answer::success({"Countdown of 01:30:00 started."}));
    ClockWindow *clock = onlyClock();
    QVERIFY(clock);
    QCOMPARE(clock->mode(), ShowMode::Countdown);
    // startRun gives false when a run is already under way, so a false here means that the request
    // started it.
    QVERIFY(!clock->startRun()); // running

    QCOMPARE(carryOut(main, Request::of(Request::Kind::Stopwatch)),
             Answer::success({"Stopwatch started."}));
    // Looked up again and not reused: the request may have replaced the window, and the old
    // pointer could then dangle.
    clock = onlyClock();
    QVERIFY(clock);
    QCOMPARE(clock->mode(), ShowMode::Stopwatch);
    QVERIFY(!clock->startRun());
    // Asked again, the stopwatch that runs is kept.
    const Answer again = carryOut(main, Request::of(Request::Kind::Stopwatch));
    QVERIFY(again.ok);
    QVERIFY(again.lines.join(' ').contains("started already"));
    // The same pointer as before: the running stopwatch was neither replaced nor joined by a
    // second window.
    QCOMPARE(onlyClock(), clock);

    // The clock window went through Countdown and Stopwatch, yet the settings still hold the mode
    // they were loaded with.
    QCOMPARE(m_state.config.ShowMode, ShowMode(storedMode));
    // The three requests above answered their caller and raised no notice. A plain second start
    // does raise one, as the next lines check.
    QCOMPARE(m_fakes.notices.shown.size(), 0);
    QCOMPARE(carryOut(main, Request::of(Request::Kind::Started)), Answer::success());
    QCOMPARE(m_fakes.notices.shown.size(), 1);
    main.exitProgram();
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Reads the mode back from the saved file at byte 8, so this line depends on where ShowMode
    // lies in Config. A field added or resized before it breaks the check.
    QCOMPARE(quint8(f.readAll().at(8)), quint8(storedMode));
}

void TestMainWindow::listGivesTheNextRuns()
{
    // The fake clock reads 2026-01-01 12:00.
    TaskList tasks(5);
    // Minute is left at its default, which the expected times show as :00.
    const auto daily = [](Task &t, int hour, const QString &name) {
        t.Enabled = 1;
        t.Frequency = Frequency::Daily;
        t.Hour = quint8(hour);
        t.TaskName = name;
    };
    // 09:00 has passed at 12:00, so the next run is tomorrow. The tab in the name is listed as a
    // space, as tabs separate the columns of a line.
    daily(tasks[0], 9, "Tab\tin the name");
    // With no name the list falls back on the message title, "Lunch".
    daily(tasks[1], 13, QString());
    tasks[1].MsgTitle = "Lunch";
    daily(tasks[2], 18, "Off");
    // A disabled task is left out, although its time is still ahead.
    tasks[2].Enabled = 0;
    // Due at 12:00 when the clock already reads 12:00: the current minute does not count as a next
    // run, so it is listed for tomorrow.
    daily(tasks[3], 12, "Power");
    tasks[3].Action = TaskAction::ShutDown;
    daily(tasks[4], 10, "Gone");
    tasks[4].Frequency = Frequency::Once; // on a day that has passed
    tasks[4].Year = 2025;
    tasks[4].Month = 6;
    tasks[4].Day = 1;
    QVERIFY(saveTasks(tasks, m_state.data.AppPath));
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    // Sorted by time, not by place in the library: task 1 first, then 0, then 3. Tasks 2 and 4 are
    // missing, as they have no next run.
    QCOMPARE(carryOut(main, Request::of(Request::Kind::List)),
             Answer::success({"2026-01-01 13:00\tmessage\tLunch",
                              "2026-01-02 09:00\tmessage\tTab in the name",
                              "2026-01-02 12:00\tshut down\tPower"}));
    // A one-off reminder joins the snoozes (not the library) and is listed first.
    Request remind = Request::of(Request::Kind::Remind);
    remind.title = "Tea";
    remind.text = "Ready";
    remind.due = QDateTime(QDate(2026, 1, 1), QTime(12, 5));
    // Turns the sound off for this reminder alone; the snooze made from it must carry that, which
    // the soundOn check below confirms.
    remind.sound = ReminderSound::Off;
    QCOMPARE(carryOut(main, remind),
             Answer::success({"Reminder \"Tea\" set for 2026-01-01 12:05."}));
    QCOMPARE(main.pendingSnoozes().size(), 1);
    QCOMPARE(main.pendingSnoozes().first().text, "Ready");
    QVERIFY(!main.pendingSnoozes().first().soundOn);
    QCOMPARE(main.tasks().size(), 5);
    // 12:05 today comes before 13:00, so the reminder moves ahead of "Lunch".
    QCOMPARE(carryOut(main, Request::of(Request::Kind::List)).lines.first(),
             "2026-01-01 12:05\treminder\tTea");
}

void TestMainWindow::exitWritesSettingsOnce()
{
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    // Changed after start, so the file can hold these values only if exit writes the live settings
    // and not those it loaded.
    m_state.config.ClockLeft = 321; // as the clock window does when dragged
    m_state.config.Autorun = 1;
    QSignalSpy finished(&main, &MainWindow::finished);

    item(main.trayMenu(), "Exit")->trigger();
    main.close(); // a second request (e.g. the session ending as well) writes nothing new

    // Exit and the close after it end in one finished signal, so whoever listens shuts down once.
    QCOMPARE(finished.count(), 1);
    QFile f(m_state.data.AppPath + "Config.cfg");
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Compared byte for byte with the live struct, so a field that was left out or written stale
    // fails here.
    QCOMPARE(f.readAll(),
             QByteArray(reinterpret_cast<const char *>(&m_state.config), sizeof m_state.config));
    // One call in spite of two ways out: Autorun is on, so exit registers the program's own path
    // for autostart.
    QCOMPARE(m_fakes.autostart.calls, QStringList{"set " + m_state.data.ExePath});
    QVERIFY(m_fakes.shell.opened.isEmpty());
}

void TestMainWindow::failedExitSaveReported()
{
    QFile blocker(m_dir->path() + "/file");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a regular file can neither be opened nor created by any user, so the save fails
    // even when the tests run as root, where permission bits would not stop it.
    m_state.data.AppPath = blocker.fileName() + "/"; // a file where the state folder should be
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    // Empty until a save has failed, so the text found below comes from the exit.
    QVERIFY(main.closeError().isEmpty());
    QSignalSpy finished(&main, &MainWindow::finished);

    item(main.trayMenu(), "Exit")->trigger();
    // A failed save does not hold the program open: finished still comes, and the reason is left
    // in closeError.
    QCOMPARE(finished.count(), 1);
    QVERIFY2(main.closeError().contains(m_state.data.AppPath + "Config.cfg"),
             qPrintable(main.closeError()));
}

void TestMainWindow::stateProblemShownInTray()
{
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    // start takes a problem found earlier, while the state folder was being prepared, and passes
    // the text on unchanged under the title "Not saved".
    main.start("Settings and tasks are not saved: /x can be written by other users");
    QCOMPARE(m_fakes.notices.shown.size(), 1);
    QCOMPARE(m_fakes.notices.shown[0],
             (QStringList{"Not saved",
                          "Settings and tasks are not saved: /x can be written by other users",
                          "error"}));
}

// A settings file that cannot be read and a task file too large to read are told at start, which
// and why; the rest of the library is there, and the program runs.
void TestMainWindow::unreadFileShownAtStart()
{
    TaskList tasks(2);
    tasks[1].TaskName = "second";
    QVERIFY(saveTasks(tasks, m_state.data.AppPath));
    QFile str(m_state.data.AppPath + "Tasks/Str0");
    // Opening for writing empties the file, and resize then stretches it to 100 MB, far over the
    // 64 KiB limit named in the notice, without the test writing that much data.
    QVERIFY(str.open(QIODevice::WriteOnly) && str.resize(100 * 1000 * 1000));
    str.close();
    // A folder under the name of the settings file cannot be read as a file by any user, root
    // included.
    QVERIFY(QDir().mkdir(m_state.data.AppPath + "Config.cfg"));
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    // Task 0 is dropped and the readable one moves up to index 0, so an index in tasks() need not
    // match the number in the file name.
    QCOMPARE(main.tasks(), TaskList{tasks[1]});
    // The settings are told first, then the reminders, each as a notice of its own.
    QCOMPARE(m_fakes.notices.shown,
             (QList<QStringList>{
                 {"Not read", "Config.cfg is a folder and is not read", "error"},
                 {"Reminders not loaded",
                  QStringLiteral("1 reminder could not be read and is kept in %1Tasks: Bin0/Str0 "
                                 "(Str0: larger than 64 KiB).")
                      .arg(m_state.data.AppPath),
                  "error"}}));
    QVERIFY(tray.visible);
}

void TestMainWindow::startClearsLeftovers()
{
    TaskList tasks(1);
    QVERIFY(saveTasks(tasks, m_state.data.AppPath));
    // Made to look like what an interrupted save leaves: here a task folder, below a settings
    // file, both with a random ending.
    QDir().mkpath(m_state.data.AppPath + "Tasks.new-AbC123");
    QFile leftover(m_state.data.AppPath + "Config.cfg.AbC123");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    // Hidden entries are listed too, so a leftover starting with a dot would be seen. The exact
    // list also shows that start writes no Config.cfg of its own.
    QCOMPARE(QDir(m_state.data.AppPath)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"Tasks"});
    QCOMPARE(main.tasks(), tasks);
    // The clean-up is silent, and a missing settings file is no problem worth a notice.
    QVERIFY(m_fakes.notices.shown.isEmpty());
}

void TestMainWindow::updateTaskListReloads()
{
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    QVERIFY(main.tasks().isEmpty());
    // Saved behind main's back, as it were: main still has its empty list until reloadTasks reads
    // the folder.
    TaskList saved(3);
    QVERIFY(saveTasks(saved, m_state.data.AppPath));
    main.reloadTasks();
    QCOMPARE(main.tasks(), saved);
}

// Told once: at start, and after a save only what the save changed.
void TestMainWindow::tasksLeftOutTold()
{
    TaskList five(5);
    // Distinct names make it plain which task is missing after the load.
    for (int i = 0; i < 5; ++i)
        five[i].TaskName = QStringLiteral("Task %1").arg(i);
    QVERIFY(saveTasks(five, m_state.data.AppPath));
    QFile str(m_state.data.AppPath + "Tasks/Str2");
    // Truncated to nothing: Str2 still exists but no longer goes with its Bin2, and the pair
    // counts as damaged.
    QVERIFY(str.open(QIODevice::WriteOnly | QIODevice::Truncate));
    str.close();
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();
    // Tasks 3 and 4 move up to indexes 2 and 3; the gap is closed in memory while the files stay
    // numbered as they were.
    QCOMPARE(main.tasks(), (TaskList{five[0], five[1], five[3], five[4]}));
    QCOMPARE(m_fakes.notices.shown,
             (QList<QStringList>{{"Reminders not loaded",
                                  "1 reminder could not be read and is kept in " +
                                      m_state.data.AppPath + "Tasks: Bin2/Str2 (damaged).",
                                  "error"}}));

    // A save of two tasks keeps the pair where it is: nothing new to tell.
    m_fakes.notices.shown.clear();
    // Two tasks are written as numbers 0 and 1, so number 2 is not needed and the damaged files
    // can stay.
    QVERIFY(saveTasks(five.mid(0, 2), m_state.data.AppPath));
    main.reloadTasks();
    QVERIFY(m_fakes.notices.shown.isEmpty());

    // A save of four writes a task 2: the damaged pair moves aside, and the user learns where.
    const QDateTime now(QDate(2026, 1, 1), QTime(12, 0, 30));
    // The two tasks in memory plus five[2] and five[3] make four, numbered 0 to 3, so number 2 is
    // now wanted. The time is passed in because it names the folder the pair is moved to: 12:00:30
    // becomes "120030".
    QVERIFY(saveTasks(main.tasks() + five.mid(2, 2), m_state.data.AppPath, nullptr, now));
    main.reloadTasks();
    QCOMPARE(m_fakes.notices.shown,
             (QList<QStringList>{{"Reminders not loaded",
                                  "Reminder files that were not loaded were moved out of the "
                                  "saved reminders' way, to " +
                                      m_state.data.AppPath +
                                      "Tasks.damaged/2026-01-01-120030: Bin2, Str2.",
                                  "error"}}));
}

void TestMainWindow::findFormHandle()
{
    // Holds only if the tests before this one have left no dialog behind.
    QVERIFY(!findWindow<QDialog>());
    // Shown or not, and a derived class counts as its base.
    auto *box = new QMessageBox;
    QCOMPARE(findWindow<QDialog>(), box);
    QCOMPARE(findWindow<QMessageBox>(), box);
    delete box;
    QVERIFY(!findWindow<QDialog>());
}

void TestMainWindow::minuteTimerDrivesTheScheduler()
{
    TaskList tasks(1);
    tasks[0].Enabled = 1;
    // The notice below gives the run time as 12:30, inside the two hours the fake clock sleeps
    // through from 12:00.
    tasks[0].Frequency = Frequency::Daily; // at 12:30
    tasks[0].Hour = 12;
    tasks[0].Minute = 30;
    tasks[0].TaskName = "Lunch";
    QVERIFY(saveTasks(tasks, m_state.data.AppPath));
    // With no clock window, the ticks have just the scheduler to drive.
    m_state.config.ShowMode = ShowMode::None;
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();

    // Two hours asleep: on waking the timer fires; nothing runs late, the tray says what was
    // missed, and the next tick is armed for the next minute of the new time.
    m_fakes.time.sleepMs(2 * 3600 * 1000);
    m_fakes.minuteTimer.fire();
    // One notice and no message window wanted: a missed reminder is told, not caught up on.
    QCOMPARE(m_fakes.notices.shown.size(), 1);
    QCOMPARE(m_fakes.notices.shown[0][1],
             QStringLiteral("Missed while the computer was asleep: Lunch 12:30"));
    QVERIFY(m_fakes.minuteTimer.isActive());
    // 12:00 plus two hours is 14:00, so the next whole minute is 14:01, again with 25 ms added.
    QCOMPARE(m_fakes.minuteTimer.armedAt,
             QDateTime(QDate(2026, 1, 1), QTime(14, 1)).toMSecsSinceEpoch() + 25);

    // The clock is set: the timer fires at once and is armed again from the new time.
    m_fakes.time.setWallClock(QDateTime(QDate(2026, 1, 1), QTime(9, 15, 30)));
    m_fakes.minuteTimer.fire();
    QCOMPARE(m_fakes.minuteTimer.armedAt,
             QDateTime(QDate(2026, 1, 1), QTime(9, 16)).toMSecsSinceEpoch() + 25);

    main.close();
    // Closing must stop the timer, or a tick could still reach a program that is on its way out.
    QVERIFY(!m_fakes.minuteTimer.isActive());
}

void TestMainWindow::snoozedRemindersInTheTray()
{
    m_fakes.time.setWallClock(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    FakeTray tray;
    ThemeEngine engine;
    // Held by pointer, so the window can be replaced further down to play a restart on the same
    // state folder and tray.
    auto main = std::make_unique<MainWindow>(m_state, services(), windows(), &tray, &engine);
    main->start();
    QVERIFY(!describe(main->trayMenu()).contains("Snoozed reminders"));

    Snooze tea;
    tea.due = QDateTime(QDate(2026, 1, 1), QTime(12, 30));
    tea.title = "Tea & cake";
    tea.text = "The pot is on.";
    tea.soundOn = true;
    tea.sound = 3;
    // Copies text and sound from tea; only the time and title differ.
    Snooze call = tea;
    call.due = QDateTime(QDate(2026, 1, 2), QTime(9, 5));
    call.title = "Call";
    QString error;
    // The later one is added first, so "Tea & cake" coming out in front below shows that the
    // snoozes are kept in order of time.
    QVERIFY(main->addSnooze(call, &error));
    QVERIFY(main->addSnooze(tea, &error));
    QCOMPARE(main->pendingSnoozes().size(), 2);
    QCOMPARE(main->pendingSnoozes().first().title, "Tea & cake");

    // Index 15 is where the snoozes begin, just after Help's ten entries. In the menu the title's
    // ampersand is doubled, because Qt takes a single one as a shortcut mark. A snooze due today
    // shows the time alone, one on another day also the date.
    const QStringList withBoth{"Setup Program",
                               "-",
                               "Themes",
                               "Password",
                               "Help",
                               "  Contents",
                               "  License",
                               "  Readme",
                               "  A tip a day",
                               "  -",
                               "  Homepage",
                               "  Feedback",
                               "  Technical support",
                               "  -",
                               "  About",
                               "Snoozed reminders",
                               "  12:30  Tea && cake",
                               "    Show now",
                               "    Dismiss",
                               "  Fri 2 Jan 09:05  Call",
                               "    Show now",
                               "    Dismiss",
                               "-",
                               "Exit"};
    QCOMPARE(describe(main->trayMenu()), withBoth);
    // The tray hint is plain text, so the ampersand stays single. It names the earliest snooze and
    // counts the others.
    QCOMPARE(tray.hint, "Chronelle 1.0 Vaved Aviz\nSnoozed: Tea & cake at 12:30 (1 more)");

    // Kept across a restart.
    main->close();
    // The new window is constructed before the assignment destroys the old one, so for a moment
    // both exist. This is why the old one is closed first and the new one started afterwards.
    main = std::make_unique<MainWindow>(m_state, services(), windows(), &tray, &engine);
    main->start();
    QCOMPARE(describe(main->trayMenu()), withBoth);

    // Show now: the message window at once, and the snooze is gone.
    m_fakes.sound.played.clear();
    // item returns the topmost match, which belongs to "Tea & cake", the earliest snooze.
    item(main->trayMenu(), "Show now")->trigger();
    QList<MessageWindow *> shown = findWindows<MessageWindow>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0]->findChild<QLabel *>("titleLabel")->text(), "Tea & cake");
    QCOMPARE(m_fakes.sound.played, QStringList{":/sounds/boing.wav"});
    // Deleted here so that the check after Dismiss, which expects no message window, is not met by
    // this one.
    qDeleteAll(shown);
    // The four entries from index 15 on: the submenu itself and the one snooze left in it.
    QCOMPARE(describe(main->trayMenu()).mid(15, 4),
             (QStringList{"Snoozed reminders", "  Fri 2 Jan 09:05  Call", "    Show now",
                          "    Dismiss"}));
    // With a single snooze left, the "(1 more)" is dropped.
    QCOMPARE(tray.hint, "Chronelle 1.0 Vaved Aviz\nSnoozed: Call at Fri 2 Jan 09:05");

    // Dismiss: gone without a window; with none left the submenu goes too.
    item(main->trayMenu(), "Dismiss")->trigger();
    QVERIFY(findWindows<MessageWindow>().isEmpty());
    QVERIFY(main->pendingSnoozes().isEmpty());
    QVERIFY(!describe(main->trayMenu()).contains("Snoozed reminders"));
    QCOMPARE(tray.hint, "Chronelle 1.0 Vaved Aviz");
    main->close();
    // A second restart: had Dismiss changed just the memory, the saved snooze would come back
    // here.
    main = std::make_unique<MainWindow>(m_state, services(), windows(), &tray, &engine);
    main->start();
    QVERIFY(main->pendingSnoozes().isEmpty());
    QVERIFY(m_fakes.notices.shown.isEmpty());
}

void TestMainWindow::snoozeFromTheMessageWindow()
{
    // A reminder at 12:01 is snoozed for 10 minutes from its window, and comes back at 12:11.
    TaskList tasks(1);
    tasks[0].Enabled = 1;
    tasks[0].Frequency = Frequency::Daily;
    tasks[0].Hour = 12;
    tasks[0].Minute = 1;
    tasks[0].MsgTitle = "Stretch";
    QVERIFY(saveTasks(tasks, m_state.data.AppPath));
    m_state.config.ShowMode = ShowMode::None;
    // Needed because the test before this one may leave the shared clock elsewhere, and the
    // reminder must be due at the first tick.
    m_fakes.time.setWallClock(QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    FakeTray tray;
    ThemeEngine engine;
    MainWindow main(m_state, services(), windows(), &tray, &engine);
    main.start();

    // Moves the fake clock to the moment the timer is armed for, checks the minute and fires. From
    // 12:00 the first step is 60,025 ms. Each fire arms the next tick, so the minutes must be
    // asked for one after another. A failing QCOMPARE leaves just this lambda, not the test,
    // though the failure is still recorded.
    auto tickAt = [&](int minute) {
        m_fakes.time.advanceMs(m_fakes.minuteTimer.armedAt -
                               m_fakes.time.now().toMSecsSinceEpoch());
        QCOMPARE(m_fakes.time.now().time().minute(), minute);
        m_fakes.minuteTimer.fire();
    };
    tickAt(1);
    QList<MessageWindow *> shown = findWindows<MessageWindow>();
    QCOMPARE(shown.size(), 1);
    // Turns null by itself when the window is destroyed, so the wait below can see that the choice
    // closed it.
    QPointer<MessageWindow> window = shown[0];
    auto *snooze = window->findChild<QToolButton *>("snoozeButton");
    QVERIFY(snooze->isVisible());
    item(snooze->menu(), "10 minutes")->trigger();
    // The deletion may be left to the event loop, so it is waited for and not checked at once.
    QTRY_VERIFY(window.isNull());
    QCOMPARE(main.pendingSnoozes().size(), 1);
    // Counted from the minute, not the exact time: the clock reads 12:01:00.025, yet the snooze is
    // due at 12:11 sharp.
    QCOMPARE(main.pendingSnoozes()[0].due.time(), QTime(12, 11));
    QVERIFY(describe(main.trayMenu()).contains("  12:11  Stretch"));

    // Nine ticks, from 12:02 to 12:10, during which the reminder must stay away.
    for (int minute = 2; minute < 11; ++minute)
        tickAt(minute);
    QVERIFY(findWindows<MessageWindow>().isEmpty());
    tickAt(11);
    shown = findWindows<MessageWindow>();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0]->findChild<QLabel *>("titleLabel")->text(), "Stretch");
    // A snooze is used up when it is shown again, so the same one cannot return at the next tick.
    QVERIFY(main.pendingSnoozes().isEmpty());
    // The choice is remembered: a plain click on the next window's button snoozes 10 minutes.
    QTest::mouseClick(shown[0]->findChild<QToolButton *>("snoozeButton"), Qt::LeftButton, {},
                      QPoint(10, 10));
    QCOMPARE(main.pendingSnoozes().size(), 1);
    // 12:11 plus the remembered 10 minutes, with no choice made in the menu this time.
    QCOMPARE(main.pendingSnoozes()[0].due.time(), QTime(12, 21));
    qDeleteAll(findWindows<MessageWindow>());
    main.close();
}

// Makes the application object the widgets need before the tests run.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
