#include "app/power_off_launcher.h"
#include "core/message_sink.h"
#include "core/scheduler.h"
#include "fakes/core_fakes.h"
#include "platform/window_states.h"
#include "reminder/power_off_window.h"
#include "ui/find_window.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

template <class T> T *part(QWidget *form, const char *name)
{
    T *child = form->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

QString titleOf(QWidget *form)
{
    return part<QLabel>(form, "titleLabel")->text();
}

// The services the countdown uses, faked, and the launcher the scheduler calls.
struct Fixture {
    FakeTime time;
    RecordingPower power;
    FakeInhibitorList inhibitors;
    RecordingNotices notices;
    PowerOffLauncher launcher{power, inhibitors, time, notices};
};

} // namespace

Q_DECLARE_METATYPE(PowerOffAbility)

class TestPowerOffWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countsDownThenSwitchesOffOnce();
    void followsTheBootClock();
    void endedByTheUser_data();
    void endedByTheUser();
    void sleptThrough_data();
    void sleptThrough();
    void tasksInOneMinuteShareOneWindow();
    void listsWhatHoldsUpTheSwitchOff_data();
    void listsWhatHoldsUpTheSwitchOff();
    void saysWhenItCannotSwitchOff_data();
    void saysWhenItCannotSwitchOff();
    void takesNoFocusAndBlocksNothing();

private:
    // Opens the countdown for `taskName` and returns its window.
    PowerOffWindow *open(const QString &taskName);
    // Lets `seconds` seconds pass, the window's timer ticking each second.
    void tick(PowerOffWindow *form, int seconds);

    std::unique_ptr<Fixture> m_f;
};

void TestPowerOffWindow::init()
{
    m_f = std::make_unique<Fixture>();
}

void TestPowerOffWindow::cleanup()
{
    m_f.reset();
    qDeleteAll(findWindows<PowerOffWindow>());
}

PowerOffWindow *TestPowerOffWindow::open(const QString &taskName)
{
    m_f->launcher.powerOff(taskName);
    return findWindow<PowerOffWindow>();
}

void TestPowerOffWindow::tick(PowerOffWindow *form, int seconds)
{
    for (int i = 0; i < seconds; ++i) {
        m_f->time.advanceMs(1000);
        form->updateCountdown();
    }
}

void TestPowerOffWindow::countsDownThenSwitchesOffOnce()
{
    QPointer<PowerOffWindow> form = open("Evening");
    QVERIFY(form && form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Chronelle Shut-down"));
    QCOMPARE(titleOf(form), QStringLiteral("Switching off in 60 seconds"));
    const QLabel *title = part<QLabel>(form, "titleLabel");
    QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) <= title->contentsRect().width());
    QVERIFY(part<QLabel>(form, "taskLabel")->text().contains(QStringLiteral("“Evening”")));
    QVERIFY(!skipsTaskbar(form));

    for (int left = 59; left >= 1; --left) {
        tick(form, 1);
        QCOMPARE(titleOf(form), left == 1
                                    ? QStringLiteral("Switching off in 1 second")
                                    : QStringLiteral("Switching off in %1 seconds").arg(left));
        QCOMPARE(m_f->power.powerOffs, 0);
    }
    tick(form, 1);
    QCOMPARE(m_f->power.taskNames, QStringList{"Evening"});
    QVERIFY(m_f->notices.shown.isEmpty());
    QTRY_VERIFY(form.isNull());
}

void TestPowerOffWindow::followsTheBootClock()
{
    PowerOffWindow *form = open("Evening");
    auto *timer = part<QTimer>(form, "countdownTimer");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 1000);
    // A tick that comes late is not carried forward: the next one is armed for the next whole
    // second of the countdown, and the seconds shown are those of the boot-time clock.
    m_f->time.advanceMs(2400);
    form->updateCountdown();
    QCOMPARE(titleOf(form), QStringLiteral("Switching off in 58 seconds"));
    QVERIFY(timer->isActive());
    QVERIFY2(qAbs(timer->interval() - 600) <= 10, qPrintable(QString::number(timer->interval())));
    // Changing the wall clock changes nothing.
    m_f->time.setWallClock(m_f->time.now().addSecs(3600));
    form->updateCountdown();
    QCOMPARE(titleOf(form), QStringLiteral("Switching off in 58 seconds"));
    QCOMPARE(m_f->power.powerOffs, 0);
}

void TestPowerOffWindow::endedByTheUser_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("powerOffs");

    QTest::newRow("Switch off now") << "now" << 1;
    QTest::newRow("Cancel") << "cancel" << 0;
    QTest::newRow("Esc") << "escape" << 0;
    QTest::newRow("window frame") << "frame" << 0;
}

void TestPowerOffWindow::endedByTheUser()
{
    QFETCH(QString, way);
    QFETCH(int, powerOffs);

    QPointer<PowerOffWindow> form = open("Evening");
    tick(form, 10);
    if (way == "now")
        QTest::mouseClick(part<QPushButton>(form, "switchOffButton"), Qt::LeftButton);
    else if (way == "cancel")
        QTest::mouseClick(part<QPushButton>(form, "cancelButton"), Qt::LeftButton);
    else if (way == "escape")
        QTest::keyClick(form, Qt::Key_Escape);
    else
        form->windowHandle()->close();

    // At once, without waiting for the countdown.
    QCOMPARE(m_f->power.powerOffs, powerOffs);
    if (powerOffs) {
        QCOMPARE(m_f->power.taskNames, QStringList{"Evening"});
        QVERIFY(m_f->notices.shown.isEmpty());
    } else {
        QCOMPARE(m_f->notices.shown.size(), 1);
        QCOMPARE(m_f->notices.shown[0][0], QStringLiteral("Not switched off"));
        QVERIFY(m_f->notices.shown[0][1].contains(QStringLiteral("“Evening” was cancelled")));
        QCOMPARE(m_f->notices.shown[0][2], QStringLiteral("info"));
    }
    QTRY_VERIFY(form.isNull());
    QCOMPARE(m_f->power.powerOffs, powerOffs);
    QCOMPARE(m_f->notices.shown.size(), powerOffs ? 0 : 1);

    // The next shut-down task has a countdown of its own, from the start.
    PowerOffWindow *next = open("Night");
    QVERIFY(next);
    QCOMPARE(titleOf(next), QStringLiteral("Switching off in 60 seconds"));
    QCOMPARE(next->taskNames(), QStringList{"Night"});
}

void TestPowerOffWindow::sleptThrough_data()
{
    QTest::addColumn<int>("awakeSeconds"); // of the countdown before the computer slept
    QTest::addColumn<int>("sleptSeconds");

    QTest::newRow("a short sleep early on") << 5 << 10;
    QTest::newRow("a night, late in the countdown") << 58 << 8 * 3600;
    QTest::newRow("asleep at the very start") << 0 << 120;
}

void TestPowerOffWindow::sleptThrough()
{
    QFETCH(int, awakeSeconds);
    QFETCH(int, sleptSeconds);

    QPointer<PowerOffWindow> form = open("Evening");
    tick(form, awakeSeconds);
    // Qt's timers stand still while the computer sleeps; the boot-time clock does not.
    m_f->time.sleepMs(qint64(sleptSeconds) * 1000);
    form->updateCountdown();
    QCOMPARE(m_f->power.powerOffs, 0);
    QCOMPARE(m_f->notices.shown.size(), 1);
    QVERIFY(m_f->notices.shown[0][1].contains(QStringLiteral("slept")));
    QTRY_VERIFY(form.isNull());
    QCOMPARE(m_f->power.powerOffs, 0);
}

void TestPowerOffWindow::tasksInOneMinuteShareOneWindow()
{
    // The scheduler's tick, two shut-down tasks due in it (and a third task of the same name).
    auto shutDown = [](const QString &name) {
        Task t;
        t.Enabled = 1;
        t.Frequency = Frequency::Daily;
        t.Hour = 22;
        t.Action = TaskAction::ShutDown;
        t.ShutSoundOn = 1;
        t.ShutSound = 17;
        t.TaskName = name;
        return t;
    };
    struct NoMessages : IMessageSink {
        void showMessageWindow(const QString &, const QString &, quint8, quint8, bool,
                               qint32) override
        {
        }
    } messages;
    RecordingShell shell;
    RecordingSound sound;
    const AppPaths data{"/app/", "/app/", "/app/chronelle"};
    const SchedulerOutputs out{messages, shell, m_f->launcher, sound, data, m_f->notices};
    runDueTasks({shutDown("Evening"), shutDown("Backup done"), shutDown("Evening")},
                QDateTime(QDate(2026, 3, 2), QTime(22, 0, 0)), out);

    QCOMPARE(findWindows<PowerOffWindow>().size(), 1);
    PowerOffWindow *form = findWindow<PowerOffWindow>();
    QCOMPARE(sound.played.size(), 3); // each task's sound, before its countdown
    QCOMPARE(form->taskNames(), (QStringList{"Evening", "Backup done"}));
    QVERIFY(
        part<QLabel>(form, "taskLabel")
            ->text()
            .startsWith(QStringLiteral("The shut-down tasks “Evening” and “Backup done” switch")));
    // The second task did not start the minute again.
    tick(form, 30);
    m_f->launcher.powerOff("Late");
    tick(form, 30);
    QCOMPARE(m_f->power.powerOffs, 1);
    QCOMPARE(m_f->power.taskNames, QStringList{"Evening, Backup done, Late"});
    QTRY_VERIFY(findWindows<PowerOffWindow>().isEmpty());
}

void TestPowerOffWindow::listsWhatHoldsUpTheSwitchOff_data()
{
    QTest::addColumn<QList<Inhibitor>>("inhibitors");
    QTest::addColumn<QStringList>("lines"); // empty: no list shown

    const QString heading = "Programs that may hold it up:";
    QTest::newRow("none") << QList<Inhibitor>{} << QStringList{};
    QTest::newRow("one blocking") << QList<Inhibitor>{{"shutdown:sleep", "Firefox",
                                                       "Downloading a file", "block"}}
                                  << QStringList{heading, "• Firefox: Downloading a file (blocks)"};
    QTest::newRow("one delaying") << QList<Inhibitor>{{"shutdown", "Backup", "Copying", "delay"}}
                                  << QStringList{heading, "• Backup: Copying (delays)"};
    QTest::newRow("one not about switching off")
        << QList<Inhibitor>{{"idle:sleep", "Player", "Playing a film", "block"}} << QStringList{};
    QList<Inhibitor> many;
    for (int i = 1; i <= 7; ++i)
        many << Inhibitor{"shutdown", QStringLiteral("Program %1").arg(i), "Busy", "block"};
    QTest::newRow("more than fit") << many
                                   << QStringList{heading,
                                                  "• Program 1: Busy (blocks)",
                                                  "• Program 2: Busy (blocks)",
                                                  "• Program 3: Busy (blocks)",
                                                  "• Program 4: Busy (blocks)",
                                                  "• Program 5: Busy (blocks)",
                                                  "• and 2 more"};
}

void TestPowerOffWindow::listsWhatHoldsUpTheSwitchOff()
{
    QFETCH(QList<Inhibitor>, inhibitors);
    QFETCH(QStringList, lines);

    PowerOffWindow *form = open("A name long enough to take the task's text onto a third line");
    auto *list = part<QLabel>(form, "inhibitorsLabel");
    // Asked for once, as the window opened; until the answer comes there is no list.
    QCOMPARE(m_f->inhibitors.reads, 1);
    QVERIFY(list->isHidden());
    const int heightBefore = form->height();

    m_f->inhibitors.inhibitors = inhibitors;
    m_f->inhibitors.deliver();
    QCOMPARE(list->isVisible(), !lines.isEmpty());
    if (lines.isEmpty()) {
        QCOMPARE(form->height(), heightBefore);
        return;
    }
    QCOMPARE(list->text().split('\n'), lines);
    QCOMPARE(list->textFormat(), Qt::PlainText);
    QVERIFY(form->height() > heightBefore);
    // The window grows to show every line: nothing is cut off.
    QTRY_VERIFY(list->height() >= list->heightForWidth(list->width()));
    const QLabel *task = part<QLabel>(form, "taskLabel");
    QVERIFY(task->height() >= task->heightForWidth(task->width()));
    QVERIFY(form->geometry().contains(
        part<QPushButton>(form, "cancelButton")->geometry().bottomRight() + form->pos()));
}

void TestPowerOffWindow::saysWhenItCannotSwitchOff_data()
{
    QTest::addColumn<PowerOffAbility>("ability");
    QTest::addColumn<QString>("told"); // the end of what the window says; empty: nothing

    QTest::newRow("possible") << PowerOffAbility::Possible << QString();
    QTest::newRow("not known") << PowerOffAbility::Unknown << QString();
    QTest::newRow("not allowed") << PowerOffAbility::NotAllowed
                                 << "the system does not allow this user to do it.";
    QTest::newRow("not available")
        << PowerOffAbility::NotAvailable << "the system says that switching off is not available.";
    QTest::newRow("no logind") << PowerOffAbility::NoLogind
                               << "systemd-logind, which does it, is not running.";
    QTest::newRow("no system bus") << PowerOffAbility::NoBus << "the system bus cannot be reached.";
}

// Whether the computer can be switched off is asked as the countdown opens, and a power-off that
// cannot happen is told in the window from then on, not only once "Switch off now" has failed.
void TestPowerOffWindow::saysWhenItCannotSwitchOff()
{
    QFETCH(PowerOffAbility, ability);
    QFETCH(QString, told);

    PowerOffWindow *form = open("Evening");
    auto *label = part<QLabel>(form, "powerLabel");
    QCOMPARE(m_f->power.checks, 1);
    QVERIFY(label->isHidden());
    const int heightBefore = form->height();

    m_f->power.ability = ability;
    m_f->power.answerChecks();
    QCOMPARE(label->isVisible(), !told.isEmpty());
    if (told.isEmpty()) {
        QCOMPARE(form->height(), heightBefore);
    } else {
        QCOMPARE(label->text(), "The computer cannot be switched off: " + told);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(form->height() > heightBefore);
    }
    // With the programs that hold it up listed as well, every text is whole and the buttons
    // stay in the window.
    m_f->inhibitors.inhibitors = {{"shutdown", "Backup", "Copying the photographs", "delay"}};
    m_f->inhibitors.deliver();
    for (const char *name : {"taskLabel", "powerLabel", "inhibitorsLabel"}) {
        const QLabel *text = part<QLabel>(form, name);
        QVERIFY2(text->isHidden() || text->height() >= text->heightForWidth(text->width()), name);
    }
    QVERIFY(form->geometry().contains(
        part<QPushButton>(form, "cancelButton")->geometry().bottomRight() + form->pos()));
    // The countdown goes on as before; the user decides.
    tick(form, 1);
    QCOMPARE(titleOf(form), QStringLiteral("Switching off in 59 seconds"));
    QCOMPARE(m_f->power.checks, 1);
}

void TestPowerOffWindow::takesNoFocusAndBlocksNothing()
{
    // The user is typing in another window of the program when the task comes due.
    QWidget editor;
    auto *edit = new QLineEdit(&editor);
    auto *button = new QPushButton(QStringLiteral("Send"), &editor);
    auto *layout = new QVBoxLayout(&editor);
    layout->addWidget(edit);
    layout->addWidget(button);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    PowerOffWindow *form = open("Evening");
    m_f->inhibitors.deliver();
    QVERIFY(form->isVisible());
    // The desktop is asked to show it without handing it the focus (the offscreen platform used
    // here gives every new window the focus, so only the request can be seen), and above other
    // windows.
    QVERIFY(form->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
    // It blocks nothing: the other window still takes the user's typing and clicks.
    QVERIFY(!form->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QSignalSpy sent(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(sent.size(), 1);
    QTest::keyClicks(edit, "Dear Sir");
    QCOMPARE(edit->text(), QStringLiteral("Dear Sir"));

    // Once activated by a click, the keyboard starts on Cancel, and no button is a default that
    // Enter would press: a stray key never switches the computer off.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), part<QPushButton>(form, "cancelButton"));
    for (QPushButton *b : form->findChildren<QPushButton *>()) {
        QVERIFY(!b->isDefault() && !b->autoDefault());
        QVERIFY(b->sizeHint().width() <= b->width());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(m_f->power.powerOffs, 0);

    // Every control has a name a screen reader reads.
    for (QWidget *control : form->findChildren<QWidget *>()) {
        if (control->isHidden() ||
            (!qobject_cast<QLabel *>(control) && !qobject_cast<QPushButton *>(control)))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(a && !a->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
}

QTEST_MAIN(TestPowerOffWindow)
#include "tst_power_off_window.moc"
