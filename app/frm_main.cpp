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

TFrmMain::TFrmMain(const Services &services, TrayIcon *tray, ThemeEngine *engine, QWidget *parent)
    : QWidget(parent), m_services(services), Tray(tray), Engine(engine),
      Popup(new QMenu(this)), m_messages(m_services), m_notices(tray),
      m_scheduler(m_services.time, SchedulerOutputs{m_messages, m_services.shell, m_services.power,
                                                    m_services.sound, Data, m_notices})
{
    setWindowTitle(QStringLiteral("FrmMain"));

    PopupSetup = addItem(Popup, QStringLiteral("Setup Program"), QStringLiteral("setup"));
    Popup->addSeparator();
    PopupThemes = addItem(Popup, QStringLiteral("Themes"), QStringLiteral("themes"));
    PopupPassword = addItem(Popup, QStringLiteral("Password"), QStringLiteral("password"));
    QMenu *help = new QMenu(QStringLiteral("Help"), Popup);
    PopupHelp = Popup->addMenu(help);
    PopupHelp->setIcon(BuiltInIcon(QStringLiteral(":/ui/menu-help.png")));
    PopupContents = addItem(help, QStringLiteral("Contents"), QStringLiteral("contents"));
    PopupLicense = addItem(help, QStringLiteral("License"), QStringLiteral("license"));
    PopupReadme = addItem(help, QStringLiteral("Readme"), QStringLiteral("readme"));
    PopupTips = addItem(help, QStringLiteral("A tip a day"), QStringLiteral("tips"));
    help->addSeparator();
    PopupHomepage = addItem(help, QStringLiteral("Homepage"), QStringLiteral("homepage"));
    PopupFeedback = addItem(help, QStringLiteral("Feedback"), QStringLiteral("feedback"));
    PopupSupport = addItem(help, QStringLiteral("Technical support"), QStringLiteral("support"));
    help->addSeparator();
    PopupAbout = addItem(help, QStringLiteral("About"), QStringLiteral("about"));
    Popup->addSeparator();
    PopupExit = addItem(Popup, QStringLiteral("Exit"), QStringLiteral("exit"));
    connect(Popup, &QMenu::aboutToShow, this, [this] { PopupEvent(Popup); });

    connect(Tray, &TrayIcon::doubleClicked, this, &TFrmMain::TrayDblClick);

    connect(&m_services.minuteTimer, &IWallClockTimer::fired, this, &TFrmMain::Timer1Timer);
}

QAction *TFrmMain::addItem(QMenu *menu, const QString &caption, const QString &picture)
{
    QAction *item = menu->addAction(BuiltInIcon(QStringLiteral(":/ui/menu-%1.png").arg(picture)), caption);
    connect(item, &QAction::triggered, this, [this, item] { PopupEvent(item); });
    return item;
}

void TFrmMain::FormCreate(const QString &stateProblem)
{
    setWindowTitle(QLatin1String(Product::HiddenTitle));

    RemoveSaveLeftovers(Data.AppPath);
    LoadSaveConfig(true, Config, Data, m_services.autostart);
    LoadSaveTasks(true, AppTasks, Data.AppPath);

    Engine->setThemeClass(Config.ThemeIndex);
    Engine->setDeltaHue(Config.DeltaHue);
    Engine->setDeltaBrightness(Config.DeltaBrightness);

    ShowClockWindow(m_services, Config.ShowMode != 3);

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

void TFrmMain::WmUpdateTaskList()
{
    LoadSaveTasks(true, AppTasks, Data.AppPath);
}

void TFrmMain::PopupEvent(QObject *Sender)
{
    // Each item is tested on its own, in menu order; the windows behind "Setup Program",
    // "Themes", "Password", "A tip a day" and "About" are opened through their launchers.
    if (Sender == PopupContents)
        openDocument(3);
    if (Sender == PopupLicense)
        openDocument(2);
    if (Sender == PopupReadme)
        openDocument(1);
    if (Sender == PopupHomepage)
        openDocument(4);
    if (Sender == PopupFeedback)
        openDocument(6);
    if (Sender == PopupSupport)
        openDocument(5);
    if (Sender == PopupExit)
        close();
}

void TFrmMain::openDocument(quint8 kind)
{
    QString error;
    if (!OpenDocument(m_services.shell, Data, kind, {}, &error))
        m_notices.showNotice(QStringLiteral("Chronelle"), error);
}

void TFrmMain::TrayDblClick()
{
    PopupEvent(PopupSetup);
}

void TFrmMain::ShowSaveFailure(const QString &error)
{
    Tray->showBalloon(QStringLiteral("Not saved"), error, TrayIcon::BalloonIcon::Error, 15000);
}

void TFrmMain::Timer1Timer()
{
    m_services.minuteTimer.startAt(m_scheduler.tick(AppTasks));
}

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
    m_closed = true;
    m_services.minuteTimer.stop();
    // Too late for the tray: the program entry reports this on standard error and in its exit
    // status.
    LoadSaveConfig(false, Config, Data, m_services.autostart, &m_closeError);
}
