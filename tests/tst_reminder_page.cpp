/*
 * Drives a ReminderPage the way a user does, with mouse clicks and key presses on a shown window,
 * and checks the task list, the table's texts, the button states and the number of changed
 * signals. Most tests build their page through open(), act through button() and list(), then read
 * the result from both page->tasks() and the table's model, so that the two cannot drift apart. A
 * scripted editor, prompter and clock stand in for dialogs and real time. One test goes through
 * the whole SetupWindow instead and reads the saved tasks back from disk.
 */
#include "core/occurrences.h"
#include "fakes/window_fakes.h"
#include "setup/reminder_page.h"
#include "setup/setup_window.h"
#include "ui/setup_host.h"

#include <QAccessible>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Object names the page gives its buttons. enabledButtons() reports in this order, so every
// expected list in the data tables has to follow it too.
const QStringList ButtonNames = {"newButton",   "editButton",      "deleteButton",
                                 "clearButton", "enableAllButton", "disableAllButton"};

// Starts from the page's own defaults at 4 May 2026 08:30, the moment init() sets on the fake
// clock, and then sets Enabled either way, so no test depends on the default for that field.
Task named(const QString &name, bool enabled = true)
{
    Task task = ReminderPage::newTask(QDateTime(QDate(2026, 5, 4), QTime(8, 30)));
    task.TaskName = name;
    task.Enabled = enabled ? 1 : 0;
    return task;
}

TaskList namedTasks(const QStringList &names)
{
    TaskList tasks;
    for (const QString &name : names)
        tasks << named(name);
    return tasks;
}

QStringList namesOf(const TaskList &tasks)
{
    QStringList names;
    for (const Task &task : tasks)
        names << task.TaskName;
    return names;
}

// Writes what the window saves into a real task library.
class FolderSetupHost : public ISetupHost
{
public:
    // The folder is handed on unchanged. The test that uses this host gives it a path ending in a
    // slash and later loads from the same string.
    explicit FolderSetupHost(QString folder) : m_folder(std::move(folder)) {}
    // Ignores the settings, since only tasks are read back, and passes on the result and error
    // text of saveTasks, so a failed write reaches the window as a failed save.
    bool saveSettings(const Config &, const TaskList &tasks, QString *error) override
    {
        return saveTasks(tasks, m_folder, error);
    }

private:
    QString m_folder;
};

} // namespace

// Qt Test pairs each slot with the one named the same plus _data, and runs init() and cleanup()
// around every data row, so each row begins with fresh fakes and no page.
class TestReminderPage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttonsFollowTheList_data();
    void buttonsFollowTheList();
    void newTask_data();
    void newTask();
    void newTaskDefaults_data();
    void newTaskDefaults();
    void rowTexts_data();
    void rowTexts();
    void editReplacesTheRow_data();
    void editReplacesTheRow();
    void deleteKeepsTheOrder_data();
    void deleteKeepsTheOrder();
    void clearAsks_data();
    void clearAsks();
    void switchAllThenSave_data();
    void switchAllThenSave();
    void clicksInTheList_data();
    void clicksInTheList();
    void keyboardAndScreenReader();

private:
    ReminderPage *open(const TaskList &tasks);
    QToolButton *button(const QString &name) const;
    QTableView *list() const;
    QStringList enabledButtons() const;
    void selectRow(int row);
    QStringList rowTexts(int row) const;

    // The page is set up with these three fakes. They are members, so they are still alive when
    // cleanup() deletes the page.
    FakeTime m_time;
    FakePrompter m_prompter;
    ScriptedTaskEditor m_editor;
    // Owned by the fixture between open() and cleanup(). It stays null in tests that never call
    // open().
    ReminderPage *m_page = nullptr;
};

// Puts the fakes back to a known state before each data row. The editor's edit function must go
// because the tests store lambdas there that capture their local variables by reference, and those
// are gone once the test returns.
void TestReminderPage::init()
{
    m_time = FakeTime(QDateTime(QDate(2026, 5, 4), QTime(8, 30)));
    m_prompter = FakePrompter();
    m_editor.edit = nullptr;
    m_editor.calls = 0;
}

// Runs even when a check has failed and left the test early, so the page is freed there too.
// Deleting null is harmless for the tests that opened none, and the reset keeps the next cleanup
// from deleting the same page twice.
void TestReminderPage::cleanup()
{
    delete m_page;
    m_page = nullptr;
}

// Call it once per test: a second call would overwrite m_page and leak the first page. It waits
// for exposure because the simulated clicks depend on a window that is really shown and laid out.
// It ends in qFatal, which aborts the whole run, because QVERIFY expands to a plain return and
// cannot be used in a function that returns a value.
ReminderPage *TestReminderPage::open(const TaskList &tasks)
{
    m_page = new ReminderPage;
    m_page->setUp(m_editor, m_time, m_prompter);
    m_page->setTasks(tasks);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page))
        qFatal("the page was not shown");
    return m_page;
}

// A missing button aborts the run with its name, so callers can use the pointer without a check.
QToolButton *TestReminderPage::button(const QString &name) const
{
    auto *b = m_page->findChild<QToolButton *>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

QTableView *TestReminderPage::list() const
{
    return m_page->findChild<QTableView *>(QStringLiteral("taskList"));
}

QStringList TestReminderPage::enabledButtons() const
{
    QStringList names;
    for (const QString &name : ButtonNames) {
        if (button(name)->isEnabled())
            names << name;
    }
    return names;
}

// Selects by a real click, so the page reacts as it would for a user. Column 3 is the weekday,
// well away from the check box in column 0, so the click does not switch the task. visualRect
// gives viewport coordinates, which is why the click goes to the viewport and not to the table
// itself. The row has to be in view.
void TestReminderPage::selectRow(int row)
{
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                      list()->visualRect(list()->model()->index(row, 3)).center());
}

// Reads the display text of each column through the model, in the order name, frequency, date,
// weekday, time, action.
QStringList TestReminderPage::rowTexts(int row) const
{
    QStringList texts;
    const QAbstractItemModel *model = list()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

// New depends on room in the library, Edit and Delete on a selected row, and the other three on
// there being rows at all. The rows cover both ends of the range, 0 and MaxTasks.
void TestReminderPage::buttonsFollowTheList_data()
{
    QTest::addColumn<int>("tasks");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<QStringList>("enabled");

    const QStringList all = ButtonNames;
    QTest::newRow("empty library: only New") << 0 << -1 << QStringList{"newButton"};
    QTest::newRow("rows, none selected")
        << 3 << -1
        << QStringList{"newButton", "clearButton", "enableAllButton", "disableAllButton"};
    QTest::newRow("a row selected") << 3 << 1 << all;
    QTest::newRow("a full library: no New")
        << MaxTasks << -1 << QStringList{"clearButton", "enableAllButton", "disableAllButton"};
}

void TestReminderPage::buttonsFollowTheList()
{
    QFETCH(int, tasks);
    QFETCH(int, selected);
    QFETCH(QStringList, enabled);

    // Makes the given number of tasks, all named t. A count of 0 gives the empty library.
    open(namedTasks(QStringList(tasks, QStringLiteral("t"))));
    if (selected >= 0)
        selectRow(selected);
    QCOMPARE(enabledButtons(), enabled);
}

// Each row gives the names before, the selected row, the editor's answer, and the names and
// enabled buttons expected afterwards. The selected row is expected to stay the same, with -1 for
// none.
void TestReminderPage::newTask_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("enabled");

    const QStringList withRows = {"newButton", "clearButton", "enableAllButton",
                                  "disableAllButton"};
    QTest::newRow("empty, OK") << QStringList() << -1 << true << QStringList{"typed"} << withRows;
    QTest::newRow("empty, Cancel")
        << QStringList() << -1 << false << QStringList() << QStringList{"newButton"};
    QTest::newRow("goes to the end, selection stays")
        << QStringList{"a", "b"} << 0 << true << QStringList{"a", "b", "typed"} << ButtonNames;
    QTest::newRow("Cancel with rows")
        << QStringList{"a", "b"} << 1 << false << QStringList{"a", "b"} << ButtonNames;
    // One short of the limit: the typed task brings the count to MaxTasks, and New must then
    // switch itself off.
    const QStringList almostFull(MaxTasks - 1, QStringLiteral("t"));
    QTest::newRow("the last task the library holds")
        << almostFull << -1 << true << almostFull + QStringList{"typed"}
        << QStringList{"clearButton", "enableAllButton", "disableAllButton"};
}

void TestReminderPage::newTask()
{
    QFETCH(QStringList, before);
    QFETCH(int, selected);
    QFETCH(bool, ok);
    QFETCH(QStringList, after);
    QFETCH(QStringList, enabled);

    ReminderPage *page = open(namedTasks(before));
    if (selected >= 0)
        selectRow(selected);
    // Created after the selection, so it counts only what the click on New sends.
    QSignalSpy changed(page, &ReminderPage::changed);
    Task offered;
    // Plays the user in the editor. It keeps a copy of what the page offered and then renames the
    // task even when it answers Cancel, so a page that used the task in spite of Cancel would show
    // up as an extra name.
    m_editor.edit = [&](Task &task) {
        offered = task;
        task.TaskName = QStringLiteral("typed");
        return ok;
    };
    QTest::mouseClick(button("newButton"), Qt::LeftButton);

    QCOMPARE(m_editor.calls, 1);
    QCOMPARE(offered.Enabled, quint8(0)); // the editor sees the defaults; the list switches it on
    QCOMPARE(namesOf(page->tasks()), after);
    QCOMPARE(list()->model()->rowCount(), after.size());
    QCOMPARE(changed.size(), ok ? 1 : 0);
    if (ok) {
        QCOMPARE(page->tasks().last().Enabled, quint8(1));
        QCOMPARE(list()->model()->index(after.size() - 1, 0).data(Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));
    }
    // An empty selection is turned into -1 to match the data table. Adding a task must neither
    // select the new row nor drop the old selection.
    const QModelIndexList rows = list()->selectionModel()->selectedRows();
    QCOMPARE(rows.isEmpty() ? -1 : rows.first().row(), selected);
    QCOMPARE(enabledButtons(), enabled);
}

// The editor's years run from 1990 to 2030. A clock outside them keeps its month, day and time and
// moves to the nearest year, and a day that year lacks becomes the last of the month: 29 February
// 2036 turns into 28 February 2030.
void TestReminderPage::newTaskDefaults_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");

    QTest::newRow("seconds dropped")
        << QDateTime(QDate(2004, 3, 5), QTime(9, 5, 30)) << QDate(2004, 3, 5) << QTime(9, 5);
    QTest::newRow("after the editor's years")
        << QDateTime(QDate(2035, 7, 14), QTime(23, 59, 59)) << QDate(2030, 7, 14) << QTime(23, 59);
    QTest::newRow("before the editor's years")
        << QDateTime(QDate(1985, 1, 1), QTime(0, 0)) << QDate(1990, 1, 1) << QTime(0, 0);
    QTest::newRow("29 February into a common year")
        << QDateTime(QDate(2036, 2, 29), QTime(12, 0)) << QDate(2030, 2, 28) << QTime(12, 0);
}

// Calls the static newTask directly, so it needs neither a page nor the fake clock.
void TestReminderPage::newTaskDefaults()
{
    QFETCH(QDateTime, now);
    QFETCH(QDate, date);
    QFETCH(QTime, time);

    const Task task = ReminderPage::newTask(now);
    QCOMPARE(QDate(task.Year, task.Month, task.Day), date);
    QCOMPARE(QTime(task.Hour, task.Minute), time);
    QCOMPARE(task.TaskName, QStringLiteral("New task"));
    QCOMPARE(task.MsgTitle, QStringLiteral("Message title.."));
    QCOMPARE(task.MsgText, QStringLiteral("Message.."));
    QCOMPARE(task.MsgCloseSecs, 10);
    QCOMPARE(task.RunLeadMins, 3);
    QCOMPARE(task.ShutLeadMins, 3);
    QVERIFY(task.MsgSoundOn && task.RunSoundOn && task.RunMsgOn && task.ShutSoundOn &&
            task.ShutMsgOn);
    QVERIFY(task.FileName.isEmpty());
}

void TestReminderPage::rowTexts_data()
{
    QTest::addColumn<Task>("task");
    QTest::addColumn<QStringList>("texts");

    const Task made = ReminderPage::newTask(QDateTime(QDate(2004, 3, 5), QTime(9, 5, 30)));
    QTest::newRow("a new task") << made << QStringList{"New task", "only once", "05 Mar 2004",
                                                       "Friday",   "09:05",     "message"};
    Task other = made;
    // Umlauts, markup and Japanese must come out of the model exactly as typed, with the tags
    // neither escaped nor removed.
    other.TaskName = QStringLiteral("Zähne <b>putzen</b> 歯");
    other.Frequency = Frequency::Monthly;
    other.Action = TaskAction::ShutDown;
    other.Day = 31;
    other.Month = 12;
    other.Year = 2030;
    other.Hour = 23;
    other.Minute = 0;
    QTest::newRow("any name, shut down") << other << QStringList{"Zähne <b>putzen</b> 歯",
                                                                 "every month",
                                                                 "31 Dec 2030",
                                                                 "Tuesday",
                                                                 "23:00",
                                                                 "shut down"};
    // Values outside the enums, as a task could carry them, must give empty cells and leave the
    // other columns alone.
    Task outOfTable = made;
    outOfTable.Frequency = Frequency(9);
    outOfTable.Action = TaskAction(5);
    QTest::newRow("frequency 9, action 5")
        << outOfTable << QStringList{"New task", "", "05 Mar 2004", "Friday", "09:05", ""};
    // The date cell is written from the stored numbers without asking whether the day exists,
    // while the weekday has no answer for it and stays empty.
    Task noSuchDay = made;
    noSuchDay.Day = 31;
    noSuchDay.Month = 2;
    QTest::newRow("31 February: no weekday")
        << noSuchDay << QStringList{"New task", "only once", "31 Feb 2004", "", "09:05", "message"};
}

void TestReminderPage::rowTexts()
{
    QFETCH(Task, task);
    QFETCH(QStringList, texts);

    // The task goes in second, so a model that looked at the wrong row would show the texts of the
    // one before it.
    open({named("first"), task});
    QCOMPARE(rowTexts(1), texts);
    // The tool tip is the task's next occurrences from the page's clock.
    QCOMPARE(list()->model()->index(1, 2).data(Qt::ToolTipRole).toString(),
             occurrencesText(task, m_time.now()));
}

// The three ways to open the editor must lead to the same edit. Cancel is tried through the button
// only.
void TestReminderPage::editReplacesTheRow_data()
{
    QTest::addColumn<QString>("how"); // "button", "double-click", "enter"
    QTest::addColumn<bool>("ok");

    QTest::newRow("Edit, OK") << "button" << true;
    QTest::newRow("Edit, Cancel") << "button" << false;
    QTest::newRow("double-click, OK") << "double-click" << true;
    QTest::newRow("Enter, OK") << "enter" << true;
}

void TestReminderPage::editReplacesTheRow()
{
    QFETCH(QString, how);
    QFETCH(bool, ok);

    ReminderPage *page = open({named("a"), named("b", false), named("c")});
    QSignalSpy changed(page, &ReminderPage::changed);
    // Changes its argument before answering, also for Cancel. The stored task therefore must not
    // change until the answer is OK. The minutes are left alone, so 08:30 becomes 17:30.
    m_editor.edit = [&](Task &task) {
        task.TaskName += QStringLiteral(" edited");
        task.Hour = 17;
        return ok;
    };
    // Column 4 is the time, so the clicks land on text and not on the check box.
    const QPoint onB = list()->visualRect(list()->model()->index(1, 4)).center();
    if (how == QLatin1String("double-click")) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, onB);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, onB);
    } else {
        // Edit is enabled only while a row is selected, so the row is picked first. The same click
        // prepares the list for Enter.
        selectRow(1);
        if (how == QLatin1String("enter"))
            QTest::keyClick(list(), Qt::Key_Return);
        else
            QTest::mouseClick(button("editButton"), Qt::LeftButton);
    }

    // Exactly one call: the click that comes before the double-click must not open the editor as
    // well.
    QCOMPARE(m_editor.calls, 1);
    const QStringList expected = {"a", ok ? "b edited" : "b", "c"};
    QCOMPARE(namesOf(page->tasks()), expected);
    QCOMPARE(rowTexts(1).at(0), expected.at(1));
    QCOMPARE(rowTexts(1).at(4), ok ? QStringLiteral("17:30") : QStringLiteral("08:30"));
    QCOMPARE(page->tasks().at(1).Enabled, quint8(0)); // the editor keeps Enabled
    QCOMPARE(changed.size(), ok ? 1 : 0);
}

void TestReminderPage::deleteKeepsTheOrder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("first") << 0 << QStringList{"b", "c", "d"};
    QTest::newRow("middle") << 2 << QStringList{"a", "b", "d"};
    QTest::newRow("last") << 3 << QStringList{"a", "b", "c"};
}

void TestReminderPage::deleteKeepsTheOrder()
{
    QFETCH(int, row);
    QFETCH(QStringList, left);

    ReminderPage *page = open(namedTasks({"a", "b", "c", "d"}));
    QSignalSpy changed(page, &ReminderPage::changed);
    selectRow(row);
    QTest::mouseClick(button("deleteButton"), Qt::LeftButton);

    QCOMPARE(m_prompter.asked, QList<int>()); // no question
    QCOMPARE(namesOf(page->tasks()), left);
    // Compares the table row by row with the expected names, since the task list could be right
    // while the view still showed the old rows.
    for (int i = 0; i < left.size(); ++i)
        QCOMPARE(rowTexts(i).first(), left.at(i));
    // The selection must not slide to the neighbour. Otherwise a second press on Delete would
    // remove a task the user never chose.
    QVERIFY(list()->selectionModel()->selectedRows().isEmpty());
    QVERIFY(!button("editButton")->isEnabled());
    QVERIFY(!button("deleteButton")->isEnabled());
    QCOMPARE(changed.size(), 1);
}

// Only Yes clears the list. Closing the box counts as No.
void TestReminderPage::clearAsks_data()
{
    QTest::addColumn<CatalogAnswer>("answer");
    QTest::addColumn<bool>("cleared");

    QTest::newRow("Yes") << CatalogAnswer::Yes << true;
    QTest::newRow("No") << CatalogAnswer::No << false;
    QTest::newRow("box closed") << CatalogAnswer::Cancel << false;
}

void TestReminderPage::clearAsks()
{
    QFETCH(CatalogAnswer, answer);
    QFETCH(bool, cleared);

    m_prompter.answer = answer;
    ReminderPage *page = open(namedTasks({"a", "b"}));
    selectRow(0);
    QSignalSpy changed(page, &ReminderPage::changed);
    QTest::mouseClick(button("clearButton"), Qt::LeftButton);

    // Asked once, whatever the answer. After No or a closed box the selected row is still there,
    // so all six buttons stay enabled.
    QCOMPARE(m_prompter.asked, QList<int>{18});
    QCOMPARE(page->tasks().size(), cleared ? 0 : 2);
    QCOMPARE(list()->model()->rowCount(), cleared ? 0 : 2);
    QCOMPARE(changed.size(), cleared ? 1 : 0);
    QCOMPARE(enabledButtons(), cleared ? QStringList{"newButton"} : ButtonNames);
}

void TestReminderPage::switchAllThenSave_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("enabled");

    QTest::newRow("Disable all") << "disableAllButton" << 0;
    QTest::newRow("Enable all") << "enableAllButton" << 1;
}

// Through the setup window into real task files: every saved task has the one state.
void TestReminderPage::switchAllThenSave()
{
    QFETCH(QString, button);
    QFETCH(int, enabled);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString appPath = folder.path() + QLatin1Char('/');
    // The window is declared last of these objects, so it is destroyed first, while the host, the
    // fakes and the temporary folder still exist.
    FolderSetupHost host(appPath);
    FakeServices fakes;
    RecordingDialogs dialogs;
    Config config;
    SetupWindow window(config, AppPaths{appPath, appPath, {}},
                       {host, m_prompter, fakes.shell, fakes.sound, m_time, dialogs, m_editor});
    // Mixed states, so either button has something to change: Disable all switches two tasks,
    // Enable all one.
    window.setTaskList({named("on"), named("off", false), named("on too")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Filling the window does not count as an edit. Without this check the next one could pass
    // before the button had done anything.
    QVERIFY(!window.hasUnsavedChanges());

    // The page belongs to the window here and m_page stays null, so button() cannot be used. The
    // fetched string hides that function's name in any case.
    auto *page = window.findChild<ReminderPage *>();
    QTest::mouseClick(page->findChild<QToolButton *>(button), Qt::LeftButton);
    QVERIFY(window.hasUnsavedChanges());
    QVERIFY(window.saveChanges());

    // Loaded into a fresh list from disk, so the check sees what was written and not what the
    // window remembers. Names and order must survive as well.
    TaskList saved;
    QVERIFY(loadTasks(saved, appPath));
    QCOMPARE(namesOf(saved), QStringList({"on", "off", "on too"}));
    for (const Task &task : saved)
        QCOMPARE(int(task.Enabled), enabled);
}

// Switching a task and editing it are separate: the check box and Space switch, a click on text
// only selects, and none of these actions opens the editor.
void TestReminderPage::clicksInTheList_data()
{
    QTest::addColumn<QString>("where"); // "check box", "text", "space", "empty area"
    QTest::addColumn<bool>("switched");
    QTest::addColumn<bool>("edits");

    QTest::newRow("check box") << "check box" << true << false;
    QTest::newRow("row text") << "text" << false << false;
    QTest::newRow("Space on the row") << "space" << true << false;
    QTest::newRow("double-click below the rows") << "empty area" << false << false;
}

void TestReminderPage::clicksInTheList()
{
    QFETCH(QString, where);
    QFETCH(bool, switched);
    QFETCH(bool, edits);

    ReminderPage *page = open({named("a"), named("b", false)});
    QSignalSpy changed(page, &ReminderPage::changed);
    // Answers OK, so an editor opened by mistake would count in calls and could also send a
    // changed signal.
    m_editor.edit = [](Task &) { return true; };
    const QModelIndex b = list()->model()->index(1, 0);
    QWidget *viewport = list()->viewport();
    if (where == QLatin1String("check box")) {
        // Where the check box sits depends on the style, so the style is asked. It needs the
        // HasCheckIndicator feature to lay out an indicator at all, and the cell's rectangle to
        // place it in viewport coordinates.
        QStyleOptionViewItem option;
        option.initFrom(list());
        option.rect = list()->visualRect(b);
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box =
            list()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, box.center());
    } else if (where == QLatin1String("text")) {
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          list()->visualRect(b.siblingAtColumn(2)).center());
    } else if (where == QLatin1String("space")) {
        // This click leaves the current cell in column 3, so Space has to switch the task from a
        // column that has no check box of its own.
        selectRow(1);
        QTest::keyClick(list(), Qt::Key_Space);
    } else {
        // Ten pixels above the viewport's lower edge, which lies below the two rows as long as the
        // list is taller than they are.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(20, viewport->height() - 10));
    }

    QCOMPARE(page->tasks().at(1).Enabled, quint8(switched ? 1 : 0));
    QCOMPARE(b.data(Qt::CheckStateRole).toInt(), int(switched ? Qt::Checked : Qt::Unchecked));
    // The neighbour must keep its state, so a switch that hit the wrong row fails here.
    QCOMPARE(page->tasks().at(0).Enabled, quint8(1));
    QCOMPARE(changed.size(), switched ? 1 : 0);
    QCOMPARE(m_editor.calls, edits ? 1 : 0);
}

// Every control takes the focus from the keyboard and has a name; a screen reader sees the list
// as a table of rows and cells.
void TestReminderPage::keyboardAndScreenReader()
{
    open({named("Tea"), named("Post")});
    QList<QWidget *> controls;
    for (const QString &name : ButtonNames)
        controls << button(name);
    controls << list();
    for (QWidget *control : controls) {
        QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(face && !face->text(QAccessible::Name).isEmpty(),
                 qPrintable(control->objectName()));
    }
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list());
    // Checked before use, because the calls below go straight through the table interface.
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->tableInterface()->rowCount(), 2);
    QCOMPARE(table->tableInterface()->columnCount(), 6);
    // Row 1, column 0 of the data, with headers not counted. The cell must give both its text and
    // its check state, or a screen reader could not tell whether a task is on.
    QAccessibleInterface *cell = table->tableInterface()->cellAt(1, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Post"));
    QVERIFY(cell->state().checkable && cell->state().checked);
    QCOMPARE(table->tableInterface()->cellAt(0, 2)->text(QAccessible::Name),
             QStringLiteral("04 May 2026"));
}

QTEST_MAIN(TestReminderPage)
#include "tst_reminder_page.moc"
