// The setup window inside the program: opened from the tray, saved into the program's settings,
// files and clock window, and closed when the program ends.
#include "app/main_window.h"
#include "clock/clock_window.h"
#include "core/config.h"
#include "fakes/fake_tray.h"
#include "fakes/window_fakes.h"
#include "fixtures/full_disk.h"
#include "setup/setup_window.h"
#include "ui/find_window.h"
#include "ui/theme_engine.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QAction *trayItem(const QMenu *menu, const QString &caption)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == caption)
            return a;
    }
    qFatal("no tray item %s", qPrintable(caption));
}

QAction *menuItem(QWidget *window, const char *name)
{
    auto *found = window->findChild<QAction *>(QLatin1String(name));
    if (!found)
        qFatal("no menu item %s", name);
    return found;
}

bool saveEnabled(QWidget *window)
{
    return window->findChild<QToolButton *>(QStringLiteral("saveButton"))->isEnabled();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSetupFlow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void trayOpensOneWindow_data();
    void trayOpensOneWindow();
    void passwordAndTipFirst_data();
    void passwordAndTipFirst();
    void repeatedRequestsWhileAsking();
    void saveRecreatesClockWindow_data();
    void saveRecreatesClockWindow();
    void autorunSaved();
    void saveWritesFilesAndReloads();
    void failedSaveKeepsEverything();
    void partialSaveReports_data();
    void partialSaveReports();
    void exitAsksSaveQuestion_data();
    void exitAsksSaveQuestion();
    void exitStaysWhenSaveFails();
    void closeEndsAfterQuestion();
    void sessionEndAsksNothing_data();
    void sessionEndAsksNothing();

private:
    MainWindow &startProgram();
    SetupWindow *openSetup();

    std::unique_ptr<QTemporaryDir> m_dir;
    AppState m_state;
    FakeServices m_fakes;
    FakePrompter m_prompter;
    RecordingDialogs m_dialogs;
    ScriptedTaskEditor m_editor;
    FakeTray m_tray;
    std::unique_ptr<ThemeEngine> m_engine;
    std::unique_ptr<MainWindow> m_main;
};

void TestSetupFlow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_state = AppState{};
    m_state.data =
        AppPaths{m_dir->path() + "/", m_dir->path() + "/docs/", m_dir->path() + "/chronelle"};
    m_prompter = FakePrompter();
    m_dialogs = RecordingDialogs();
    m_fakes.autostart.calls.clear();
}

void TestSetupFlow::cleanup()
{
    m_main.reset();
    qDeleteAll(findWindows<SetupWindow>());
    qDeleteAll(findWindows<ClockWindow>());
    m_engine.reset();
}

MainWindow &TestSetupFlow::startProgram()
{
    m_engine = std::make_unique<ThemeEngine>();
    m_main = std::make_unique<MainWindow>(m_state, m_fakes.services(),
                                          WindowServices{m_prompter, m_dialogs, m_editor}, &m_tray,
                                          m_engine.get());
    m_main->start();
    return *m_main;
}

SetupWindow *TestSetupFlow::openSetup()
{
    trayItem(m_main->trayMenu(), QStringLiteral("Setup Program"))->trigger();
    return findWindow<SetupWindow>();
}

void TestSetupFlow::trayOpensOneWindow_data()
{
    QTest::addColumn<bool>("byIcon");
    QTest::newRow("Setup Program") << false;
    QTest::newRow("the icon activated") << true;
}

void TestSetupFlow::trayOpensOneWindow()
{
    QFETCH(bool, byIcon);
    TaskList tasks(2);
    tasks[0].TaskName = QStringLiteral("Standup");
    QVERIFY(saveTasks(tasks, m_state.data.AppPath));
    MainWindow &main = startProgram();

    if (byIcon)
        emit m_tray.activated();
    else
        trayItem(main.trayMenu(), QStringLiteral("Setup Program"))->trigger();
    QPointer<SetupWindow> window = findWindow<SetupWindow>();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->taskList(), tasks);
    QCOMPARE(m_dialogs.opened, QStringList{"password"});

    // A second request while it is open does nothing: same window, changes kept.
    menuItem(window, "autorunAction")->trigger();
    openSetup();
    emit m_tray.activated();
    QCOMPARE(findWindows<SetupWindow>().size(), 1);
    QCOMPARE(findWindow<SetupWindow>(), window.data());
    QVERIFY(saveEnabled(window));
    QCOMPARE(m_dialogs.opened, QStringList{"password"});
}

void TestSetupFlow::passwordAndTipFirst_data()
{
    QTest::addColumn<bool>("passwordRight");
    QTest::addColumn<int>("showTips");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("opened");

    QTest::newRow("right password, no tip") << true << 0 << QStringList{"password"} << true;
    QTest::newRow("right password, tips on") << true << 1 << QStringList{"password", "tip"} << true;
    QTest::newRow("wrong password or cancelled") << false << 1 << QStringList{"password"} << false;
}

void TestSetupFlow::passwordAndTipFirst()
{
    QFETCH(bool, passwordRight);
    QFETCH(int, showTips);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, opened);

    m_dialogs.passwordAnswer = passwordRight;
    MainWindow &main = startProgram();
    m_state.config.ShowTips = quint8(showTips);
    Q_UNUSED(main);
    QCOMPARE(openSetup() != nullptr, opened);
    QCOMPARE(m_dialogs.opened, dialogs);
}

// The password and the tip on the way to the setup window do not wait: while either is open the
// program goes on, and another activation of the icon (each click of a double click on a
// StatusNotifierItem panel is one) or "Setup Program" opens nothing more.
void TestSetupFlow::repeatedRequestsWhileAsking()
{
    m_dialogs.holdDialogs = true;
    startProgram();
    m_state.config.ShowTips = 1;

    emit m_tray.activated();
    emit m_tray.activated();
    openSetup();
    QCOMPARE(m_dialogs.opened, QStringList{"password"});
    QVERIFY(!findWindow<SetupWindow>());

    m_dialogs.answerPassword(true);
    emit m_tray.activated();
    QCOMPARE(m_dialogs.opened, (QStringList{"password", "tip"}));
    QVERIFY(!findWindow<SetupWindow>());

    m_dialogs.closeTip();
    QCOMPARE(findWindows<SetupWindow>().size(), 1);
    emit m_tray.activated();
    QCOMPARE(m_dialogs.opened, (QStringList{"password", "tip"}));

    // Refused or cancelled, the way is free again.
    qDeleteAll(findWindows<SetupWindow>());
    emit m_tray.activated();
    m_dialogs.answerPassword(false);
    QVERIFY(!findWindow<SetupWindow>());
    emit m_tray.activated();
    QCOMPARE(m_dialogs.opened.count(QStringLiteral("password")), 3);
}

void TestSetupFlow::saveRecreatesClockWindow_data()
{
    QTest::addColumn<int>("storedMode");
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("savedMode");
    QTest::addColumn<bool>("clockShown");

    QTest::newRow("clock to stopwatch") << 0 << "showStopwatchAction" << 1 << true;
    QTest::newRow("clock to countdown") << 0 << "showCountdownAction" << 2 << true;
    QTest::newRow("clock to none") << 0 << "showNoneAction" << 3 << false;
    QTest::newRow("none to clock") << 3 << "showClockAction" << 0 << true;
}

void TestSetupFlow::saveRecreatesClockWindow()
{
    QFETCH(int, storedMode);
    QFETCH(QString, item);
    QFETCH(int, savedMode);
    QFETCH(bool, clockShown);

    Config stored;
    stored.ShowMode = ShowMode(storedMode);
    QVERIFY(saveConfig(stored, m_state.data, m_fakes.autostart));
    startProgram();
    QPointer<ClockWindow> before = findWindow<ClockWindow>();
    QCOMPARE(before != nullptr, storedMode != 3);
    SetupWindow *window = openSetup();

    // Nothing changes on screen before the save.
    menuItem(window, qPrintable(item))->trigger();
    QCOMPARE(findWindow<ClockWindow>(), before.data());
    QVERIFY(window->saveChanges());

    QCOMPARE(int(m_state.config.ShowMode), savedMode);
    QVERIFY(!before); // the old one is gone at once
    ClockWindow *after = findWindow<ClockWindow>();
    QCOMPARE(after != nullptr, clockShown);
    if (after) {
        QVERIFY(after->isVisible());
        // The stopwatch and the countdown have their menus; the clock has none.
        QTest::mouseClick(after, Qt::RightButton, {}, QPoint(5, 5));
        QWidget *menu = QApplication::activePopupWidget();
        const bool hasMenu = qobject_cast<QMenu *>(menu) != nullptr;
        if (menu)
            menu->close();
        QCOMPARE(hasMenu, savedMode == 1 || savedMode == 2);
    }
    QCOMPARE(readFile(m_state.data.AppPath + "Config.cfg"), configToBytes(m_state.config));
}

void TestSetupFlow::autorunSaved()
{
    startProgram();
    SetupWindow *window = openSetup();
    menuItem(window, "autorunAction")->trigger();
    QVERIFY(window->saveChanges());
    QCOMPARE(m_fakes.autostart.calls, QStringList{"set " + m_state.data.ExePath});
    QCOMPARE(int(m_state.config.Autorun), 1);

    menuItem(window, "autorunAction")->trigger();
    QVERIFY(window->saveChanges());
    QCOMPARE(m_fakes.autostart.calls, (QStringList{"set " + m_state.data.ExePath, "remove"}));
    QCOMPARE(int(m_state.config.Autorun), 0);
}

void TestSetupFlow::saveWritesFilesAndReloads()
{
    MainWindow &main = startProgram();
    SetupWindow *window = openSetup();
    // Settings the window does not show are taken as they are at the moment of the save: the
    // clock window was dragged meanwhile.
    m_state.config.ClockLeft = 432;
    TaskList edited(3);
    edited[2].TaskName = QStringLiteral("Backup");
    window->setTaskList(edited);
    menuItem(window, "showStopwatchAction")->trigger();
    QVERIFY(main.tasks().isEmpty()); // nothing reaches the program before the save

    QVERIFY(window->saveChanges());
    QVERIFY(!saveEnabled(window));
    QCOMPARE(main.tasks(), edited);
    TaskList onDisk;
    QVERIFY(loadTasks(onDisk, m_state.data.AppPath));
    QCOMPARE(onDisk, edited);
    QCOMPARE(m_state.config.ClockLeft, 432);
    QCOMPARE(readFile(m_state.data.AppPath + "Config.cfg"), configToBytes(m_state.config));
}

void TestSetupFlow::failedSaveKeepsEverything()
{
    Config stored;
    stored.HourSound = 5;
    QVERIFY(saveConfig(stored, m_state.data, m_fakes.autostart));
    TaskList old(2);
    old[0].TaskName = QStringLiteral("Old");
    QVERIFY(saveTasks(old, m_state.data.AppPath));
    const QByteArray oldConfig = readFile(m_state.data.AppPath + "Config.cfg");
    MainWindow &main = startProgram();
    SetupWindow *window = openSetup();
    window->setTaskList(TaskList(5));
    menuItem(window, "showCountdownAction")->trigger();

    bool saved = true;
    {
        FullDisk full(4);
        saved = window->saveChanges();
    }
    QVERIFY(!saved);
    QVERIFY(window->isVisible());
    QVERIFY(saveEnabled(window));
    QCOMPARE(window->taskList().size(), 5);
    auto *report = window->findChild<QMessageBox *>(QStringLiteral("failureBox"));
    QVERIFY(report);
    QVERIFY2(report->text().contains("Config.cfg") && report->text().contains("Tasks"),
             qPrintable(report->text()));
    QCOMPARE(readFile(m_state.data.AppPath + "Config.cfg"), oldConfig);
    TaskList onDisk;
    QVERIFY(loadTasks(onDisk, m_state.data.AppPath));
    QCOMPARE(onDisk, old);
    QCOMPARE(main.tasks(), old);

    // Once the disk has room again, the same changes save.
    report->close();
    QVERIFY(window->saveChanges());
    QVERIFY(loadTasks(onDisk, m_state.data.AppPath));
    QCOMPARE(onDisk.size(), 5);
}

void TestSetupFlow::partialSaveReports_data()
{
    QTest::addColumn<QString>("failing"); // "tasks", "settings" or "both"
    QTest::addColumn<QString>("reportStart");
    QTest::addColumn<QString>("reportNames");
    QTest::newRow("the reminders fail")
        << "tasks"
        << "Config.cfg was saved; " << QStringLiteral("Tasks was not saved");
    QTest::newRow("the settings fail")
        << "settings"
        << "The reminders were saved; " << QStringLiteral("Config.cfg");
    QTest::newRow("both fail") << "both"
                               << "The changes could not be saved.\n"
                               << QStringLiteral("Config.cfg");
}

// A save that fails in part says which was saved and why the other was not; settings that could
// not be saved do not stay live, so "No" at Exit keeps the ones saved last.
void TestSetupFlow::partialSaveReports()
{
    QFETCH(QString, failing);
    QFETCH(QString, reportStart);
    QFETCH(QString, reportNames);
    if (failing == QLatin1String("settings"))
        QVERIFY(QDir().mkpath(m_state.data.AppPath + "Config.cfg"));
    startProgram();
    SetupWindow *window = openSetup();
    TaskList tasks(1);
    tasks[0].MsgText = QString(150, QLatin1Char('x')); // a string file of more than 100 bytes
    window->setTaskList(tasks);
    menuItem(window, "showStopwatchAction")->trigger();

    bool saved = true;
    {
        // Room for the 68 bytes of the settings, not for the task's string file; none at all; or
        // all the room needed (the settings fail for their own reason).
        FullDisk full(failing == QLatin1String("tasks")  ? 100
                      : failing == QLatin1String("both") ? 4
                                                         : RLIM_INFINITY);
        saved = window->saveChanges();
    }
    QVERIFY(!saved);
    auto *report = window->findChild<QMessageBox *>(QStringLiteral("failureBox"));
    QVERIFY(report);
    QVERIFY2(report->text().startsWith(reportStart), qPrintable(report->text()));
    QVERIFY2(report->text().contains(reportNames), qPrintable(report->text()));
    const bool settingsSaved = failing == QLatin1String("tasks");
    QCOMPARE(int(m_state.config.ShowMode), settingsSaved ? 1 : 0);
    QCOMPARE(m_main->tasks().size(), failing == QLatin1String("settings") ? 1 : 0);
    QVERIFY(saveEnabled(window));
}

void TestSetupFlow::exitAsksSaveQuestion_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<int>("savedShowMode");

    QTest::newRow("clean: nothing asked") << false << int(CatalogAnswer::Yes) << QList<int>() << 0;
    QTest::newRow("changed, Yes saves") << true << int(CatalogAnswer::Yes) << QList<int>{1} << 1;
    QTest::newRow("changed, No discards") << true << int(CatalogAnswer::No) << QList<int>{1} << 0;
}

void TestSetupFlow::exitAsksSaveQuestion()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(QList<int>, asked);
    QFETCH(int, savedShowMode);

    MainWindow &main = startProgram();
    QPointer<SetupWindow> window = openSetup();
    if (changed)
        menuItem(window, "showStopwatchAction")->trigger();
    m_prompter.answer = CatalogAnswer(answer);
    QSignalSpy finished(&main, &MainWindow::finished);

    trayItem(main.trayMenu(), QStringLiteral("Exit"))->trigger();
    QCOMPARE(m_prompter.asked, asked);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!window);
    Config onDisk;
    QVERIFY(loadConfig(onDisk, m_state.data));
    QCOMPARE(int(onDisk.ShowMode), savedShowMode);
}

void TestSetupFlow::exitStaysWhenSaveFails()
{
    MainWindow &main = startProgram();
    SetupWindow *window = openSetup();
    menuItem(window, "showStopwatchAction")->trigger();
    m_prompter.answer = CatalogAnswer::Yes;
    QSignalSpy finished(&main, &MainWindow::finished);
    {
        FullDisk full(4);
        trayItem(main.trayMenu(), QStringLiteral("Exit"))->trigger();
    }
    // The changes could not be written: the window and the program stay, nothing is lost.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(findWindow<SetupWindow>(), window);
    QVERIFY(window->isVisible());
    QVERIFY(saveEnabled(window));

    // Once the disk has room, Exit asks again and ends the program.
    trayItem(main.trayMenu(), QStringLiteral("Exit"))->trigger();
    QCOMPARE(m_prompter.asked, (QList<int>{1, 1}));
    QTRY_COMPARE(finished.count(), 1);
}

// The main window closed by any other way than Exit: the setup window asks its question once,
// even when asked again meanwhile, and the program ends after the answer, even when the save
// failed.
void TestSetupFlow::closeEndsAfterQuestion()
{
    MainWindow &main = startProgram();
    QPointer<SetupWindow> window = openSetup();
    menuItem(window, "showStopwatchAction")->trigger();
    m_prompter.holdAnswers = true;
    QSignalSpy finished(&main, &MainWindow::finished);

    main.close();
    main.close();
    trayItem(main.trayMenu(), QStringLiteral("Exit"))->trigger();
    QCOMPARE(m_prompter.asked, QList<int>{1});
    QVERIFY(window);
    QCOMPARE(finished.count(), 0);
    {
        FullDisk full(4);
        m_prompter.answerPending(CatalogAnswer::Yes);
    }
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!window);
    QVERIFY(m_prompter.pending.isEmpty());
}

void TestSetupFlow::sessionEndAsksNothing_data()
{
    QTest::addColumn<bool>("questionOpen");
    QTest::newRow("unsaved changes") << false;
    QTest::newRow("the save question already open") << true;
}

// A signal or the session ending ends the program at once: nothing is asked (or waited for), the
// setup window's unsaved changes are discarded, and the settings are written as at every exit.
void TestSetupFlow::sessionEndAsksNothing()
{
    QFETCH(bool, questionOpen);
    MainWindow &main = startProgram();
    QPointer<SetupWindow> window = openSetup();
    menuItem(window, "showStopwatchAction")->trigger();
    m_state.config.ClockLeft = 321; // the clock window was dragged meanwhile
    m_prompter.holdAnswers = true;
    if (questionOpen)
        window->close();
    QSignalSpy finished(&main, &MainWindow::finished);

    main.endNow();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!window);
    QCOMPARE(m_prompter.asked, questionOpen ? QList<int>{1} : QList<int>{});
    Config onDisk;
    QVERIFY(loadConfig(onDisk, m_state.data));
    QCOMPARE(int(onDisk.ShowMode), 0);
    QCOMPARE(onDisk.ClockLeft, 321);
}

QTEST_MAIN(TestSetupFlow)
#include "tst_setup_flow.moc"
