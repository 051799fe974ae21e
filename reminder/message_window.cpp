#include "message_window.h"

#include "ui_message_window.h"

#include "core/resource_names.h"
#include "ui/pictures.h"
#include "ui/window_frame.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// Between the Snooze and the Close button.
constexpr int ButtonGap = 7;

// The close delay in milliseconds; 0 (or less) means the window stays. Delays beyond what a
// timer can hold are capped rather than wrapped round into a short or negative interval.
int closeInterval(qint32 seconds)
{
    if (seconds <= 0)
        return 0;
    return int(std::min<qint64>(qint64(seconds) * 1000, std::numeric_limits<int>::max()));
}

} // namespace

MessageWindow::MessageWindow(const Services &services, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::MessageWindow>()), m_services(services),
      m_closeTimer(new QTimer(this)), m_snoozeMenu(new QMenu(this))
{
    ui->setupUi(this);
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, &MessageWindow::closeOnTimer);
    connect(ui->closeButton, &QPushButton::clicked, this, &MessageWindow::closeWindow);

    m_snoozeMenu->setObjectName(QStringLiteral("snoozeMenu"));
    m_snoozeMenu->setAccessibleName(QStringLiteral("Snooze for"));
    // The choices are one of a kind: the one marked is what a plain click on the button does.
    auto *choices = new QActionGroup(m_snoozeMenu);
    for (const SnoozeChoice choice : snoozeChoices()) {
        QAction *item = m_snoozeMenu->addAction(snoozeChoiceCaption(choice));
        item->setCheckable(true);
        choices->addAction(item);
        connect(item, &QAction::triggered, this, [this, choice] { snoozeFor(choice); });
    }
    connect(m_snoozeMenu, &QMenu::aboutToShow, this, &MessageWindow::markSnoozeChoice);
    ui->snoozeButton->setMenu(m_snoozeMenu);
    ui->snoozeButton->setVisible(false);
    connect(ui->snoozeButton, &QToolButton::clicked, this, &MessageWindow::snoozeAgain);
    // Another window may have changed the remembered choice: its tool tip is read when shown.
    ui->snoozeButton->installEventFilter(this);
    setUpWindow();
}

MessageWindow::~MessageWindow() = default;

void MessageWindow::setSnoozer(ISnoozer *snoozer)
{
    m_snoozer = snoozer;
    ui->snoozeButton->setVisible(snoozer != nullptr);
    showSnoozeChoice();
}

void MessageWindow::showSnoozeChoice()
{
    if (!m_snoozer)
        return;
    // The button says what a plain click does.
    const QString caption = snoozeChoiceCaption(m_snoozer->lastSnoozeChoice());
    ui->snoozeButton->setToolTip(QStringLiteral("Snooze: %1").arg(caption.toHtmlEscaped()));
    ui->snoozeButton->setAccessibleDescription(
        QStringLiteral("Shows this reminder again in %1; the arrow offers other times")
            .arg(caption.toLower()));
}

bool MessageWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->snoozeButton && event->type() == QEvent::ToolTip)
        showSnoozeChoice();
    return QWidget::eventFilter(watched, event);
}

void MessageWindow::markSnoozeChoice()
{
    if (!m_snoozer)
        return;
    const QList<QAction *> items = m_snoozeMenu->actions();
    const QList<SnoozeChoice> choices = snoozeChoices();
    for (qsizetype i = 0; i < items.size() && i < choices.size(); ++i)
        items[i]->setChecked(choices[i] == m_snoozer->lastSnoozeChoice());
}

void MessageWindow::snoozeAgain()
{
    if (m_snoozer)
        snoozeFor(m_snoozer->lastSnoozeChoice());
}

void MessageWindow::snoozeFor(SnoozeChoice choice)
{
    if (!m_snoozer)
        return;
    const Snooze message{QDateTime(),  m_title,   m_text,     m_iconIndex,
                         m_soundIndex, m_soundOn, m_closeSecs};
    if (m_snoozer->snoozeMessage(message, choice))
        close();
    else
        showSnoozeChoice();
}

void MessageWindow::setUpWindow()
{
    // Given once the controls are made, the window's font reaches the texts, whose fonts are set
    // below; the buttons stay on the theme's font.
    useWindowFont(this);
    setUpWindowFrame(this, WindowKind::Reminder);
    ui->titleLabel->setFont(pixelFont(font(), 16, true));
    ui->textLabel->setFont(pixelFont(font(), 13));
    ui->closeButton->setIcon(builtInIcon(QStringLiteral(":/ui/btn-close.png")));
    ui->snoozeButton->setIcon(builtInIcon(QStringLiteral(":/ui/btn-snooze.png")));
    // The Snooze button sits left of Close, as wide as its text, glyph and arrow need (at least
    // as wide as Close); the window keeps its size.
    const QRect close = ui->closeButton->geometry();
    const int width = std::max(close.width(), ui->snoozeButton->sizeHint().width());
    ui->snoozeButton->setGeometry(close.left() - ButtonGap - width, close.top(), width,
                                  close.height());

    // The text scrolls within its area, which is drawn on the window's own background: a short
    // text looks as a plain label would. Only a text that needs scrolling takes the focus, so
    // that the arrow and page keys scroll it; a word too long for a line scrolls sideways.
    ui->textScroll->viewport()->setAutoFillBackground(false);
    ui->textLabel->setAutoFillBackground(false);
    ui->textScroll->setAccessibleName(tr("Message text"));
    for (const QScrollBar *bar :
         {ui->textScroll->verticalScrollBar(), ui->textScroll->horizontalScrollBar()})
        connect(bar, &QScrollBar::rangeChanged, this, &MessageWindow::updateTextFocus);
}

void MessageWindow::updateTextFocus()
{
    const bool scrolls = ui->textScroll->verticalScrollBar()->maximum() > 0 ||
                         ui->textScroll->horizontalScrollBar()->maximum() > 0;
    ui->textScroll->setFocusPolicy(scrolls ? Qt::StrongFocus : Qt::NoFocus);
}

void MessageWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show counts: restoring the window from the taskbar shows it again.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        showContents();
    }
}

void MessageWindow::showValuesAgain()
{
    if (m_shown)
        showContents();
}

void MessageWindow::showContents()
{
    // A title wider than its line ends in an ellipsis; the whole of it is its tool tip and the
    // name a screen reader reads.
    const QFontMetrics titleMetrics(ui->titleLabel->font());
    const QString title =
        titleMetrics.elidedText(m_title, Qt::ElideRight, ui->titleLabel->contentsRect().width());
    ui->titleLabel->setText(title);
    // A tooltip renders anything that looks like markup: the title goes in escaped, inside an
    // explicit rich-text block, so it reads exactly as typed.
    ui->titleLabel->setToolTip(
        m_title.isEmpty() ? QString() : QStringLiteral("<qt>%1</qt>").arg(m_title.toHtmlEscaped()));
    ui->titleLabel->setAccessibleName(m_title);
    ui->textLabel->setText(m_text);
    ui->textScroll->verticalScrollBar()->setValue(0);
    ui->textScroll->horizontalScrollBar()->setValue(0);
    QPixmap picture;
    picture = messageIconPicture(m_iconIndex);
    ui->iconLabel->setPixmap(picture);
    if (m_soundOn)
        playSound(m_services.sound, m_soundIndex);
    m_closeTimer->stop();
    if (const int interval = closeInterval(m_closeSecs))
        m_closeTimer->start(interval);
}

void MessageWindow::closeWindow()
{
    close();
}

void MessageWindow::closeOnTimer()
{
    close();
}

void MessageWindow::keyPressEvent(QKeyEvent *event)
{
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The text scrolls by the keys wherever the focus is: the text area takes the arrow and page
    // keys itself when it has the focus, and passes Home and End on to here.
    QScrollBar *lines = ui->textScroll->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Escape: ui->closeButton->click(); return;
    case Qt::Key_Up: lines->triggerAction(QAbstractSlider::SliderSingleStepSub); return;
    case Qt::Key_Down: lines->triggerAction(QAbstractSlider::SliderSingleStepAdd); return;
    case Qt::Key_PageUp: lines->triggerAction(QAbstractSlider::SliderPageStepSub); return;
    case Qt::Key_PageDown: lines->triggerAction(QAbstractSlider::SliderPageStepAdd); return;
    case Qt::Key_Home: lines->triggerAction(QAbstractSlider::SliderToMinimum); return;
    case Qt::Key_End: lines->triggerAction(QAbstractSlider::SliderToMaximum); return;
    default: QWidget::keyPressEvent(event);
    }
}

void MessageWindow::closeEvent(QCloseEvent *event)
{
    // The window is deleted once closed (WA_DeleteOnClose); the timer must not fire meanwhile.
    m_closeTimer->stop();
    event->accept();
}
