#include "frm_msg.h"

#include "ui_frm_msg.h"

#include "core/resource_names.h"
#include "ui/pictures.h"
#include "ui/taskbar.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

QFont pixelFont(QFont font, int pixels, bool bold = false)
{
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The close delay in milliseconds; 0 (or less) means the window stays. Delays beyond what a
// timer can hold are capped rather than wrapped round into a short or negative interval.
int closeInterval(qint32 seconds)
{
    if (seconds <= 0)
        return 0;
    return int(std::min<qint64>(qint64(seconds) * 1000, std::numeric_limits<int>::max()));
}

// The height of as many whole lines as fit into a word-wrapped label, measured the way the
// label lays its text out.
int wholeLinesHeight(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QRect area(0, 0, label->width(), 100000);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    int fits = metrics.boundingRect(area, flags, QStringLiteral("X")).height();
    for (QString lines = QStringLiteral("X\nX");; lines += QStringLiteral("\nX")) {
        const int height = metrics.boundingRect(area, flags, lines).height();
        if (height > label->height())
            return std::min(fits, label->height());
        fits = height;
    }
}

} // namespace

TFrmMsg::TFrmMsg(const Services &services, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrmMsg>()), m_services(services),
      Timer1(new QTimer(this))
{
    ui->setupUi(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFrmMsg::Timer1Timer);
    connect(ui->BtnClose, &QPushButton::clicked, this, &TFrmMsg::BtnCloseClick);
    FormCreate();
}

TFrmMsg::~TFrmMsg() = default;

void TFrmMsg::FormCreate()
{
    // A caption with a close button only; above other windows, but never taking the focus
    // from what the user is typing into.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(AppWindowIcon());

    setFont(pixelFont(font(), 11));
    ui->LblTitle->setFont(pixelFont(font(), 16, true));
    ui->LblText->setFont(pixelFont(font(), 13));
    ui->BtnClose->setIcon(BuiltInIcon(QStringLiteral(":/ui/btn-close.png")));

    // A long text is cut at the bottom of its area; show whole lines only, never the top of a
    // line sliced through.
    ui->LblText->setContentsMargins(0, 0, 0, ui->LblText->height() - wholeLinesHeight(ui->LblText));

    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    ShowTaskbarButton(this, true);
}

void TFrmMsg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show counts: restoring the window from the taskbar shows it again.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

void TFrmMsg::FormShow()
{
    // A title wider than its line ends in an ellipsis; the whole of it is in the tooltip.
    const QFontMetrics titleMetrics(ui->LblTitle->font());
    const QString title =
        titleMetrics.elidedText(FTitle, Qt::ElideRight, ui->LblTitle->contentsRect().width());
    ui->LblTitle->setText(title);
    // A tooltip renders anything that looks like markup: the title goes in escaped, inside an
    // explicit rich-text block, so it reads exactly as typed.
    ui->LblTitle->setToolTip(title == FTitle
                                 ? QString()
                                 : QStringLiteral("<qt>%1</qt>").arg(FTitle.toHtmlEscaped()));
    ui->LblText->setText(FText);
    QPixmap picture;
    QString name;
    LoadMessageIcon(FIcon, &picture, name);
    ui->Image1->setPixmap(picture);
    if (FSoundOn)
        PlaySoundByIndex(m_services.sound, FSound, true, name);
    if (const int interval = closeInterval(FCloseSecs))
        Timer1->start(interval);
}

void TFrmMsg::BtnCloseClick()
{
    close();
}

void TFrmMsg::Timer1Timer()
{
    close();
}

void TFrmMsg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui->BtnClose->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmMsg::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

void TFrmMsg::FormClose()
{
    // The window is deleted once closed (WA_DeleteOnClose); the timer must not fire meanwhile.
    Timer1->stop();
}
