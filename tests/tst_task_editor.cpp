/*
 * Drives the task editor as a user would and checks what its controls show, what they switch on or
 * off, and which task comes back. Most tests are tables whose rows give a stored task, steps such
 * as "click runRadio" and the expected state: open() shows an editor wired to recorders, act()
 * plays a step, and part(), front() and disabledDependents() read the outcome. Other tests go
 * through TaskEditorLauncher with fake services, to check modality, the real preview window and
 * the file browser. cleanup() runs after each row, so no editor or recording carries over.
 */
#include "app/task_editor_launcher.h"
#include "core/message_sink.h"
#include "core/resource_names.h"
#include "fakes/core_fakes.h"
#include "reminder/message_window.h"
#include "reminder/task_editor.h"
#include "ui/find_window.h"
#include "ui/pictures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

namespace {

// Takes the place of the message window and turns each request into one line, so a test can
// compare all six values with a single literal such as "Title|Text|4|6|1|10".
class RecordingMessages : public IMessageSink
{
public:
    void showMessageWindow(const QString &title, const QString &text, quint8 icon, quint8 sound,
                           bool soundOn, qint32 closeSecs) override
    {
        // Numbers come out as plain decimals and the flag as 1 or 0.
        shown << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(title, text)
                     .arg(icon)
                     .arg(sound)
                     .arg(soundOn)
                     .arg(closeSecs);
    }
    // One entry per request, in order. Comparing the whole list therefore also catches a message
    // shown twice.
    QStringList shown;
};

// The order matters: taskOf() casts the value straight to TaskAction, and loadState() uses the
// stored action as an index into the message, run and shut-down buttons.
enum Kind { MessageTask, RunTask, ShutDownTask };

// A task of each action with every setting on, as the Reminder page makes a new one.
Task taskOf(Kind kind)
{
    Task task;
    task.Enabled = 1;
    task.TaskName = QStringLiteral("Tea");
    // 5 March 2004 was a Friday. Day, hour and minute have one digit each, so the tests can see
    // the leading zero in "05" and "07".
    task.Year = 2004;
    task.Month = 3;
    task.Day = 5;
    task.Hour = 7;
    task.Minute = 5;
    task.Frequency = Frequency::Daily;
    task.Action = TaskAction(kind);
    task.MsgTitle = QStringLiteral("Title");
    task.MsgText = QStringLiteral("Text");
    task.MsgSoundOn = 1;
    // The three sounds are 6, 7 and 8 and the two lead times 3 and 4, so a control that reads or
    // plays its neighbour's value shows up as a wrong number.
    task.MsgSound = 6;
    task.MsgIcon = 4;
    task.MsgCloseSecs = 10;
    task.FileName = QStringLiteral("/usr/bin/true");
    task.RunSoundOn = 1;
    task.RunSound = 7;
    task.RunMsgOn = 1;
    task.RunLeadMins = 3;
    task.ShutSoundOn = 1;
    task.ShutSound = 8;
    task.ShutMsgOn = 1;
    task.ShutLeadMins = 4;
    return task;
}

// The controls that follow a check box.
const QStringList Dependents = {
    "messageSoundCombo", "messagePlayButton", "closeSecondsSpin", "secondsLabel", "runSoundCombo",
    "runPlayButton",     "runMessageButton",  "runLeadSpin",      "runLeadLabel", "shutSoundCombo",
    "shutPlayButton",    "shutMessageButton", "shutLeadSpin",     "shutLeadLabel"};

} // namespace

class TestTaskEditor : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void loadState_data();
    void loadState();
    void dates_data();
    void dates();
    void spins_data();
    void spins();
    void controlEffects_data();
    void controlEffects();
    void preview_data();
    void preview();
    void okBuildsTheTask_data();
    void okBuildsTheTask();
    void lengthLimits_data();
    void lengthLimits();
    void launcher_data();
    void launcher();
    void previewClosesWhileEditorOpen();
    void previewIsOneWindow();
    void browseByScreenReader();
    void keyboardAndNames();

private:
    TaskEditor *open(const Task &task);
    template <class T> T *part(const QString &name) const;
    QStringList disabledDependents() const;
    QString front() const;
    void act(const QString &step);

    // The editor writes to these two recorders while it lives, so they must outlast it; cleanup()
    // deletes the editor before it replaces them.
    RecordingSound m_sound;
    RecordingMessages m_messages;
    // Owned by the test and null between tests. Tests that go through the launcher leave it null
    // and delete their editor themselves or let the page take it along.
    TaskEditor *m_editor = nullptr;
    // What the replaced file chooser answers. It is read when the browse button is used, so it can
    // be set at any time before that.
    QString m_chosenFile;
};

// Qt Test calls this after every test function and every data row, also when one has failed
// halfway. Deleting a null editor does nothing.
void TestTaskEditor::cleanup()
{
    delete m_editor;
    m_editor = nullptr;
    m_sound = RecordingSound();
    m_messages = RecordingMessages();
}

// The pointer in m_editor is overwritten without a look at the old one, so a test that opens a
// second editor must delete the first itself.
TaskEditor *TestTaskEditor::open(const Task &task)
{
    m_editor = new TaskEditor(m_sound, m_messages);
    // Replaces the file browser with an answer given at once. A wrong caption is not reported
    // here: it puts "wrong caption" into the file name field, where the comparison of that field
    // fails.
    m_editor->setFileChooser([this](QWidget *, const QString &caption,
                                    const std::function<void(const QString &)> &chosen) {
        chosen(caption != QLatin1String("Select a program or document")
                   ? QStringLiteral("wrong caption")
                   : m_chosenFile);
    });
    m_editor->setTask(task);
    m_editor->show();
    // Simulated clicks need a window that is really on the screen. QVERIFY returns without a value
    // and so cannot be used in a function that returns a pointer; qFatal ends the run instead.
    if (!QTest::qWaitForWindowExposed(m_editor))
        qFatal("the editor was not shown");
    return m_editor;
}

// Searches the whole tree below the editor by object name and type, hidden pages included. A
// misspelt name or a wrong type ends the run here rather than as a null pointer in the caller.
template <class T> T *TestTaskEditor::part(const QString &name) const
{
    T *child = m_editor->findChild<T *>(name);
    if (!child)
        qFatal("no control %s", qPrintable(name));
    return child;
}

// The result follows the order of Dependents, and lists are compared in order, so the expected
// lists in the tables must keep that order too. Being hidden does not count as disabled: controls
// on pages behind the front one are reported by their own state.
QStringList TestTaskEditor::disabledDependents() const
{
    QStringList off;
    for (const QString &name : Dependents) {
        if (!part<QWidget>(name)->isEnabled())
            off << name;
    }
    return off;
}

// The pages are told apart by object name: messageGroup, runGroup or shutDownGroup.
QString TestTaskEditor::front() const
{
    return part<QStackedWidget>(QStringLiteral("actionPages"))->currentWidget()->objectName();
}

// "click NAME", "choose NAME INDEX", "type NAME TEXT".
void TestTaskEditor::act(const QString &step)
{
    // The step is cut at each space, so a control's name must not contain one.
    const QStringList words = step.split(QLatin1Char(' '));
    const QString verb = words.at(0);
    if (verb == QLatin1String("click")) {
        // A check box or radio button takes a click on its mark or caption, not beside them.
        auto *button = part<QAbstractButton>(words.at(1));
        const bool marked = button->inherits("QCheckBox") || button->inherits("QRadioButton");
        QTest::mouseClick(button, Qt::LeftButton, {},
                          marked ? QPoint(6, button->height() / 2) : button->rect().center());
    } else if (verb == QLatin1String("choose"))
        part<QComboBox>(words.at(1))->setCurrentIndex(words.at(2).toInt());
    else
        qFatal("unknown step %s", qPrintable(step));
}

void TestTaskEditor::loadState_data()
{
    QTest::addColumn<Task>("task");
    // Object name of the page expected in front.
    QTest::addColumn<QString>("front");
    QTest::addColumn<bool>("preview");
    // Names in the order of Dependents; an empty list means that every dependent control is
    // enabled.
    QTest::addColumn<QStringList>("disabled");

    QTest::newRow("message") << taskOf(MessageTask) << "messageGroup" << true << QStringList();
    // Everything that can be off for a message task is off, the advance messages of the other two
    // actions included. Their controls are disabled on the hidden pages, yet Preview stays enabled
    // because the task's own action is a message.
    Task quiet = taskOf(MessageTask);
    quiet.RunMsgOn = quiet.ShutMsgOn = 0;
    quiet.MsgSoundOn = 0;
    quiet.MsgCloseSecs = 0;
    QTest::newRow("message, no sound, stays, no advance messages")
        << quiet << "messageGroup" << true
        << QStringList{"messageSoundCombo", "messagePlayButton", "closeSecondsSpin",
                       "secondsLabel",      "runMessageButton",  "runLeadSpin",
                       "runLeadLabel",      "shutMessageButton", "shutLeadSpin",
                       "shutLeadLabel"};
    QTest::newRow("run") << taskOf(RunTask) << "runGroup" << true << QStringList();
    // For a run task Preview depends on the advance message: with RunMsgOn at 0 there is no
    // message to show and the button is disabled.
    Task run = taskOf(RunTask);
    run.RunMsgOn = 0;
    run.RunSoundOn = 0;
    QTest::newRow("run without advance message")
        << run << "runGroup" << false
        << QStringList{"runSoundCombo", "runPlayButton", "runMessageButton", "runLeadSpin",
                       "runLeadLabel"};
    QTest::newRow("shut down") << taskOf(ShutDownTask) << "shutDownGroup" << true << QStringList();
    // The same rule for a shut-down task, which follows ShutMsgOn. Its sound stays on, so the
    // sound controls are not in the list.
    Task shut = taskOf(ShutDownTask);
    shut.ShutMsgOn = 0;
    QTest::newRow("shut down without advance message")
        << shut << "shutDownGroup" << false
        << QStringList{"shutMessageButton", "shutLeadSpin", "shutLeadLabel"};
    // Values no button stands for. The message page comes to the front as a fallback, but no
    // action or frequency button is checked.
    Task odd = taskOf(RunTask);
    odd.Action = TaskAction(5);
    odd.Frequency = Frequency(9);
    QTest::newRow("action and frequency outside the table")
        << odd << "messageGroup" << true << QStringList();
}

void TestTaskEditor::loadState()
{
    QFETCH(Task, task);
    QFETCH(QString, front);
    QFETCH(bool, preview);
    QFETCH(QStringList, disabled);

    open(task);
    // The fetched column hides the method of the same name, hence this->.
    QCOMPARE(this->front(), front);
    QCOMPARE(part<QAbstractButton>("previewButton")->isEnabled(), preview);
    QCOMPARE(disabledDependents(), disabled);
    QVERIFY(part<QAbstractButton>("backButton")->isHidden());
    QCOMPARE(part<QLineEdit>("taskNameEdit")->text(), task.TaskName);
    QCOMPARE(part<QComboBox>("dayCombo")->currentText(), QStringLiteral("05"));
    // March has 31 days, and the list has one entry for each.
    QCOMPARE(part<QComboBox>("dayCombo")->count(), 31);
    QCOMPARE(part<QComboBox>("monthCombo")->currentText(), QStringLiteral("Mar"));
    QCOMPARE(part<QComboBox>("yearCombo")->currentText(), QStringLiteral("2004"));
    QCOMPARE(part<QLabel>("weekdayLabel")->text(), QStringLiteral("Friday"));
    QCOMPARE(part<QSpinBox>("hourSpin")->text(), QStringLiteral("07"));
    QCOMPARE(part<QSpinBox>("minuteSpin")->text(), QStringLiteral("05"));
    // A stored 0 means the message stays open; the box then shows 5, the lowest value it takes, as
    // spins_data() has it for a stored 2.
    QCOMPARE(part<QSpinBox>("closeSecondsSpin")->value(), task.MsgCloseSecs ? 10 : 5);
    QCOMPARE(part<QComboBox>("messageSoundCombo")->currentText(), soundName(6));
    // The pages that are not in front are filled as well, whatever the action is.
    QCOMPARE(part<QComboBox>("runSoundCombo")->currentIndex(), 7);
    QCOMPARE(part<QComboBox>("shutSoundCombo")->currentIndex(), 8);
    QCOMPARE(part<QSpinBox>("shutLeadSpin")->value(), 4);
    // Compared as images, so the contents of the two pictures count and not whether they are the
    // same object.
    QCOMPARE(part<QLabel>("iconPreview")->pixmap().toImage(), messageIconPicture(4).toImage());
    // A frequency or action outside the table chooses no button, and OK keeps the stored value.
    const bool inTable = actionOf(task.Action).has_value();
    // One flag serves for frequency and action, since the only odd row has both outside the table.
    QCOMPARE(part<QAbstractButton>("dailyRadio")->isChecked(), inTable);
    const QStringList actionButtons = {"messageRadio", "runRadio", "shutDownRadio"};
    // For the odd row index 0 picks messageRadio, which must be unchecked although its page is in
    // front.
    QCOMPARE(
        part<QAbstractButton>(actionButtons.value(inTable ? int(task.Action) : 0))->isChecked(),
        inTable);
    // Nothing was touched, so the task must come back equal in every field. In the quiet row this
    // includes MsgCloseSecs 0, although the disabled box shows 5.
    m_editor->accept();
    QCOMPARE(m_editor->task(), task);
}

void TestTaskEditor::dates_data()
{
    // A QDate cannot hold 31 April or day 0, so it carries a valid first of the month and
    // storedDay gives the day that goes into the task.
    QTest::addColumn<QDate>("stored"); // year, month and day as stored (may be no date)
    QTest::addColumn<int>("storedDay");
    QTest::addColumn<QStringList>("steps");
    // Entries expected in the day list, which is the length of the month shown.
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("date"); // as OK stores it
    QTest::addColumn<QString>("weekday");

    QTest::newRow("29 Feb 2000") << QDate(2000, 2, 1) << 29 << QStringList() << 29 << "29"
                                 << "2000-02-29"
                                 << "Tuesday";
    // The year list starts at 1990, so index 11 is 2001 and index 15 below is 2005. February
    // shrinks from 29 to 28 days and the day goes back to 01.
    QTest::newRow("29 Feb 2000, then 2001")
        << QDate(2000, 2, 1) << 29 << QStringList{"choose yearCombo 11"} << 28 << "01"
        << "2001-02-01"
        << "Thursday";
    // Both months have 31 days and the 15th would still fit: choosing a month resets the day in
    // any case.
    QTest::newRow("Jan to Mar resets the day")
        << QDate(2004, 1, 1) << 15 << QStringList{"choose monthCombo 2"} << 31 << "01"
        << "2004-03-01"
        << "Monday";
    // A new year that leaves the month's length alone keeps the day; compare February 2000 to 2001
    // above, where the length changes.
    QTest::newRow("2004 to 2005 under Jul keeps the day")
        << QDate(2004, 7, 1) << 15 << QStringList{"choose yearCombo 15"} << 31 << "15"
        << "2005-07-15"
        << "Friday";
    QTest::newRow("to Feb of a leap year")
        << QDate(2004, 1, 1) << 31 << QStringList{"choose monthCombo 1"} << 29 << "01"
        << "2004-02-01"
        << "Sunday";
    // The list runs from 1990 to 2030, and a stored year outside it is moved to the nearer end.
    // The weekday is that of the date shown, not of the stored one.
    QTest::newRow("a year before the list")
        << QDate(1985, 6, 1) << 10 << QStringList() << 30 << "10"
        << "1990-06-10"
        << "Sunday";
    QTest::newRow("a year after the list") << QDate(2099, 6, 1) << 10 << QStringList() << 30 << "10"
                                           << "2030-06-10"
                                           << "Monday";
    // A day too large for its month is cut to the last day when the task is loaded, 31 to 30 here,
    // whereas a change by the user resets it to 01.
    QTest::newRow("31 April") << QDate(2004, 4, 1) << 31 << QStringList() << 30 << "30"
                              << "2004-04-30"
                              << "Friday";
    // At the other end day 0 is raised to 1.
    QTest::newRow("day 0") << QDate(2004, 4, 1) << 0 << QStringList() << 30 << "01"
                           << "2004-04-01"
                           << "Thursday";
}

void TestTaskEditor::dates()
{
    QFETCH(QDate, stored);
    QFETCH(int, storedDay);
    QFETCH(QStringList, steps);
    QFETCH(int, days);
    QFETCH(QString, day);
    QFETCH(QString, date);
    QFETCH(QString, weekday);

    Task task = taskOf(MessageTask);
    // The casts keep the values as given: 2099 fits 16 bits, and days up to 31 fit 8.
    task.Year = quint16(stored.year());
    task.Month = quint8(stored.month());
    task.Day = quint8(storedDay);
    open(task);
    for (const QString &step : steps)
        act(step);
    QCOMPARE(part<QComboBox>("dayCombo")->count(), days);
    QCOMPARE(part<QComboBox>("dayCombo")->currentText(), day);
    QCOMPARE(part<QLabel>("weekdayLabel")->text(), weekday);
    // Accepting writes the date as shown, so a corrected year or day is what gets stored.
    m_editor->accept();
    const Task &saved = m_editor->task();
    QCOMPARE(QDate(saved.Year, saved.Month, saved.Day).toString(Qt::ISODate), date);
}

void TestTaskEditor::spins_data()
{
    QTest::addColumn<QString>("spin");
    // For the lead boxes the value goes into both the run and the shut-down field.
    QTest::addColumn<int>("stored"); // into the task field the spin shows
    QTest::addColumn<int>("key");    // pressed once; 0 for none
    QTest::addColumn<QString>("text");

    // At its limit a box stays put: 23 does not wrap round to 00, nor does minute 0 go to 59
    // below.
    QTest::newRow("hour 23, up") << "hourSpin" << 23 << int(Qt::Key_Up) << "23";
    QTest::newRow("hour 7") << "hourSpin" << 7 << 0 << "07";
    // A value beyond the range is moved to the nearest end when the task is loaded: hour 30 shows
    // 23, minute 75 shows 59.
    QTest::newRow("hour 30 from a file") << "hourSpin" << 30 << 0 << "23";
    QTest::newRow("minute 0, down") << "minuteSpin" << 0 << int(Qt::Key_Down) << "00";
    QTest::newRow("minute 9, up") << "minuteSpin" << 9 << int(Qt::Key_Up) << "10";
    QTest::newRow("minute 75 from a file") << "minuteSpin" << 75 << 0 << "59";
    // The seconds run from 5 to 90. The key finds the upper end here, the stored 2 in the next row
    // the lower.
    QTest::newRow("close after 90, up") << "closeSecondsSpin" << 90 << int(Qt::Key_Up) << "90";
    QTest::newRow("close after 2 from a file") << "closeSecondsSpin" << 2 << 0 << "5";
    // Lead times run from 0 to 10 minutes; a negative one from a file becomes 0.
    QTest::newRow("lead 10, up") << "runLeadSpin" << 10 << int(Qt::Key_Up) << "10";
    QTest::newRow("lead 0, down") << "shutLeadSpin" << 0 << int(Qt::Key_Down) << "0";
    QTest::newRow("lead -4 from a file") << "runLeadSpin" << -4 << 0 << "0";
}

void TestTaskEditor::spins()
{
    QFETCH(QString, spin);
    QFETCH(int, stored);
    QFETCH(int, key);
    QFETCH(QString, text);

    Task task = taskOf(RunTask);
    if (spin == QLatin1String("hourSpin"))
        task.Hour = quint8(stored);
    else if (spin == QLatin1String("minuteSpin"))
        task.Minute = quint8(stored);
    else if (spin == QLatin1String("closeSecondsSpin"))
        task.MsgCloseSecs = stored;
    else
        task.RunLeadMins = task.ShutLeadMins = stored;
    open(task);
    auto *box = part<QSpinBox>(spin);
    if (key)
        QTest::keyClick(box, Qt::Key(key));
    // The text is compared rather than the value, because only the text shows the leading zero: 7
    // is "07" for the hour.
    QCOMPARE(box->text(), text);
}

void TestTaskEditor::controlEffects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("back"); // the back button's caption; empty when hidden
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QStringList>("disabled");
    // Paths of the sounds played, in order; empty when the steps must play none.
    QTest::addColumn<QStringList>("played");
    // Text of the file name field. Only the browse row expects a change.
    QTest::addColumn<QString>("file");

    const QString file = "/usr/bin/true";
    // A list with the one path that the sound number stands for, as the recorder keeps it.
    auto sound = [](int index) { return QStringList{ResourceTables::soundPath(index)}; };
    QTest::newRow("message sound off")
        << int(MessageTask) << QStringList{"click messageSoundCheck"} << "messageGroup"
        << "" << true << QStringList{"messageSoundCombo", "messagePlayButton"} << QStringList()
        << file;
    QTest::newRow("message sound played")
        << int(MessageTask) << QStringList{"click messagePlayButton"} << "messageGroup"
        << "" << true << QStringList() << sound(6) << file;
    // The index in the list is the sound's number, so choosing entry 23 plays sound 23 and no
    // longer the stored 6.
    QTest::newRow("another message sound played")
        << int(MessageTask) << QStringList{"choose messageSoundCombo 23", "click messagePlayButton"}
        << "messageGroup"
        << "" << true << QStringList() << sound(23) << file;
    QTest::newRow("close after off")
        << int(MessageTask) << QStringList{"click closeAfterCheck"} << "messageGroup"
        << "" << true << QStringList{"closeSecondsSpin", "secondsLabel"} << QStringList() << file;
    // The chosen path has a space in it and must arrive whole, without quotes or cuts.
    QTest::newRow("browse, chosen")
        << int(RunTask) << QStringList{"click browseButton"} << "runGroup"
        << "" << true << QStringList() << QStringList() << "/opt/tool/run me";
    QTest::newRow("run sound off")
        << int(RunTask) << QStringList{"click runSoundCheck"} << "runGroup"
        << "" << true << QStringList{"runSoundCombo", "runPlayButton"} << QStringList() << file;
    QTest::newRow("run sound played")
        << int(RunTask) << QStringList{"click runPlayButton"} << "runGroup"
        << "" << true << QStringList() << sound(7) << file;
    // Turning the advance message off takes Preview with it, along with the controls that set up
    // the message.
    QTest::newRow("run message off")
        << int(RunTask) << QStringList{"click runMessageCheck"} << "runGroup"
        << "" << false << QStringList{"runMessageButton", "runLeadSpin", "runLeadLabel"}
        << QStringList() << file;
    QTest::newRow("run message off and on again")
        << int(RunTask) << QStringList{"click runMessageCheck", "click runMessageCheck"}
        << "runGroup"
        << "" << true << QStringList() << QStringList() << file;
    // The message page serves the advance message too. Reached this way, it shows a back button
    // with the name of the action it came from.
    QTest::newRow("set message for run")
        << int(RunTask) << QStringList{"click runMessageButton"} << "messageGroup"
        << "run.." << true << QStringList() << QStringList() << file;
    // Going back does not hide the button: it keeps its caption on the run page.
    QTest::newRow("back to run") << int(RunTask)
                                 << QStringList{"click runMessageButton", "click backButton"}
                                 << "runGroup"
                                 << "run.." << true << QStringList() << QStringList() << file;
    // Choosing an action by its radio button ends the detour, so the back button goes although the
    // same page stays in front.
    QTest::newRow("message chosen hides back")
        << int(RunTask) << QStringList{"click runMessageButton", "click messageRadio"}
        << "messageGroup"
        << "" << true << QStringList() << QStringList() << file;
    QTest::newRow("shut sound off")
        << int(ShutDownTask) << QStringList{"click shutSoundCheck"} << "shutDownGroup"
        << "" << true << QStringList{"shutSoundCombo", "shutPlayButton"} << QStringList() << file;
    QTest::newRow("shut sound played")
        << int(ShutDownTask) << QStringList{"click shutPlayButton"} << "shutDownGroup"
        << "" << true << QStringList() << sound(8) << file;
    QTest::newRow("shut message off")
        << int(ShutDownTask) << QStringList{"click shutMessageCheck"} << "shutDownGroup"
        << "" << false << QStringList{"shutMessageButton", "shutLeadSpin", "shutLeadLabel"}
        << QStringList() << file;
    QTest::newRow("set message for shut down")
        << int(ShutDownTask) << QStringList{"click shutMessageButton"} << "messageGroup"
        << "shut down" << true << QStringList() << QStringList() << file;
    QTest::newRow("back to shut down")
        << int(ShutDownTask) << QStringList{"click shutMessageButton", "click backButton"}
        << "shutDownGroup"
        << "shut down" << true << QStringList() << QStringList() << file;
    // While shut down is the action, the run page's check box has no say over Preview. Once run is
    // chosen its state applies: the box is off, so Preview is disabled.
    QTest::newRow("run chosen follows its message box")
        << int(ShutDownTask)
        << QStringList{"click runMessageCheck", "click runRadio"} // on the hidden run group
        << "runGroup"
        << "" << false << QStringList{"runMessageButton", "runLeadSpin", "runLeadLabel"}
        << QStringList() << file;
    // The reverse: Preview was disabled with the run message and comes back because a message task
    // can be previewed whatever the run page says.
    QTest::newRow("message chosen enables Preview")
        << int(RunTask) << QStringList{"click runMessageCheck", "click messageRadio"}
        << "messageGroup"
        << "" << true << QStringList{"runMessageButton", "runLeadSpin", "runLeadLabel"}
        << QStringList() << file;
}

// What each control of the action groups does, one row per control and gesture.
void TestTaskEditor::controlEffects()
{
    QFETCH(int, kind);
    QFETCH(QStringList, steps);
    QFETCH(QString, front);
    QFETCH(QString, back);
    QFETCH(bool, preview);
    QFETCH(QStringList, disabled);
    QFETCH(QStringList, played);
    QFETCH(QString, file);

    // Set for every row, so a step that opens the browser by mistake changes the file name and
    // fails the comparison below.
    m_chosenFile = QStringLiteral("/opt/tool/run me");
    open(taskOf(Kind(kind)));
    for (const QString &step : steps) {
        // The second word of the step is the control's name. part() would not do here: a "choose"
        // step names a combo box, which is no button, and null is a fine answer for it.
        auto *button = m_editor->findChild<QAbstractButton *>(step.section(' ', 1, 1));
        // A mouse cannot reach a hidden control. Visibility is asked anew at each step, because
        // the step before may have brought another page to the front.
        if (button && !button->isVisible())
            button->click(); // a control of a group that is not in front
        else
            act(step);
    }
    QCOMPARE(this->front(), front);
    auto *backButton = part<QAbstractButton>("backButton");
    // A hidden button counts as an empty caption, so one column covers both whether it shows and
    // what it says.
    QCOMPARE(backButton->isHidden() ? QString() : backButton->text(), back);
    QCOMPARE(part<QAbstractButton>("previewButton")->isEnabled(), preview);
    QCOMPARE(disabledDependents(), disabled);
    // The whole list is compared, so a sound played by a step that should be silent fails as well.
    QCOMPARE(m_sound.played, played);
    QCOMPARE(part<QLineEdit>("fileNameEdit")->text(), file);
    // Setting up a message is not showing it: none of these steps may reach the message sink.
    QVERIFY(m_messages.shown.isEmpty());
}

void TestTaskEditor::preview_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown"); // title|text|icon|sound|sound on|close seconds

    QTest::newRow("message") << int(MessageTask) << QStringList() << "Title|Text|4|6|1|10";
    // The sound's number stays 6 although the sound is off; the flag after it says so. "Close
    // after" off is passed on as 0 seconds.
    QTest::newRow("another icon, no sound, stays")
        << int(MessageTask)
        << QStringList{"choose messageIconCombo 9", "click messageSoundCheck",
                       "click closeAfterCheck"}
        << "Title|Text|9|6|0|0";
    // The preview uses the message's own sound 6, not the run sound 7.
    QTest::newRow("a run task's advance message")
        << int(RunTask) << QStringList{"click runMessageButton"} << "Title|Text|4|6|1|10";
    // A kind of -1 marks a message task whose title and text are empty; preview() raises it to 0
    // before the cast. The other four values are passed on as usual.
    QTest::newRow("empty title and text") << -1 << QStringList() << "||4|6|1|10";
}

// Preview shows the message as the controls have it, through the message launcher.
void TestTaskEditor::preview()
{
    QFETCH(int, kind);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);

    Task task = taskOf(Kind(std::max(kind, 0)));
    if (kind < 0)
        task.MsgTitle = task.MsgText = QString();
    open(task);
    for (const QString &step : steps)
        act(step);
    QTest::mouseClick(part<QAbstractButton>("previewButton"), Qt::LeftButton);
    // Exactly one message for one click.
    QCOMPARE(m_messages.shown, QStringList{shown});
    QVERIFY(m_editor->isVisible()); // the editor stays open
}

void TestTaskEditor::okBuildsTheTask_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("closeSecs");
    QTest::addColumn<int>("action");
    // Numbers of the stored frequency: taskOf() sets daily, which is 2, and yearly is 5.
    QTest::addColumn<int>("frequency");

    // The editor has to hand back Enabled as it got it, not switch the task on by saving it.
    QTest::newRow("disabled stays disabled") << false << QStringList() << "Title" << 10 << 0 << 2;
    QTest::newRow("close after off stores 0")
        << true << QStringList{"click closeAfterCheck"} << "Title" << 0 << 0 << 2;
    QTest::newRow("run, yearly") << true << QStringList{"click runRadio", "click yearlyRadio"}
                                 << "Title" << 10 << 1 << 5;
}

void TestTaskEditor::okBuildsTheTask()
{
    QFETCH(bool, enabled);
    QFETCH(QStringList, steps);
    QFETCH(QString, title);
    QFETCH(int, closeSecs);
    QFETCH(int, action);
    QFETCH(int, frequency);

    Task task = taskOf(MessageTask);
    task.Enabled = enabled ? 1 : 0;
    // A value in a reserved field, which must come through the editor unchanged.
    task.Reserved13[1] = 0x5a;
    open(task);
    for (const QString &step : steps)
        act(step);
    // A click on the button rather than a call of accept(), so the button's connection is tested
    // too.
    QTest::mouseClick(part<QAbstractButton>("okButton"), Qt::LeftButton);
    QCOMPARE(m_editor->result(), int(QDialog::Accepted));
    // Starts as a copy of the input, so every field that the row does not name must come back as
    // it was.
    Task expected = task;
    expected.MsgTitle = title;
    expected.MsgCloseSecs = closeSecs;
    expected.Action = TaskAction(action);
    expected.Frequency = Frequency(frequency);
    QCOMPARE(m_editor->task(), expected);

    // "Close after" checked at 90 stores 90.
    delete m_editor;
    // The pointer in m_editor is stale until open() sets it again, so nothing may use it in
    // between.
    task.MsgCloseSecs = 0;
    open(task);
    // With 0 stored the box starts unchecked; the click checks it, and the seconds then count.
    part<QAbstractButton>("closeAfterCheck")->click();
    part<QSpinBox>("closeSecondsSpin")->setValue(90);
    m_editor->accept();
    QCOMPARE(m_editor->task().MsgCloseSecs, 90);
}

void TestTaskEditor::lengthLimits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces"); // before typing
    QTest::addColumn<QString>("result");

    const QString emoji = QStringLiteral("😀");
    QTest::newRow("title stops at 20") << "titleEdit"
                                       << "" << QString(25, 'a') << 0 << QString(20, 'a');
    // An emoji takes two UTF-16 units, so 20 of them fill 40 units of the string. The limit must
    // count characters and never cut a pair in half.
    QTest::newRow("title of 20 emoji") << "titleEdit"
                                       << "" << emoji.repeated(25) << 0 << emoji.repeated(20);
    // Each of these characters is a single UTF-16 unit, so left(20) cuts at the same place as a
    // limit of 20 characters.
    QTest::newRow("any script") << "titleEdit"
                                << "" << QStringLiteral("Zähne 歯 Ωμέγα עִברִית") << 0
                                << QStringLiteral("Zähne 歯 Ωμέγα עִברִית").left(20);
    // 195 are stored and 10 typed: five fit, the rest are dropped.
    QTest::newRow("text stops at 200") << "textEdit" << QString(195, 'x') << QString(10, 'y') << 0
                                       << QString(195, 'x') + QString(5, 'y');
    // 30 characters are kept as loaded. Two backspaces leave 28, still above the limit of 20, so
    // the typed "u" is refused.
    QTest::newRow("a longer title from a file stays, and shortens")
        << "titleEdit" << QString(30, 't') << "u" << 2 << QString(28, 't');
    // Far beyond any name or path, and far below what a task's file may hold.
    QTest::newRow("name stops at 1024") << "taskNameEdit" << QString(1020, 'n') << QString(9, 'm')
                                        << 0 << QString(1020, 'n') + QString(4, 'm');
    QTest::newRow("file name stops at 4096")
        << "fileNameEdit" << QString(4090, 'f') << QString(9, 'g') << 0
        << QString(4090, 'f') + QString(6, 'g');
}

void TestTaskEditor::lengthLimits()
{
    QFETCH(QString, edit);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, result);

    Task task = taskOf(MessageTask);
    // All four fields get the same text, so the row's edit name alone decides which one is tested.
    task.MsgTitle = task.MsgText = task.TaskName = task.FileName = stored;
    open(task);
    auto *field = part<QLineEdit>(edit);
    field->setFocus();
    // Moves the cursor to the end and drops any selection, which the first typed character would
    // otherwise replace.
    field->end(false);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(field, Qt::Key_Backspace);
    // Typed a character at a time, as a keyboard or an input method delivers it.
    for (const uint c : typed.toUcs4())
        QTest::sendKeyEvent(QTest::KeyAction::Click, field, Qt::Key_unknown,
                            QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1),
                            Qt::NoModifier);
    QCOMPARE(field->text(), result);
    m_editor->accept();
    const Task &saved = m_editor->task();
    // The stored task is checked as well as the field, so a text cut or lost on the way to OK is
    // noticed. The edit's name picks the member.
    QCOMPARE(edit == QLatin1String("titleEdit")      ? saved.MsgTitle
             : edit == QLatin1String("textEdit")     ? saved.MsgText
             : edit == QLatin1String("fileNameEdit") ? saved.FileName
                                                     : saved.TaskName,
             result);
}

void TestTaskEditor::launcher_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel after changes") << false;
}

// Through the launcher, as the Reminder page opens the editor: the call returns at once with the
// editor open over the page's window, which alone it blocks; the task comes back only on OK; a
// second editor is refused while one is open.
void TestTaskEditor::launcher()
{
    QFETCH(bool, ok);

    // Declared before the launcher that uses them, and so destroyed after it.
    FakeServices fakes;
    TaskEditorLauncher launcher(fakes.services());
    QWidget page;
    page.show();
    Task task = taskOf(RunTask);
    // A disabled task must come back disabled through the launcher too.
    task.Enabled = 0;
    QList<Task> accepted;
    // The callback only collects. That the list is still empty further down shows that the call
    // returned before the user answered.
    launcher.editTask(task, &page, [&accepted](const Task &edited) { accepted << edited; });
    const QList<TaskEditor *> editors = findWindows<TaskEditor>();
    QCOMPARE(editors.size(), 1);
    TaskEditor *editor = editors.first();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QCOMPARE(editor->windowModality(), Qt::WindowModal);
    QCOMPARE(editor->parentWidget(), &page);
    QVERIFY(accepted.isEmpty());

    launcher.editTask(task, &page, [&accepted](const Task &edited) { accepted << edited; });
    QCOMPARE(findWindows<TaskEditor>().size(), 1);

    // Both rows make the same changes, so the Cancel row proves that edits are dropped, not merely
    // that an untouched task stays away.
    editor->findChild<QLineEdit *>("taskNameEdit")->setText(QStringLiteral("changed"));
    editor->findChild<QAbstractButton *>("messageRadio")->click();
    editor->findChild<QAbstractButton *>(ok ? "okButton" : "cancelButton")->click();
    // The window may need the event loop to go away, hence the retry.
    QTRY_VERIFY(findWindows<TaskEditor>().isEmpty());
    if (ok) {
        Task expected = task;
        expected.TaskName = QStringLiteral("changed");
        expected.Action = TaskAction::Message;
        // One entry exactly: the refused second call must not deliver the task as well.
        QCOMPARE(accepted, QList<Task>{expected});
    } else {
        QVERIFY(accepted.isEmpty());
    }
}

// The editor's Preview opens a real message window, which takes the user's click on its Close
// button while the editor is open.
void TestTaskEditor::previewClosesWhileEditorOpen()
{
    FakeServices fakes;
    TaskEditorLauncher launcher(fakes.services());
    QWidget page;
    page.show();
    // No callback is needed, as this editor is never accepted.
    launcher.editTask(taskOf(MessageTask), &page, {});
    TaskEditor *editor = findWindow<TaskEditor>();
    QVERIFY(editor && QTest::qWaitForWindowExposed(editor));
    editor->findChild<QAbstractButton *>("previewButton")->click();
    QTRY_VERIFY(findWindow<MessageWindow>());
    MessageWindow *preview = findWindow<MessageWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(preview));

    // Clicked through the window system, which drops clicks on a window a modal one blocks.
    auto *close = preview->findChild<QPushButton *>(QStringLiteral("closeButton"));
    // Sent to the native window, so the button's centre has to be given in the window's
    // coordinates.
    QTest::mouseClick(preview->windowHandle(), Qt::LeftButton, {},
                      close->mapTo(preview, close->rect().center()));
    QTRY_VERIFY(!findWindow<MessageWindow>());
    QVERIFY(findWindow<TaskEditor>());
    // The editor was never answered, so it is still open and is deleted before its parent page
    // goes out of scope.
    delete editor;
}

// Each click on Preview shows the editor's values of that moment in the one preview window, with
// its sound; once that window is closed, the next click opens another.
void TestTaskEditor::previewIsOneWindow()
{
    FakeServices fakes;
    TaskEditorLauncher launcher(fakes.services());
    QWidget page;
    page.show();
    launcher.editTask(taskOf(MessageTask), &page, {});
    TaskEditor *editor = findWindow<TaskEditor>();
    QVERIFY(editor && QTest::qWaitForWindowExposed(editor));
    auto *previewButton = editor->findChild<QAbstractButton *>(QStringLiteral("previewButton"));
    previewButton->click();
    QTRY_COMPARE(findWindows<MessageWindow>().size(), 1);
    // Becomes null when the window is deleted, which lets the test see further down that closing
    // it destroys it.
    QPointer<MessageWindow> preview = findWindow<MessageWindow>();
    QCOMPARE(fakes.sound.played.size(), 1);

    editor->findChild<QLineEdit *>(QStringLiteral("titleEdit"))->setText(QStringLiteral("Later"));
    editor->findChild<QLineEdit *>(QStringLiteral("textEdit"))->setText(QStringLiteral("Tea"));
    previewButton->click();
    // Gives a second window, should one be on its way, the chance to appear before they are
    // counted.
    QCoreApplication::processEvents();
    // The same object as before: the window was given new text, not replaced by another.
    QCOMPARE(findWindows<MessageWindow>(), QList<MessageWindow *>{preview.data()});
    QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(),
             QStringLiteral("Later"));
    QCOMPARE(preview->findChild<QLabel *>(QStringLiteral("textLabel"))->text(),
             QStringLiteral("Tea"));
    // The second click plays the sound again although the window was already open.
    QCOMPARE(fakes.sound.played.size(), 2);

    preview->close();
    QTRY_VERIFY(preview.isNull());
    previewButton->click();
    QTRY_COMPARE(findWindows<MessageWindow>().size(), 1);
    // Deletes the last preview before the launcher and the fake services go out of scope.
    qDeleteAll(findWindows<MessageWindow>());
    delete editor;
}

// A screen reader "presses" the browse button: the press returns at once with the file browser
// open over the editor alone, and a second press opens no second browser.
void TestTaskEditor::browseByScreenReader()
{
    FakeServices fakes;
    TaskEditorLauncher launcher(fakes.services());
    QWidget page;
    page.show();
    launcher.editTask(taskOf(RunTask), &page, {});
    TaskEditor *editor = findWindow<TaskEditor>();
    QVERIFY(editor && QTest::qWaitForWindowExposed(editor));

    auto *browse = editor->findChild<QAbstractButton *>(QStringLiteral("browseButton"));
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(browse);
    QVERIFY(face && face->actionInterface());
    // Both presses come before the test runs any events of its own, as from a user who presses
    // again before the browser has drawn itself.
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Looked up below the editor, so this also shows that the browser belongs to it. The
    // launcher's editor has no chooser put in by the test, hence a real file dialog.
    const QList<QFileDialog *> browsers = editor->findChildren<QFileDialog *>();
    QCOMPARE(browsers.size(), 1);
    QVERIFY(browsers.first()->isVisible());
    QCOMPARE(browsers.first()->windowModality(), Qt::WindowModal);
    QCOMPARE(browsers.first()->fileMode(), QFileDialog::ExistingFile);

    // Cancelled: the field keeps its text.
    const QString before = editor->findChild<QLineEdit *>("fileNameEdit")->text();
    browsers.first()->reject();
    QCOMPARE(editor->findChild<QLineEdit *>("fileNameEdit")->text(), before);
    delete editor;
}

// Every control takes the focus from the keyboard and has a name a screen reader reads.
void TestTaskEditor::keyboardAndNames()
{
    // The kind hardly matters: the search below covers the pages behind the front one too.
    open(taskOf(RunTask));
    const QList<QWidget *> all = m_editor->findChildren<QWidget *>();
    int controls = 0;
    for (QWidget *w : all) {
        // Labels, group boxes and other plain widgets take no input and are passed over.
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QComboBox *>(w) &&
            !qobject_cast<QLineEdit *>(w) && !qobject_cast<QAbstractSpinBox *>(w))
            continue;
        // A spin box holds a line edit as a child; the box takes the focus and carries the name
        // for both.
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue; // the spin box's own editor
        ++controls;
        // Tests the tab bit alone, so a control that also takes the focus by click or wheel
        // passes.
        QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
    // Without a count the loop would also pass if it found nothing to check.
    QVERIFY(controls > 40);
}

// Builds a QApplication, which widgets need before the first one is made.
QTEST_MAIN(TestTaskEditor)
#include "tst_task_editor.moc"
