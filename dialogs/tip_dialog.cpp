/*
 * Pages through a list of tips that is fixed at construction. The position lives in the live
 * settings, not in the dialog, so the next opening can carry on from it. The first showing and
 * both buttons step that index and then redraw from it.
 */
#include "tip_dialog.h"

#include "ui_tip_dialog.h"

#include "core/config.h"
#include "core/tips.h"
#include "ui/pictures.h"
#include "ui/window_frame.h"

#include <QShowEvent>

TipDialog::TipDialog(Config &config, const QString &tipsPath, QWidget *parent)
    : TipDialog(config, loadTips(tipsPath), parent)
{
}

// An empty list becomes the single line from missingTipsLine(), so showTip() has an entry to take.
TipDialog::TipDialog(Config &config, const QStringList &tips, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TipDialog>()), m_config(config),
      m_tips(tips.isEmpty() ? QStringList{missingTipsLine()} : tips)
{
    useWindowFont(this);
    ui->setupUi(this);
    ui->bulbPicture->setPixmap(loadBuiltInPicture(QStringLiteral(":/ui/bulb.png")));
    ui->headingPicture->setPixmap(loadBuiltInPicture(QStringLiteral(":/ui/tip-heading.png")));
    connect(ui->previousButton, &QPushButton::clicked, this, &TipDialog::showPreviousTip);
    connect(ui->nextButton, &QPushButton::clicked, this, &TipDialog::showNextTip);
    // Only the user's click counts: setting the box from the settings changes nothing.
    connect(ui->showCheck, &QCheckBox::clicked, this, &TipDialog::changeShowTips);
    setUpWindowFrame(this, WindowKind::Dialog);
    ui->titleLabel->setFont(pixelFont(font(), 13, true));
    ui->textLabel->setFont(pixelFont(font(), 13));
    ui->nextButton->setFocus();
}

TipDialog::~TipDialog() = default;

void TipDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each opening moves on by one; showing the window again (from the taskbar) does not.
    if (m_shown || event->spontaneous())
        return;
    // Never cleared, so hiding this dialog and showing it again from code does not step the tip
    // either.
    m_shown = true;
    showNextTip();
    ui->showCheck->setChecked(m_config.ShowTips != 0);
}

void TipDialog::showPreviousTip()
{
    m_config.TipIndex = previousTipIndex(m_config.TipIndex, int(m_tips.size()));
    showTip();
}

void TipDialog::showNextTip()
{
    m_config.TipIndex = nextTipIndex(m_config.TipIndex, int(m_tips.size()));
    showTip();
}

void TipDialog::changeShowTips(bool show)
{
    m_config.ShowTips = show ? 1 : 0;
}

void TipDialog::showTip()
{
    // at() needs an index inside the list, while a stored one may come from a longer list. Both
    // callers therefore pass TipIndex and the current count through nextTipIndex() or
    // previousTipIndex() first.
    const Tip tip = splitTip(m_tips.at(m_config.TipIndex));
    ui->titleLabel->setText(tipHeading(m_config.TipIndex, int(m_tips.size()), tip.title));
    ui->textLabel->setText(tip.text);
}
