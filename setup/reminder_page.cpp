#include "reminder_page.h"

#include "ui_reminder_page.h"

ReminderPage::ReminderPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ReminderPage>())
{
    ui->setupUi(this);
}

ReminderPage::~ReminderPage() = default;

void ReminderPage::setUp(ITaskEditor &editor, ITimeSource &time, IPrompter &prompter)
{
    m_editor = &editor;
    m_time = &time;
    m_prompter = &prompter;
}

void ReminderPage::setTasks(const TaskList &tasks)
{
    m_tasks = tasks;
}
