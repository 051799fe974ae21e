#include "setup_window.h"

#include "ui_setup_window.h"

#include "core/product.h"
#include "core/system.h"
#include "ui/dialog_launcher.h"
#include "ui/pictures.h"
#include "ui/prompter.h"
#include "ui/setup_host.h"
#include "ui/shared_menus.h"
#include "ui/window_frame.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QMessageBox>

Q_LOGGING_CATEGORY(lcSetup, "chronelle.setup")

namespace {

constexpr int MenuBarHeight = 24;

QIcon uiIcon(const QString &name)
{
    return builtInIcon(QStringLiteral(":/ui/%1.png").arg(name));
}

} // namespace

SetupWindow::SetupWindow(const Config &liveConfig, const AppPaths &paths,
                         const SetupWindowServices &services, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::SetupWindow>()), m_liveConfig(liveConfig),
      m_paths(paths), m_services(services), m_menuBar(new QMenuBar(this)),
      m_showModeGroup(new QActionGroup(this))
{
    ui->setupUi(this);
    for (SettingsPage *page : settingsPages()) {
        page->setSoundPlayer(services.sound);
        connect(page, &SettingsPage::changed, this, &SetupWindow::markChanged);
    }
    ui->reminderPage->setUp(services.taskEditor, services.time, services.prompter);
    connect(ui->reminderPage, &ReminderPage::changed, this, &SetupWindow::markChanged);
    setUpWindow();
    setUpMenus();
    changePage(Page::Clock);
}

SetupWindow::~SetupWindow() = default;

std::array<SettingsPage *, 2> SetupWindow::settingsPages() const
{
    return {ui->clockPage, ui->toolsPage};
}

void SetupWindow::setTaskList(const TaskList &tasks)
{
    ui->reminderPage->setTasks(tasks);
}

const TaskList &SetupWindow::taskList() const
{
    return ui->reminderPage->tasks();
}

void SetupWindow::setUpWindow()
{
    setWindowTitle(QStringLiteral("%1 1.0 Setup Program").arg(QLatin1String(Product::Name)));

    ui->clockButton->setIcon(uiIcon(QStringLiteral("page-clock")));
    ui->reminderButton->setIcon(uiIcon(QStringLiteral("page-reminder")));
    ui->toolsButton->setIcon(uiIcon(QStringLiteral("page-tools")));
    ui->saveButton->setIcon(uiIcon(QStringLiteral("page-save")));
    connect(ui->clockButton, &QToolButton::clicked, this, [this] { changePage(Page::Clock); });
    connect(ui->reminderButton, &QToolButton::clicked, this,
            [this] { changePage(Page::Reminder); });
    connect(ui->toolsButton, &QToolButton::clicked, this, [this] { changePage(Page::Tools); });
    connect(ui->saveButton, &QToolButton::clicked, this, &SetupWindow::saveChanges);

    setUpWindowFrame(this, WindowKind::Window);
}

void SetupWindow::setUpMenus()
{
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    m_menuBar->setGeometry(0, 0, width(), MenuBarHeight);

    auto named = [](QAction *action, const char *name) {
        action->setObjectName(QLatin1String(name));
        return action;
    };

    QMenu *guide = m_menuBar->addMenu(tr("&Guide"));
    connect(named(guide->addAction(uiIcon(QStringLiteral("menu-clock")), tr("Clock")),
                  "guideClockAction"),
            &QAction::triggered, this, [this] { changePage(Page::Clock); });
    connect(named(guide->addAction(uiIcon(QStringLiteral("menu-reminder")), tr("Reminder")),
                  "guideReminderAction"),
            &QAction::triggered, this, [this] { changePage(Page::Reminder); });
    connect(named(guide->addAction(uiIcon(QStringLiteral("menu-tools")), tr("Other tools")),
                  "guideToolsAction"),
            &QAction::triggered, this, [this] { changePage(Page::Tools); });
    guide->addSeparator();
    connect(named(guide->addAction(uiIcon(QStringLiteral("menu-save")), tr("Save")), "saveAction"),
            &QAction::triggered, this, &SetupWindow::saveFromMenu);

    QMenu *tool = m_menuBar->addMenu(tr("&Tool"));
    // The tool and help items are the tray menu's; their dialogs open over this window, act on
    // their own and leave the change flag alone.
    const MenuTargets shared{m_services.dialogs, this,
                             [this](DocumentKind kind) { openHelpDocument(kind); }};
    addToolItems(tool, shared);
    tool->addSeparator();
    m_autorunAction =
        named(tool->addAction(uiIcon(QStringLiteral("menu-autorun")), tr("Autorun on startup")),
              "autorunAction");
    m_autorunAction->setCheckable(true);
    connect(m_autorunAction, &QAction::triggered, this, &SetupWindow::markChanged);

    QMenu *showing = m_menuBar->addMenu(tr("&Showing"));
    m_showModeGroup->setExclusive(true);
    named(addShowModeAction(showing, tr("Clock"), QStringLiteral("menu-clock"), ShowMode::Clock),
          "showClockAction");
    named(addShowModeAction(showing, tr("Stopwatch"), QStringLiteral("menu-stopwatch"),
                            ShowMode::Stopwatch),
          "showStopwatchAction");
    named(addShowModeAction(showing, tr("Countdown"), QStringLiteral("menu-countdown"),
                            ShowMode::Countdown),
          "showCountdownAction");
    showing->addSeparator();
    named(addShowModeAction(showing, tr("None"), QStringLiteral("menu-none"), ShowMode::None),
          "showNoneAction");

    addHelpItems(m_menuBar->addMenu(tr("&Help")), shared);
}

QAction *SetupWindow::addShowModeAction(QMenu *menu, const QString &caption, const QString &icon,
                                        ShowMode mode)
{
    QAction *action = menu->addAction(uiIcon(icon), caption);
    action->setCheckable(true);
    action->setData(int(mode));
    m_showModeGroup->addAction(action);
    connect(action, &QAction::triggered, this, &SetupWindow::markChanged);
    return action;
}

void SetupWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads the controls: restoring the window from the taskbar shows it
    // again, and must not throw away what the user has changed.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        loadControls();
    }
}

void SetupWindow::loadControls()
{
    const Config &config = m_liveConfig;
    // A mode outside the table checks no item; a save then stores "none".
    for (QAction *action : m_showModeGroup->actions())
        action->setChecked(action->data().toInt() == int(config.ShowMode));
    m_autorunAction->setChecked(config.Autorun != 0);
    for (SettingsPage *page : settingsPages())
        page->load(config);
    // The window opens clean, whatever setting the controls did.
    ui->saveButton->setEnabled(false);
}

Config SetupWindow::editedConfig() const
{
    Config config = m_liveConfig;
    const QAction *checked = m_showModeGroup->checkedAction();
    config.ShowMode = checked ? ShowMode(checked->data().toInt()) : ShowMode::None;
    config.Autorun = m_autorunAction->isChecked() ? 1 : 0;
    for (const SettingsPage *page : settingsPages())
        page->store(config);
    return config;
}

bool SetupWindow::hasUnsavedChanges() const
{
    return ui->saveButton->isEnabled();
}

void SetupWindow::markChanged()
{
    ui->saveButton->setEnabled(true);
}

void SetupWindow::changePage(Page page)
{
    // The button of the page in front is disabled: it marks where the user is.
    ui->clockButton->setEnabled(page != Page::Clock);
    ui->reminderButton->setEnabled(page != Page::Reminder);
    ui->toolsButton->setEnabled(page != Page::Tools);
    switch (page) {
    case Page::Clock: ui->pages->setCurrentWidget(ui->clockPage); break;
    case Page::Reminder: ui->pages->setCurrentWidget(ui->reminderPage); break;
    case Page::Tools: ui->pages->setCurrentWidget(ui->toolsPage); break;
    }
}

bool SetupWindow::saveChanges()
{
    const Config config = editedConfig();
    QString error;
    if (!m_services.host.saveSettings(config, taskList(), &error)) {
        qCWarning(lcSetup) << "saving the settings failed:" << error;
        showFailure(error);
        return false;
    }
    ui->saveButton->setEnabled(false);
    return true;
}

void SetupWindow::saveFromMenu()
{
    if (hasUnsavedChanges())
        saveChanges();
}

void SetupWindow::openHelpDocument(DocumentKind kind)
{
    QString error;
    if (!openDocument(m_services.shell, m_paths, kind, {}, &error))
        showFailure(error);
}

void SetupWindow::showFailure(const QString &text)
{
    // Window-modal and not waited for, so the window's own flow goes on.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("failureBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void SetupWindow::closeEvent(QCloseEvent *event)
{
    if (!hasUnsavedChanges() || m_closeAnswered) {
        event->accept();
        return;
    }
    // The save question is asked without waiting, over this window alone; the close goes on
    // when it is answered. A second close meanwhile (Exit from the tray) waits for the same
    // answer.
    event->ignore();
    if (m_askingToSave)
        return;
    m_askingToSave = true;
    m_insideCloseEvent = true;
    m_services.prompter.ask(CatalogId::SaveChanges, this, [this](CatalogAnswer answer) {
        m_askingToSave = false;
        // A Yes whose save fails keeps the window open with its changes, so nothing typed is
        // lost; any other answer discards them.
        if (answer == CatalogAnswer::Yes && !saveChanges()) {
            emit closeRefused();
            return;
        }
        m_closeAnswered = true;
        // An answer given at once (no box to wait for) lets this very close go on.
        if (!m_insideCloseEvent)
            close();
    });
    m_insideCloseEvent = false;
    if (m_closeAnswered)
        event->accept();
}
