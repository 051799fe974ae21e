/*
 * Keeps the program running behind its tray icon: a widget that owns the tray menu, drives the
 * scheduler once per timer firing and saves the settings at the end. The constructor only builds
 * the menu and wires signals; FormCreate must follow, as it loads the state, shows the clock and
 * tray, and arms the timer. From then on each firing runs the scheduler over the shared task list
 * and arms the next one. Closing the widget leads through closeEvent to FormClose, which writes
 * the settings once, and then finished is emitted.
 */
#include "frm_main.h"

#include "core/config.h"
#include "app/window_launchers.h"
#include "core/product.h"
#include "ui/pictures.h"
#include "core/state_folder.h"
#include "core/system.h"
#include "ui/taskbar.h"
#include "ui/theme_engine.h"
#include "core/time_source.h"
#include "platform/tray_icon.h"
#include "core/wall_clock_timer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>

// The tray and engine pointers are kept as given, and FormCreate uses both without a null check.
// The menu is a child of this widget and goes with it.
TFrmMain::TFrmMain(AppState &state, const Services &services, TrayIcon *tray, ThemeEngine *engine,
                   QWidget *parent)
    : QWidget(parent), m_state(state), m_services(services), Tray(tray), Engine(engine),
      Popup(new QMenu(this)), m_messages(m_services), m_notices(tray),
      m_scheduler(m_services.time, SchedulerOutputs{m_messages, m_services.shell, m_services.power,
                                                    m_services.sound, m_state.data, m_notices})
{
    // Holds only until FormCreate puts Product::HiddenTitle in its place.
    setWindowTitle(QStringLiteral("FrmMain"));

    addItem(Popup, QStringLiteral("Setup Program"), QStringLiteral("setup"), &TFrmMain::openSetup);
    Popup->addSeparator();
    addItem(Popup, QStringLiteral("Themes"), QStringLiteral("themes"), &TFrmMain::openThemes);
    addItem(Popup, QStringLiteral("Password"), QStringLiteral("password"), &TFrmMain::openPassword);
    QMenu *help = new QMenu(QStringLiteral("Help"), Popup);
    Popup->addMenu(help)->setIcon(BuiltInIcon(QStringLiteral(":/ui/menu-help.png")));
    addItem(help, QStringLiteral("Contents"), QStringLiteral("contents"), &TFrmMain::openHelpContents);
    addItem(help, QStringLiteral("License"), QStringLiteral("license"), &TFrmMain::openLicense);
    addItem(help, QStringLiteral("Readme"), QStringLiteral("readme"), &TFrmMain::openReadme);
    addItem(help, QStringLiteral("A tip a day"), QStringLiteral("tips"), &TFrmMain::openTipOfTheDay);
    help->addSeparator();
    addItem(help, QStringLiteral("Homepage"), QStringLiteral("homepage"), &TFrmMain::openHomePage);
    addItem(help, QStringLiteral("Feedback"), QStringLiteral("feedback"), &TFrmMain::openFeedback);
    addItem(help, QStringLiteral("Technical support"), QStringLiteral("support"), &TFrmMain::openSupport);
    help->addSeparator();
    addItem(help, QStringLiteral("About"), QStringLiteral("about"), &TFrmMain::openAbout);
    Popup->addSeparator();
    addItem(Popup, QStringLiteral("Exit"), QStringLiteral("exit"), &TFrmMain::exitProgram);

    connect(Tray, &TrayIcon::doubleClicked, this, &TFrmMain::openSetup);

    connect(&m_services.minuteTimer, &IWallClockTimer::fired, this, &TFrmMain::Timer1Timer);
}

// The picture is the middle of a resource name: "setup" gives ":/ui/menu-setup.png". The slot must
// be a member of this class, since the connection's receiver is this object.
template <typename Slot>
QAction *TFrmMain::addItem(QMenu *menu, const QString &caption, const QString &picture, Slot slot)
{
    QAction *item = menu->addAction(BuiltInIcon(QStringLiteral(":/ui/menu-%1.png").arg(picture)), caption);
    connect(item, &QAction::triggered, this, slot);
    return item;
}

// The order matters: the settings are loaded before the theme, the clock and the tray, because the
// theme values and ShowMode come from them. The scheduler is started before the timer is first
// armed, so no tick can reach it earlier.
void TFrmMain::FormCreate(const QString &stateProblem)
{
    setWindowTitle(QLatin1String(Product::HiddenTitle));

    RemoveSaveLeftovers(m_state.data.AppPath);
    LoadSaveConfig(true, m_state.config, m_state.data, m_services.autostart);
    LoadSaveTasks(true, m_state.tasks, m_state.data.AppPath);

    Engine->setThemeClass(m_state.config.ThemeIndex);
    Engine->setDeltaHue(m_state.config.DeltaHue);
    Engine->setDeltaBrightness(m_state.config.DeltaBrightness);

    // ShowMode 3 passes false here; any other value passes true.
    ShowClockWindow(m_services, m_state.config, m_state.config.ShowMode != 3);

    Tray->setIcon(TrayIconPicture());
    Tray->setMenu(Popup);
    Tray->setVisible(true);
    Tray->setHint(QLatin1String(Product::TrayHint));

    ShowTaskbarButton(this, false);
    if (!stateProblem.isEmpty())
        ShowSaveFailure(stateProblem);
    m_scheduler.start();
    m_services.minuteTimer.startAt(NextMinuteStartMs(m_services.time.now()));
}

void TFrmMain::TrayNotices::showNotice(const QString &title, const QString &text)
{
    m_tray->showBalloon(title, text, TrayIcon::BalloonIcon::Info, 15000);
}

// The leading :: picks the free function. Without it the name would find this six-parameter
// method, and the call with m_services would not compile.
void TFrmMain::LauncherSink::ShowMessageWindow(const QString &Title, const QString &Text,
                                               quint8 Icon, quint8 Sound, bool SoundOn,
                                               qint32 CloseSecs)
{
    ::ShowMessageWindow(m_services, Title, Text, Icon, Sound, SoundOn, CloseSecs);
}

void TFrmMain::WmRunning()
{
    // Two lines; a bare carriage return would not break the line in a desktop balloon.
    Tray->showBalloon(QStringLiteral("Error"),
                      QStringLiteral("Chronelle 1.0 is already running.\n"
                                     "Please right click the Vaved Aviz icon."),
                      TrayIcon::BalloonIcon::Error, 15000);
}

// Refills the same list that Timer1Timer hands to the scheduler, so changed tasks count from the
// next tick and the timer needs no new start.
void TFrmMain::WmUpdateTaskList()
{
    LoadSaveTasks(true, m_state.tasks, m_state.data.AppPath);
}

// The windows behind these items arrive with their own launchers.
void TFrmMain::openSetup() {}
void TFrmMain::openThemes() {}
void TFrmMain::openPassword() {}
void TFrmMain::openTipOfTheDay() {}
void TFrmMain::openAbout() {}

void TFrmMain::openHelpContents()
{
    openDocument(3);
}

void TFrmMain::openLicense()
{
    openDocument(2);
}

void TFrmMain::openReadme()
{
    openDocument(1);
}

void TFrmMain::openHomePage()
{
    openDocument(4);
}

void TFrmMain::openFeedback()
{
    openDocument(6);
}

void TFrmMain::openSupport()
{
    openDocument(5);
}

void TFrmMain::exitProgram()
{
    close();
}

// The menu passes 1 for the readme, 2 for the license, 3 for the help contents, 4 for the
// homepage, 5 for support and 6 for feedback. A failure is told in an Info balloon.
void TFrmMain::openDocument(quint8 kind)
{
    QString error;
    if (!OpenDocument(m_services.shell, m_state.data, kind, {}, &error))
        m_notices.showNotice(QStringLiteral("Chronelle"), error);
}

void TFrmMain::ShowSaveFailure(const QString &error)
{
    Tray->showBalloon(QStringLiteral("Not saved"), error, TrayIcon::BalloonIcon::Error, 15000);
}

// The tick returns the time of the next firing, which is armed at once. Without this the chain
// begun in FormCreate would stop, and the scheduler with it.
void TFrmMain::Timer1Timer()
{
    m_services.minuteTimer.startAt(m_scheduler.tick(m_state.tasks));
}

// The save comes before finished, so m_closeError is already filled when a listener ends the
// program. A repeated close is accepted but neither saves nor emits again.
void TFrmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closed)
        return;
    FormClose();
    emit finished();
}

void TFrmMain::FormClose()
{
    if (m_closed)
        return;
    // Set before the work, so that a second call returns early. Only the settings are written
    // here, not the tasks.
    m_closed = true;
    m_services.minuteTimer.stop();
    // Too late for the tray: the program entry reports this on standard error and in its exit
    // status.
    LoadSaveConfig(false, m_state.config, m_state.data, m_services.autostart, &m_closeError);
}
