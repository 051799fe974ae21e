#include "app/catalog_prompter.h"
#include "app/command_client.h"
#include "app/dialog_launcher.h"
#include "app/main_window.h"
#include "app/power_off_launcher.h"
#include "app/task_editor_launcher.h"
#include "clock/clock_window.h"
#include "core/command_line.h"
#include "core/config.h"
#include "core/notices.h"
#include "core/product.h"
#include "core/sound_player.h"
#include "platform/desktop_notifications.h"
#include "platform/desktop_shell.h"
#include "platform/logind_inhibitors.h"
#include "platform/logind_power.h"
#include "platform/module_audio_backend.h"
#include "platform/plugin_folders.h"
#include "platform/read_only_pages.h"
#include "platform/session_platform.h"
#include "platform/single_instance.h"
#include "platform/system_time_source.h"
#include "platform/termination_signals.h"
#include "platform/timerfd_wall_clock_timer.h"
#include "platform/tray_icon.h"
#include "platform/xdg_autostart.h"
#include "ui/desktop_notices.h"
#include "ui/notice_balloons.h"
#include "ui/pictures.h"
#include "ui/theme_engine.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {
// Start-up's once-only work (the clock's first paint, the tray's first request for its icon) is
// over well within it: the clock shows within a few hundredths of a second.
constexpr int StartUpPagesReleaseDelayMs = 2000;

// The clock window paints itself whole, the tray icon is a picture and the main window is never
// shown: none needs the theme, which is put on when any other window or menu is first made
// ready. Their menus are made ready early (the tray's as the tray icon takes it) and take the
// theme as they first show.
bool needsNoTheme(const QWidget *widget, QEvent::Type moment)
{
    const QWidget *owner = widget;
    while (qobject_cast<const QMenu *>(owner) && owner->parentWidget())
        owner = owner->parentWidget();
    owner = owner->window();
    const bool quiet = qobject_cast<const ClockWindow *>(owner) != nullptr ||
                       qobject_cast<const MainWindow *>(owner) != nullptr ||
                       widget->inherits("QSystemTrayIconSys");
    return quiet && !(moment == QEvent::Show && qobject_cast<const QMenu *>(widget));
}

void printTo(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // The command line first: --help, --version and bad input need no display, and start nothing.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // A plain start (no arguments, as from the menu or at login) has nothing to parse, and no
    // reason to read the time zone before its clock shows.
    const CommandLine commandLine =
        argc > 1 ? parseCommandLine(arguments, QDateTime::currentDateTime()) : CommandLine{};
    switch (commandLine.outcome) {
    case CommandLine::Outcome::Print: printTo(stdout, commandLine.text); return 0;
    case CommandLine::Outcome::Fail: printTo(stderr, commandLine.text); return BadInputExitCode;
    case CommandLine::Outcome::Run: break;
    }
    // A command is carried out from its own process, which needs no display and always ends: it
    // goes to the running copy, which is started for it when none runs.
    if (commandLine.request)
        return runCommand(
            *commandLine.request, argc, argv,
            {[](const QString &text) { printTo(stdout, text); },
             [](const QString &text) { printTo(stderr, QStringLiteral("chronelle: ") + text); }});

    // On a Wayland session, through XWayland: only X11 lets the clock sit at fixed coordinates,
    // on top and out of the taskbar. Decided before the application object picks its platform.
    const QByteArray platform = preferredQtPlatform([](const char *name) { return qgetenv(name); });
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    // Every window of the program is small: uploading its pixels through shared memory saves
    // nothing and costs a round trip to the X server before each repaint (a hundred times a
    // second for the stopwatch's hundredths).
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // Qt's plugins and its qt.conf come from beside the executable only when nobody else can
    // write that folder: settled before the application object loads the platform plugin.
    keepPluginsInTrustedFolders(executableFolder());

    // A later copy says to the running one that it was started and leaves, having touched no
    // file; only a start that gets no answer needs the display, to say so.
    SingleInstance instance;
    const LaterCopyOutput output{
        [](const QString &text) { printTo(stdout, text); },
        [](const QString &text) { printTo(stderr, QStringLiteral("chronelle: ") + text); },
        [&argc, argv](const QString &text) {
            printTo(stderr, text);
            QApplication app(argc, argv);
            QMessageBox::critical(nullptr, QLatin1String(Product::Name), text);
        }};
    if (const std::optional<int> exitCode = startAsOnlyCopy(instance, std::nullopt, output))
        return *exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(Product::Name));
    // No application display name: Qt would append it to every window title, and the
    // windows' captions are meant to read exactly as they are set.
    // Message windows come and go; only "Exit" (or the session) ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    QString stateProblem;
    AppState state;
    state.data = makeAppPaths(&stateProblem);

    SystemTrayIcon tray;
    SystemTimeSource time;
    // Notices go to the desktop's notification service, or to balloons of the program's own
    // beside the tray icon where the session has none.
    SessionNotificationBus notificationBus;
    DesktopNotifications desktopNotifications(notificationBus, [] {
        return loadBuiltInPicture(QStringLiteral(":/ui/app-48.png")).toImage();
    });
    NoticeBalloons balloons([&tray] { return tray.geometry(); });
    DesktopNotices notices(desktopNotifications, balloons, NoticeTimeoutMs);
    DesktopShell shell;
    // A document or address that the desktop's handler fails to open is told like any failure.
    shell.setLateFailureHandler(
        [&notices](const QString &text) { notices.showError(QStringLiteral("Chronelle"), text); });
    LogindPower logindPower([&notices](const QString &error) {
        notices.showError(QStringLiteral("Not switched off"), error);
    });
    // A shut-down task first counts a minute down in a window of its own, which the user can stop.
    LogindInhibitors inhibitors;
    PowerOffLauncher power(logindPower, inhibitors, time, notices);
    ModuleAudioBackend audio(ModuleAudioBackend::defaultFolders());
    SoundPlayer sound(audio);
    XdgAutostart autostart;
    TimerFdWallClockTimer minuteTimer;
    const Services services{time, shell, power, sound, autostart, minuteTimer, notices};

    // The clock first: it is what the user waits for. The rest of the program is made after it.
    const StartUpReading reading = readStateAndShowClock(state, services);
    // This is the running copy: later copies reach it from now on (one started a moment sooner
    // retries its connection until then; its command waits for the event loop either way).
    instance.listen();

    ThemeEngine engine;
    engine.attachOnFirstUse(&app, needsNoTheme);
    CatalogPrompter prompter;
    DialogLauncher dialogs(state, engine, shell, prompter);
    TaskEditorLauncher taskEditor(services);
    const WindowServices windows{prompter, dialogs, taskEditor};
    MainWindow mainWindow(state, services, windows, &tray, &engine);
    instance.setRequestHandler(
        [&mainWindow](const Request &request) { return carryOut(mainWindow, request); });
    QObject::connect(&mainWindow, &MainWindow::finished, &app, &QApplication::quit);

    // The session ending and termination signals end the program at once, asking nothing: a
    // question nobody answers would keep it until the session kills it, and the settings written
    // at exit would be lost. (A session manager gives no time for a question that does not block.)
    TerminationSignals signals_;
    QObject::connect(&signals_, &TerminationSignals::received, &mainWindow, &MainWindow::endNow);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainWindow, &MainWindow::endNow);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &mainWindow, &MainWindow::quitNow);

    mainWindow.start(stateProblem, reading);
    // The windows' icon once the clock is up (the clock shows none: it has no frame and no
    // taskbar entry): reading it looks through Qt's picture plugins first. Windows already open
    // take it as it is set.
    QApplication::setWindowIcon(appWindowIcon());
    // Start-up has run its once-only code and read its pictures (the skin, the tray icon), which
    // it keeps decoded: the executable's pages it mapped for them are handed back once the
    // windows are up.
    QTimer::singleShot(StartUpPagesReleaseDelayMs, &app, [] {
        for (const PageSpan &span : readOnlySegments())
            releasePages(span); // a refusal is logged, and the pages just stay
    });
    const int status = app.exec();
    // The settings are written as the main window closes; a failure must not end in silence.
    if (!mainWindow.closeError().isEmpty()) {
        std::fprintf(stderr, "chronelle: %s\n", qPrintable(mainWindow.closeError()));
        return status != 0 ? status : 1;
    }
    return status;
}
