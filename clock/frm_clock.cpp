#include "frm_clock.h"

#include "core/clock_layout.h"
#include "core/config.h"
#include "ui/pictures.h"
#include "core/time_source.h"
#include "platform/window_states.h"
#include "ui_frm_clock.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

constexpr int StopwatchFastMs = 10; // the hundredths display's tick
constexpr int DragSettleMs = 1000; // how long after a drag the window manager's moves count
constexpr int DragStartPixels = 3; // a hand's jitter during a click stays below this

// The labels on the dial's date box and over the digital clock's first cell.
constexpr QPoint PointerDatePos{49, 80};
constexpr QPoint PointerDayPos{67, 80};
constexpr QPoint DigitalDatePos{2, 1};
constexpr QPoint DigitalDayPos{2, 9};
constexpr int PointerLabelPx = 11;
constexpr int DigitalLabelPx = 8;
const QRect PointerLabelsRect{PointerDatePos, QSize(40, 14)};

// A plain sans face fully hinted; at 8 pixels drawn without smoothing, as crisp pixel letters
// (smoothed, such small letters turn grey and blur into the cell behind them).
QFont labelFont(int pixelSize, bool smooth)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setHintingPreference(QFont::PreferFullHinting);
    if (!smooth)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Where a stroke can leave ink: its box from the centre to the end, widened by the pen.
QRect strokeBox(const HandStroke &h)
{
    const int m = h.Width + 1;
    return QRect(QPoint(FaceCentre, FaceCentre), h.End).normalized().adjusted(-m, -m, m, m);
}

QRect cellRect(int position)
{
    return {position * CellWidth, 0, CellWidth, CellHeight};
}

void drawLabel(QPainter &painter, QPoint topLeft, const QString &text)
{
    if (text.isEmpty())
        return;
    painter.drawText(topLeft + QPoint(0, painter.fontMetrics().ascent()), text);
}

} // namespace

TFrmClock::TFrmClock(const Services &services, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      ui(std::make_unique<Ui::TFrmClock>()), m_services(services),
      m_pointerFont(labelFont(PointerLabelPx, true)),
      m_digitalFont(labelFont(DigitalLabelPx, false))
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetSkipTaskbar(this, true);

    PopupStopWatch = new QMenu(this);
    PopupStopWatch->addActions(
        {ui->StopwatchStart, ui->StopwatchPauseResume, ui->StopwatchReset});
    PopupCountdown = new QMenu(this);
    PopupCountdown->addActions({ui->CountdownStart, ui->CountdownReset});
    for (QAction *item : {ui->StopwatchStart, ui->StopwatchPauseResume, ui->StopwatchReset,
                          ui->CountdownStart, ui->CountdownReset})
        connect(item, &QAction::triggered, this, [this, item] { PopupEvent(item); });

    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &TFrmClock::UpdateClock);
}

TFrmClock::~TFrmClock() = default;

QStringList TFrmClock::labels() const
{
    return {LblPointerDate, LblPointerDay, LblDigitalDate, LblDigitalDay};
}

void TFrmClock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_formShown) {
        m_formShown = true;
        FormShow();
    }
}

void TFrmClock::FormShow()
{
    switch (Config.ShowMode) {
    case 0:
        if (Config.PointerStyle)
            UsePointer();
        else
            UseDigital();
        UpdateClock();
        break;
    case 1:
        UseStopwatch();
        ShowStopwatch(0);
        break;
    case 2:
        UseCountdown();
        ShowCountdown(Config.CountdownStart);
        break;
    default:
        break;
    }
    refreshMenus();

    // Pulled onto the primary screen; the stored place changes only by dragging.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        placeAt(PlaceClockWindow({Config.ClockLeft, Config.ClockTop}, size(), screen->geometry()));
}

void TFrmClock::placeAt(const QPoint &topLeft)
{
    move(topLeft);
    // Said explicitly to the native window, even when the place equals the one it had: only a
    // window that gave its position keeps it in its size hints, and a window manager centres a
    // window that gave none (a clock stored at 0, 0 came back in the middle of the screen).
    if (QWindow *window = windowHandle())
        window->setGeometry(QRect(topLeft, size()));
}

void TFrmClock::closeEvent(QCloseEvent *event)
{
    Timer1.stop();
    event->accept();
}

void TFrmClock::UsePointer()
{
    m_face = Face::Pointer;
    // The round shape is given to the window alone. As a widget mask it would also clip every
    // repaint to the circle, splitting each second's small repaint, and its upload to the X
    // server, into a strip per row of the circle's edge.
    if (!windowHandle())
        create();
    windowHandle()->setMask(QRegion(0, 0, FaceSize, FaceSize, QRegion::Ellipse));
    setFixedSize(FaceSize, FaceSize);
    QString name;
    LoadPointerSkin(Config.PointerSkin, &Image1, name);
    UpdatePopup(0);
}

void TFrmClock::CreateDigitalRgn(int Cells)
{
    const QSize size(Cells * CellWidth, CellHeight);
    setMask(QRegion(QRect(QPoint(0, 0), size)));
    setFixedSize(size);
}

void TFrmClock::UseDigital()
{
    m_face = Face::Digits;
    CreateDigitalRgn(DigitalCellCount(Config.Hour24, Config.ShowDate, Config.ShowSecond));
    QString name;
    LoadDigitalSkin(Config.DigitalSkin, &DigitStrip, name);
    UpdatePopup(0);
}

void TFrmClock::UseStopwatch()
{
    m_face = Face::Digits;
    CreateDigitalRgn(StopwatchCellCount(Config.Stopwatch2dp));
    QString name;
    LoadDigitalSkin(Config.StopwatchSkin, &DigitStrip, name);
    Timer1.stop();
    UpdatePopup(1);
}

void TFrmClock::UseCountdown()
{
    m_face = Face::Digits;
    CreateDigitalRgn(CountdownCellCount);
    QString name;
    LoadDigitalSkin(Config.CountdownSkin, &DigitStrip, name);
    m_countdown = Countdown(Config.CountdownStart);
    Timer1.stop();
    UpdatePopup(2);
}

void TFrmClock::UpdatePopup(quint8 Mode)
{
    switch (Mode) {
    case 0: m_popup = nullptr; break;
    case 1: m_popup = PopupStopWatch; break;
    case 2: m_popup = PopupCountdown; break;
    default: break;
    }
}

void TFrmClock::armTick(int delayMs)
{
    Timer1.setSingleShot(true);
    Timer1.start(delayMs);
}

void TFrmClock::startRunTicks()
{
    // Hundredths run on a steady 10 ms tick; whole seconds on a tick aligned to the run's own
    // seconds, armed by UpdateClock.
    if (Config.ShowMode == 1 && Config.Stopwatch2dp) {
        Timer1.setSingleShot(false);
        Timer1.start(StopwatchFastMs);
    }
    UpdateClock();
}

void TFrmClock::UpdateClock()
{
    switch (Config.ShowMode) {
    case 0: {
        const QDateTime now = m_services.time.now();
        QString name;
        if (m_chime.tick(now) && Config.HourAlarm)
            PlaySoundByIndex(m_services.sound, Config.HourSound, true, name);
        if (m_face == Face::Pointer)
            ShowPointerTime(now);
        else
            ShowDigitalTime(now);
        armTick(NextTickDelayMs(now.time().msec()));
        break;
    }
    case 1: {
        if (m_stopwatch.state() != Stopwatch::State::Running)
            return;
        const qint64 mono = m_services.time.bootTimeMs();
        const Stopwatch::Tick tick =
            m_stopwatch.tick(mono, Config.StopwatchAlarm, Config.StopwatchAlarmMins);
        QString name;
        if (tick.Sound)
            PlaySoundByIndex(m_services.sound, Config.StopwatchSound, true, name);
        ShowStopwatch(tick.Hundredths);
        if (!Config.Stopwatch2dp)
            armTick(NextTickDelayMs(m_stopwatch.elapsedMs(mono)));
        break;
    }
    case 2: {
        if (m_countdown.state() != Countdown::State::Running)
            return;
        const qint64 mono = m_services.time.bootTimeMs();
        const Countdown::Tick tick = m_countdown.tick(
            mono, Config.CountdownAlarm, Config.CountdownZeroOnly, Config.CountdownAlarmMins);
        QString name;
        if (tick.Sound)
            PlaySoundByIndex(m_services.sound, Config.CountdownSound, true, name);
        if (tick.Finished) {
            Timer1.stop();
            refreshMenus();
        } else {
            // Aligned to the run's own seconds, counted from its start.
            armTick(NextTickDelayMs(m_countdown.elapsedMs(mono)));
        }
        ShowCountdown(tick.Remaining);
        break;
    }
    default:
        break;
    }
}

void TFrmClock::PopupEvent(QObject *Sender)
{
    // Each sender is tested on its own; a command whose item is disabled does nothing.
    const qint64 mono = m_services.time.bootTimeMs();
    if (Sender == ui->StopwatchStart && m_stopwatch.startEnabled()) {
        m_stopwatch.start(mono);
        startRunTicks();
    }
    if (Sender == ui->StopwatchPauseResume && m_stopwatch.pauseResumeEnabled()) {
        m_stopwatch.pauseResume(mono);
        if (m_stopwatch.state() == Stopwatch::State::Running) {
            startRunTicks();
        } else {
            // The display holds the exact moment of the pause, where a resume continues.
            Timer1.stop();
            ShowStopwatch(m_stopwatch.elapsedMs(mono) / 10);
        }
    }
    if (Sender == ui->StopwatchReset && m_stopwatch.resetEnabled()) {
        m_stopwatch.reset();
        Timer1.stop();
        ShowStopwatch(0);
    }
    if (Sender == this) {
        if (Config.ShowMode == 1)
            PopupEvent(m_stopwatch.pauseResumeEnabled() ? ui->StopwatchPauseResume
                                                        : ui->StopwatchStart);
        else if (Config.ShowMode == 2 && m_countdown.startEnabled())
            PopupEvent(ui->CountdownStart);
    }
    if (Sender == ui->CountdownStart && m_countdown.startEnabled()) {
        m_countdown.start(mono);
        startRunTicks();
    }
    if (Sender == ui->CountdownReset && m_countdown.resetEnabled()) {
        m_countdown.reset();
        Timer1.stop();
        ShowCountdown(m_countdown.startSeconds());
    }
    refreshMenus();
}

void TFrmClock::refreshMenus()
{
    ui->StopwatchStart->setEnabled(m_stopwatch.startEnabled());
    ui->StopwatchPauseResume->setEnabled(m_stopwatch.pauseResumeEnabled());
    ui->StopwatchReset->setEnabled(m_stopwatch.resetEnabled());
    ui->CountdownStart->setEnabled(m_countdown.startEnabled());
    ui->CountdownReset->setEnabled(m_countdown.resetEnabled());
}

void TFrmClock::ShowPointerTime(const QDateTime &Now)
{
    const QTime time = Now.time();
    QList<HandStroke> hands =
        PointerHands(time.hour(), time.minute(), time.second(), Config.ShowSecond);
    // One rectangle around what changed: one small repaint and one upload to the screen, done
    // at once within the tick rather than at a second wake-up of the event loop.
    QRect dirty;
    for (int i = 0; i < qMax(hands.size(), m_hands.size()); ++i) {
        if (hands.value(i) == m_hands.value(i))
            continue;
        if (i < m_hands.size())
            dirty |= strokeBox(m_hands[i]);
        if (i < hands.size())
            dirty |= strokeBox(hands[i]);
    }
    m_hands = std::move(hands);
    const QString date = Config.ShowDate ? DayOfMonth(Now.date()) : QString();
    const QString day = Config.ShowDate ? WeekDay(Now.date()) : QString();
    if (date != LblPointerDate || day != LblPointerDay) {
        LblPointerDate = date;
        LblPointerDay = day;
        dirty |= PointerLabelsRect;
    }
    if (!dirty.isEmpty())
        repaint(dirty);
}

void TFrmClock::ShowDigitalTime(const QDateTime &Now)
{
    if (Config.ShowDate)
        setDigitalLabels(DayOfMonth(Now.date()), WeekDay(Now.date()));
    else
        setDigitalLabels({}, {});
    setCells(DigitalTimeCells(Now.time(), Config.Hour24, Config.ShowDate, Config.ShowSecond));
}

void TFrmClock::ShowStopwatch(qint64 Hundredths)
{
    setCells(StopwatchCells(Hundredths, Config.Stopwatch2dp));
}

void TFrmClock::ShowCountdown(qint64 Seconds)
{
    setCells(CountdownCells(Seconds));
}

void TFrmClock::setDigitalLabels(const QString &date, const QString &day)
{
    if (date == LblDigitalDate && day == LblDigitalDay)
        return;
    LblDigitalDate = date;
    LblDigitalDay = day;
    repaint(cellRect(0));
}

void TFrmClock::setCells(const CellList &cells)
{
    // Only the cells that changed are repainted: at a hundredth's tick that is one or two.
    // Painted at once, within the tick: a deferred update would wake the event loop a second
    // time for every tick, a hundred times a second for the hundredths.
    if (cells.size() != m_cells.size()) {
        m_cells = cells;
        repaint();
        return;
    }
    QRect dirty;
    for (int i = 0; i < cells.size(); ++i) {
        if (cells[i] != m_cells[i])
            dirty |= cellRect(i);
    }
    m_cells = cells;
    if (!dirty.isEmpty())
        repaint(dirty);
}

void TFrmClock::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    switch (m_face) {
    case Face::Pointer: paintPointer(painter, event->rect()); break;
    case Face::Digits: paintDigits(painter, event->rect()); break;
    default: painter.fillRect(rect(), Qt::black); break;
    }
}

const QPixmap &TFrmClock::pointerDial()
{
    // What does not move, the dial with the date labels, is drawn once into a picture of the
    // screen's format and redrawn only when the labels change (once a day): each second's
    // repaint is then one copy of its area and the hands.
    if (m_dial.isNull() || m_dialDate != LblPointerDate || m_dialDay != LblPointerDay) {
        const qreal dpr = devicePixelRatioF();
        m_dial = QPixmap(QSize(FaceSize, FaceSize) * dpr);
        m_dial.setDevicePixelRatio(dpr);
        QPainter painter(&m_dial);
        if (Image1.isNull())
            painter.fillRect(0, 0, FaceSize, FaceSize, Qt::white);
        else
            painter.drawPixmap(QRect(0, 0, FaceSize, FaceSize), Image1);
        painter.setFont(m_pointerFont);
        painter.setPen(Qt::black);
        drawLabel(painter, PointerDatePos, LblPointerDate);
        drawLabel(painter, PointerDayPos, LblPointerDay);
        m_dialDate = LblPointerDate;
        m_dialDay = LblPointerDay;
    }
    return m_dial;
}

void TFrmClock::paintPointer(QPainter &painter, const QRect &area)
{
    // The dial and its labels, then the hands on top, antialiased from the centre of the
    // centre pixel to the centre of each end pixel. Flat ends: round ones cost the rasteriser
    // a curve per stroke, every second, for a difference a hand 3 pixels wide does not show.
    const QPixmap &dial = pointerDial();
    const qreal dpr = dial.devicePixelRatio();
    painter.drawPixmap(area, dial, QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);
    for (const HandStroke &h : m_hands) {
        if (!area.intersects(strokeBox(h)))
            continue;
        painter.setPen(QPen(QColor(QRgb(h.Colour)), h.Width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPoint(FaceCentre, FaceCentre), h.End);
    }
}

void TFrmClock::paintDigits(QPainter &painter, const QRect &area)
{
    const qreal dpr = DigitStrip.devicePixelRatio();
    for (int i = 0; i < m_cells.size(); ++i) {
        const QRect target = cellRect(i);
        if (!area.intersects(target))
            continue;
        const int cell = m_cells[i];
        if (DigitStrip.isNull() || cell < 0 || cell >= StripCells) {
            painter.fillRect(target, Qt::black);
            continue;
        }
        painter.drawPixmap(QRectF(target), DigitStrip,
                           QRectF(cell * CellWidth * dpr, 0, CellWidth * dpr, CellHeight * dpr));
    }
    const QRect beyond(cellRect(int(m_cells.size())).topLeft(), size());
    if (area.intersects(beyond))
        painter.fillRect(beyond, Qt::black);
    if (area.intersects(cellRect(0)) && !(LblDigitalDate.isEmpty() && LblDigitalDay.isEmpty())) {
        painter.setFont(m_digitalFont);
        painter.setPen(Qt::white);
        drawLabel(painter, DigitalDatePos, LblDigitalDate);
        drawLabel(painter, DigitalDayPos, LblDigitalDay);
    }
}

void TFrmClock::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        MoveForm(event);
    else if (event->button() == Qt::RightButton && m_popup)
        m_popup->popup(event->globalPosition().toPoint());
    event->accept();
}

void TFrmClock::MoveForm(QMouseEvent *event)
{
    // The drag begins once the pointer has travelled a few pixels with the button held, so a
    // click or a double-click stays a click.
    m_pressPos = event->globalPosition().toPoint();
    m_dragOffset = m_pressPos - pos();
    m_drag = Drag::Pressed;
}

void TFrmClock::startDrag()
{
    // The window manager moves the window until the button is released; where it cannot, the
    // window follows the mouse itself.
    QWindow *window = windowHandle();
    m_drag = window && window->startSystemMove() ? Drag::System : Drag::Manual;
}

void TFrmClock::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint global = event->globalPosition().toPoint();
    if (m_drag == Drag::Pressed && (event->buttons() & Qt::LeftButton) &&
        (global - m_pressPos).manhattanLength() >= DragStartPixels)
        startDrag();
    if (m_drag == Drag::Manual && (event->buttons() & Qt::LeftButton))
        move(global - m_dragOffset);
    event->accept();
}

void TFrmClock::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_drag == Drag::Pressed) {
        m_drag = Drag::None; // a click
    } else if (event->button() == Qt::LeftButton && m_drag != Drag::None) {
        rememberPosition();
        if (m_drag == Drag::System) {
            // The window manager's last move can be reported after the release: moves in the
            // next moment still belong to this drag.
            m_drag = Drag::Settling;
            QTimer::singleShot(DragSettleMs, this, [this] {
                if (m_drag == Drag::Settling)
                    m_drag = Drag::None;
            });
        } else {
            m_drag = Drag::None;
        }
    }
    event->accept();
}

void TFrmClock::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The window manager may also keep the button release to itself: every move of a system
    // drag counts.
    if (m_drag == Drag::System || m_drag == Drag::Settling)
        rememberPosition();
}

void TFrmClock::rememberPosition()
{
    Config.ClockLeft = pos().x();
    Config.ClockTop = pos().y();
}

void TFrmClock::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        PopupEvent(this);
    event->accept();
}
