#include "power_off_window.h"

#include "ui_power_off_window.h"

#include "core/time_source.h"
#include "ui/pictures.h"
#include "ui/window_frame.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace {

// The inhibitors listed by name; any further ones are counted.
constexpr int kMaxListed = 5;
// A task name longer than this is cut, so that the window keeps its size.
constexpr int kMaxNameLength = 60;

QString countdownText(int seconds)
{
    return seconds == 1 ? QStringLiteral("Switching off in 1 second")
                        : QStringLiteral("Switching off in %1 seconds").arg(seconds);
}

QString quotedName(const QString &name)
{
    QString shown = name.simplified();
    if (shown.size() > kMaxNameLength)
        shown = shown.left(kMaxNameLength - 1).trimmed() + QChar(0x2026);
    return QChar(0x201C) + shown + QChar(0x201D);
}

// The named tasks quoted, as a list: "“A”", "“A” and “B”", "“A”, “B” and “C”".
QString nameList(QStringList quoted)
{
    if (quoted.size() <= 1)
        return quoted.value(0);
    const QString last = quoted.takeLast();
    return quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

} // namespace

PowerOffWindow::PowerOffWindow(const QString &taskName, ITimeSource &time,
                               IInhibitorList &inhibitors, IPower &power, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::PowerOffWindow>()), m_time(time),
      m_countdown(time.bootTimeMs()), m_tickTimer(new QTimer(this)), m_taskNames{taskName}
{
    ui->setupUi(this);
    m_tickTimer->setObjectName(QStringLiteral("countdownTimer"));
    m_tickTimer->setSingleShot(true);
    m_tickTimer->setTimerType(Qt::PreciseTimer);
    connect(m_tickTimer, &QTimer::timeout, this, &PowerOffWindow::updateCountdown);
    connect(ui->switchOffButton, &QPushButton::clicked, this, &PowerOffWindow::switchOffNow);
    connect(ui->cancelButton, &QPushButton::clicked, this, &PowerOffWindow::cancel);
    setUpWindow();

    ui->titleLabel->setText(countdownText(m_countdown.secondsLeft()));
    showTasks();
    showInhibitors({});
    showAbility(PowerOffAbility::Possible);
    m_tickTimer->start(m_countdown.msToNextSecond(m_time.bootTimeMs()));
    // Asked as the countdown starts, so that a power-off that cannot happen is told while the
    // user can still act on it, not only once it has failed.
    power.checkPowerOff(this, [this](PowerOffAbility ability) { showAbility(ability); });
    inhibitors.readInhibitors(
        this, [this](const QList<Inhibitor> &all) { showInhibitors(shutdownInhibitors(all)); });

    // Centred at the height the texts gave it.
    centreOnScreen(this);
}

PowerOffWindow::~PowerOffWindow() = default;

void PowerOffWindow::setUpWindow()
{
    // Never taking the focus, yet clicking it activates it like any window, and then Esc
    // cancels.
    // Given once the controls are made, the window's font reaches the texts, whose fonts are set
    // below; the buttons stay on the theme's font.
    useWindowFont(this);
    setUpWindowFrame(this, WindowKind::Reminder);
    ui->titleLabel->setFont(pixelFont(font(), 16, true));
    ui->taskLabel->setFont(pixelFont(font(), 13));
    ui->powerLabel->setFont(pixelFont(font(), 13, true));
    ui->inhibitorsLabel->setFont(pixelFont(font(), 13));
    ui->iconLabel->setPixmap(loadBuiltInPicture(QStringLiteral(":/ui/countdown.png")));
    ui->switchOffButton->setIcon(builtInIcon(QStringLiteral(":/ui/menu-exit.png")));
    ui->cancelButton->setIcon(builtInIcon(QStringLiteral(":/ui/btn-close.png")));
    // Should the window be activated, the keyboard starts on Cancel: a stray Space or Enter must
    // not switch the computer off.
    ui->cancelButton->setFocus();
}

void PowerOffWindow::addTask(const QString &taskName)
{
    if (m_finished || m_taskNames.contains(taskName))
        return;
    m_taskNames << taskName;
    showTasks();
}

void PowerOffWindow::showTasks()
{
    QStringList quoted;
    for (const QString &name : std::as_const(m_taskNames)) {
        if (!name.trimmed().isEmpty())
            quoted << quotedName(name);
    }
    QString text;
    if (quoted.isEmpty())
        text = QStringLiteral("A shut-down task switches the computer off.");
    else if (quoted.size() == 1)
        text = QStringLiteral("The shut-down task %1 switches the computer off.").arg(quoted[0]);
    else
        text =
            QStringLiteral("The shut-down tasks %1 switch the computer off.").arg(nameList(quoted));
    ui->taskLabel->setText(text + QStringLiteral(" Save your work, or cancel."));
    fitHeight();
}

void PowerOffWindow::showInhibitors(const QList<Inhibitor> &blocking)
{
    if (blocking.isEmpty()) {
        ui->inhibitorsLabel->hide();
        ui->inhibitorsLabel->clear();
        fitHeight();
        return;
    }
    QStringList lines{QStringLiteral("Programs that may hold it up:")};
    for (const Inhibitor &inhibitor :
         blocking.first(std::min<qsizetype>(blocking.size(), kMaxListed)))
        lines << QStringLiteral("\u2022 ") + describeInhibitor(inhibitor);
    if (blocking.size() > kMaxListed)
        lines << QStringLiteral("\u2022 and %1 more").arg(blocking.size() - kMaxListed);
    ui->inhibitorsLabel->setText(lines.join(QLatin1Char('\n')));
    ui->inhibitorsLabel->show();
    fitHeight();
}

void PowerOffWindow::showAbility(PowerOffAbility ability)
{
    QString text;
    switch (ability) {
    case PowerOffAbility::NotAllowed:
        text = tr("The computer cannot be switched off: the system does not allow this user to "
                  "do it.");
        break;
    case PowerOffAbility::NotAvailable:
        text = tr("The computer cannot be switched off: the system says that switching off is not "
                  "available.");
        break;
    case PowerOffAbility::NoLogind:
        text = tr("The computer cannot be switched off: systemd-logind, which does it, is not "
                  "running.");
        break;
    case PowerOffAbility::NoBus:
        text = tr("The computer cannot be switched off: the system bus cannot be reached.");
        break;
    // Said nothing about: a power-off that may well work is not put in doubt.
    case PowerOffAbility::Possible:
    case PowerOffAbility::Unknown: break;
    }
    ui->powerLabel->setText(text);
    ui->powerLabel->setVisible(!text.isEmpty());
    fitHeight();
    if (!text.isEmpty()) {
        // Seen at a glance, and told by a screen reader as it appears.
        QAccessibleEvent alert(ui->powerLabel, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

void PowerOffWindow::fitHeight()
{
    // As tall as the texts need at the window's fixed width: nothing is cut off.
    // Showing or hiding a label of a window not yet shown leaves the layouts' measures as they
    // were: they are taken afresh.
    ui->textLayout->invalidate();
    ui->contentLayout->invalidate();
    layout()->invalidate();
    const int width = 342;
    const int height = heightForWidth(width);
    setFixedSize(width, height > 0 ? height : sizeHint().height());
}

void PowerOffWindow::updateCountdown()
{
    if (m_finished)
        return;
    const qint64 now = m_time.bootTimeMs();
    switch (m_countdown.tick(now)) {
    case PowerOffCountdown::State::Counting:
        ui->titleLabel->setText(countdownText(m_countdown.secondsLeft()));
        // Re-armed from the boot-time clock at every tick, so the timer's own lateness never adds
        // up; a few milliseconds late on purpose, so the tick's reading is in the new second.
        m_tickTimer->start(m_countdown.msToNextSecond(now) + 5);
        break;
    case PowerOffCountdown::State::Due: finish(Outcome::SwitchOff); break;
    case PowerOffCountdown::State::Interrupted: finish(Outcome::Interrupted); break;
    }
}

void PowerOffWindow::switchOffNow()
{
    finish(Outcome::SwitchOff);
}

void PowerOffWindow::cancel()
{
    finish(Outcome::Cancel);
}

void PowerOffWindow::finish(Outcome outcome)
{
    if (m_finished)
        return;
    m_finished = true;
    m_tickTimer->stop();
    switch (outcome) {
    case Outcome::SwitchOff: emit switchOffRequested(); break;
    case Outcome::Cancel: emit cancelled(); break;
    case Outcome::Interrupted: emit interrupted(); break;
    }
    close();
}

void PowerOffWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui->cancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PowerOffWindow::closeEvent(QCloseEvent *event)
{
    // The frame's close button (or the window manager) closing a running countdown cancels it.
    if (!m_finished) {
        m_finished = true;
        m_tickTimer->stop();
        emit cancelled();
    }
    event->accept();
}
