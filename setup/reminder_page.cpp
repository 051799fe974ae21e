/*
 * Lets the user edit an in-memory task list through a table, a row of buttons and the keyboard.
 * setTasks() puts the tasks into the model, the page's slots change them there, and tasks() reads
 * them back for the caller. Adding, editing and clearing hand a callback to the editor or the
 * prompter passed to setUp(), and the model changes only when that callback runs; before setUp()
 * these three do nothing. Selection and row signals from the view and the model lead to
 * updateButtons(), which keeps the buttons in step with the list.
 */
#include "reminder_page.h"

#include "ui_reminder_page.h"

#include "core/codes.h"
#include "core/resource_names.h"
#include "core/time_source.h"
#include "setup/task_table_model.h"
#include "ui/pictures.h"
#include "ui/prompter.h"
#include "ui/task_editing.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int ButtonGap = 5;
// Added once to a text's width, so it covers both sides of the cell together.
constexpr int CellPadding = 12;
constexpr int CompactFontPixels = 11;

// The texts a column can show, to size it so none is cut off.
QStringList columnTexts(int column)
{
    QStringList texts;
    // A column without a case gives an empty list and is then sized by its header alone.
    switch (column) {
    case TaskTableModel::FrequencyColumn:
        // Relies on the values running from 0 to Yearly without gaps; a frequency added after
        // Yearly would not be measured.
        for (quint8 i = 0; i <= quint8(Frequency::Yearly); ++i)
            texts << frequencyName(Frequency(i));
        break;
    case TaskTableModel::DateColumn:
        // Only the month name varies in width here; the zeros stand in for the digits of day and
        // year.
        for (quint8 month = 1; month <= 12; ++month)
            texts << QStringLiteral("00 %1 0000").arg(monthName(month));
        break;
    case TaskTableModel::DayColumn:
        // Seven consecutive dates cover each weekday once, whichever day the month starts on.
        for (int day = 1; day <= 7; ++day)
            texts << weekdayName(2023, 1, day);
        break;
    case TaskTableModel::TimeColumn: texts << QStringLiteral("00:00"); break;
    case TaskTableModel::ActionColumn:
        for (quint8 i = 0; i <= quint8(TaskAction::ShutDown); ++i)
            texts << actionName(TaskAction(i));
        break;
    }
    return texts;
}

} // namespace

ReminderPage::ReminderPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ReminderPage>()), m_model(new TaskTableModel(this))
{
    ui->setupUi(this);
    // The list and its buttons are laid out for a compact font: six columns of a task fit the
    // page's width without cutting a word.
    QFont compact = font();
    compact.setPixelSize(CompactFontPixels);
    for (QWidget *part : std::initializer_list<QWidget *>{
             ui->newButton, ui->editButton, ui->deleteButton, ui->clearButton, ui->enableAllButton,
             ui->disableAllButton, ui->taskList, ui->taskList->horizontalHeader()})
        part->setFont(compact);
    // The fonts must be set by now, because button widths and column widths are both measured from
    // them.
    setUpButtons();
    setUpList();
    updateButtons();
}

// Defined here because the unique_ptr needs the complete Ui::ReminderPage to delete it, and the
// header only declares that class.
ReminderPage::~ReminderPage() = default;

void ReminderPage::setUpButtons()
{
    struct Button {
        QToolButton *button;
        const char *picture;
        void (ReminderPage::*slot)();
    };
    const Button buttons[] = {
        {ui->newButton, "btn-new", &ReminderPage::addTask},
        {ui->editButton, "btn-edit", &ReminderPage::editSelectedTask},
        {ui->deleteButton, "btn-delete", &ReminderPage::deleteSelectedTask},
        {ui->clearButton, "btn-clear", &ReminderPage::clearTasks},
        {ui->enableAllButton, "btn-enable", &ReminderPage::enableAllTasks},
        {ui->disableAllButton, "btn-disable", &ReminderPage::disableAllTasks},
    };
    // The row of buttons spans the list's width: each as wide as its picture and caption need in
    // this font, and what is left shared out evenly.
    const QRect row(ui->taskList->x(), ui->newButton->y(), ui->taskList->width(),
                    ui->newButton->height());
    int needed = ButtonGap * (std::size(buttons) - 1);
    for (const Button &b : buttons) {
        // The icon goes on before the size hint is read, since the hint includes it.
        b.button->setIcon(builtInIcon(QStringLiteral(":/ui/%1.png").arg(QLatin1String(b.picture))));
        needed += b.button->sizeHint().width();
        connect(b.button, &QToolButton::clicked, this, b.slot);
    }
    // The casts keep the division signed; with an unsigned divisor a negative remainder would turn
    // into a huge share. For a row of 600 and hints adding up to 500, needed is 525 with the five
    // gaps, so each button gains 75 / 6 = 12 pixels and 3 stay unused at the right. When the hints
    // need more than the row, the share is 0 and the buttons run past its right edge.
    const int share = std::max(0, int(row.width() - needed) / int(std::size(buttons)));
    int left = row.left();
    for (const Button &b : buttons) {
        const int width = b.button->sizeHint().width() + share;
        b.button->setGeometry(left, row.top(), width, row.height());
        left += width + ButtonGap;
    }
}

void ReminderPage::setUpList()
{
    QTableView *list = ui->taskList;
    // Comes first: setting a model gives the view a new selection model, which the connection
    // below relies on, and the header has no sections to size until then.
    list->setModel(m_model);
    list->verticalHeader()->hide();
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setMinimumSectionSize(40);
    list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sizeColumns();
    list->installEventFilter(this);

    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReminderPage::updateButtons);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ReminderPage::updateButtons);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ReminderPage::updateButtons);
    // Needed besides selectionChanged, because Qt clears the selection on a model reset without
    // emitting that signal.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ReminderPage::updateButtons);
    connect(m_model, &TaskTableModel::enabledSwitched, this, &ReminderPage::changed);
    // A double click or Enter on a row edits it.
    connect(list, &QAbstractItemView::activated, this, &ReminderPage::editSelectedTask);
}

void ReminderPage::sizeColumns()
{
    QHeaderView *header = ui->taskList->horizontalHeader();
    const QFontMetrics metrics(ui->taskList->font());
    const QFontMetrics headerMetrics(header->font());
    int others = 0;
    for (int column = TaskTableModel::FrequencyColumn; column < TaskTableModel::ColumnCount;
         ++column) {
        int width = headerMetrics.horizontalAdvance(
                        m_model->headerData(column, Qt::Horizontal).toString()) +
                    CellPadding;
        for (const QString &text : columnTexts(column))
            width = std::max(width, metrics.horizontalAdvance(text) + CellPadding);
        header->resizeSection(column, width);
        others += width;
    }
    // The task's name takes what is left.
    const QTableView *list = ui->taskList;
    // The scroll bar is always shown, so its width is always taken off. With a list 560 wide, a
    // frame of 1 and a bar of 16, room is 542; other columns of 400 leave the name 142, while 480
    // would leave 62 and the minimum of 100 applies.
    const int room = list->width() - 2 * list->frameWidth() -
                     list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    header->resizeSection(TaskTableModel::NameColumn, std::max(100, room - others));
}

// Keeps plain pointers and takes no ownership, so all three objects must outlive their use by the
// page and its model.
void ReminderPage::setUp(ITaskEditor &editor, ITimeSource &time, IPrompter &prompter)
{
    m_editor = &editor;
    m_time = &time;
    m_prompter = &prompter;
    m_model->setTimeSource(&time);
}

void ReminderPage::setTasks(const TaskList &tasks)
{
    m_model->setTasks(tasks);
}

const TaskList &ReminderPage::tasks() const
{
    return m_model->tasks();
}

Task ReminderPage::newTask(const QDateTime &now)
{
    const QDate today = now.date();
    const QTime time = now.time();
    Task task;
    task.TaskName = QStringLiteral("New task");
    // The year is clamped before the day is checked, so the day is limited by the month it will
    // really be stored with: 29 February 2032 becomes year 2030, whose February has 28 days, and
    // the day becomes 28.
    const int year = std::clamp(today.year(), TaskFirstYear, TaskLastYear);
    task.Year = quint16(year);
    task.Month = quint8(today.month());
    task.Day = quint8(std::min(today.day(), QDate(year, today.month(), 1).daysInMonth()));
    task.Hour = quint8(time.hour());
    task.Minute = quint8(time.minute());
    task.Frequency = Frequency::Once;
    task.Action = TaskAction::Message;
    task.MsgTitle = QStringLiteral("Message title..");
    task.MsgText = QStringLiteral("Message..");
    task.MsgSoundOn = 1;
    task.MsgSound = 0;
    task.MsgIcon = 0;
    task.MsgCloseSecs = 10;
    task.RunSoundOn = 1;
    task.RunSound = 0;
    task.RunMsgOn = 1;
    task.RunLeadMins = 3;
    task.ShutSoundOn = 1;
    task.ShutSound = 0;
    task.ShutMsgOn = 1;
    task.ShutLeadMins = 3;
    return task;
}

int ReminderPage::selectedRow() const
{
    const QModelIndexList rows = ui->taskList->selectionModel()->selectedRows();
    // Several selected rows count as none, which turns Edit and Delete off.
    return rows.size() == 1 ? rows.first().row() : -1;
}

void ReminderPage::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    const bool any = m_model->rowCount() > 0;
    ui->newButton->setEnabled(m_model->rowCount() < MaxTasks);
    ui->editButton->setEnabled(selected);
    ui->deleteButton->setEnabled(selected);
    ui->clearButton->setEnabled(any);
    ui->enableAllButton->setEnabled(any);
    ui->disableAllButton->setEnabled(any);
}

void ReminderPage::addTask()
{
    if (!m_editor || !m_time)
        return;
    // The limit is tested again in the callback, since the list may have filled up after the
    // editor opened.
    m_editor->editTask(newTask(m_time->now()), this, [this](const Task &edited) {
        // The new task always goes to the end, switched on; the selection stays where it was.
        if (m_model->rowCount() >= MaxTasks)
            return;
        Task task = edited;
        task.Enabled = 1;
        m_model->appendTask(task);
        emit changed();
    });
}

void ReminderPage::editSelectedTask()
{
    const int row = selectedRow();
    if (!m_editor || row < 0)
        return;
    // A copy rather than a reference, so that it still holds the old values for the comparison
    // when the list changes in the meantime.
    const Task original = m_model->tasks().at(row);
    m_editor->editTask(original, this, [this, row, original](const Task &edited) {
        // The list waits while the editor is open, but a screen reader can still press its
        // buttons: an edit whose task has gone or moved meanwhile changes nothing.
        if (row >= m_model->rowCount() || !(m_model->tasks().at(row) == original))
            return;
        m_model->replaceTask(row, edited);
        emit changed();
    });
}

void ReminderPage::deleteSelectedTask()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    m_model->removeTask(row);
    // Qt may move the current row to a neighbour on removal. Clearing both the selection and the
    // current index keeps a repeated Delete from hitting a task the user did not pick.
    ui->taskList->selectionModel()->clear();
    updateButtons();
    emit changed();
}

void ReminderPage::clearTasks()
{
    if (!m_prompter)
        return;
    // Any answer other than Yes leaves the list as it is and announces nothing.
    m_prompter->ask(CatalogId::DeleteAllTasks, this, [this](CatalogAnswer answer) {
        if (answer != CatalogAnswer::Yes)
            return;
        m_model->clear();
        emit changed();
    });
}

void ReminderPage::enableAllTasks()
{
    // The change is announced even if every task was already enabled.
    m_model->setAllEnabled(true);
    emit changed();
}

void ReminderPage::disableAllTasks()
{
    m_model->setAllEnabled(false);
    emit changed();
}

void ReminderPage::switchCurrentRow()
{
    const QModelIndex current = ui->taskList->currentIndex();
    if (!current.isValid())
        return;
    // The check box belongs to the name column, so the current cell is first mapped to that column
    // in its row. No changed() is emitted here, as the page forwards the model's enabledSwitched
    // signal instead.
    const QModelIndex box = current.siblingAtColumn(TaskTableModel::NameColumn);
    const bool checked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    m_model->setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool ReminderPage::eventFilter(QObject *watched, QEvent *event)
{
    // Space switches the check box of the row in focus, whichever of its cells is current.
    if (watched == ui->taskList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        switchCurrentRow();
        // Consumes the key even without a current row. Passed on, it would reach the view's own
        // Space handling, which could switch the box a second time when the name cell is current.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
