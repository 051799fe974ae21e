#include "clock_page.h"

#include "ui_clock_page.h"

#include "core/resource_names.h"
#include "setup/page_controls.h"
#include "ui/pictures.h"

#include <QAbstractButton>
#include <QComboBox>

#include <algorithm>
#include <initializer_list>

ClockPage::ClockPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::ClockPage>())
{
    ui->setupUi(this);
    ui->pointerSkinCombo->addItems(ResourceTables::pointerSkins());
    ui->digitalSkinCombo->addItems(ResourceTables::digitalSkins());
    ui->hourSoundCombo->addItems(ResourceTables::sounds());
    ui->hourPlayButton->setIcon(builtInIcon(QStringLiteral(":/ui/btn-play.png")));

    // The previews and the enabled states follow the controls whoever sets them; only what the
    // user does (clicked, activated) marks the window as changed, so load() stays silent.
    connect(ui->pointerSkinCombo, &QComboBox::currentIndexChanged, this,
            &ClockPage::showPointerSkin);
    connect(ui->digitalSkinCombo, &QComboBox::currentIndexChanged, this,
            &ClockPage::showDigitalSkin);
    connect(ui->hourAlarmCheck, &QAbstractButton::toggled, this, &ClockPage::updateEnabledControls);
    for (QComboBox *combo : {ui->pointerSkinCombo, ui->digitalSkinCombo, ui->hourSoundCombo})
        connect(combo, &QComboBox::activated, this, &ClockPage::changed);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             ui->pointerRadio, ui->digitalRadio, ui->hourAlarmCheck, ui->showDateCheck,
             ui->showSecondCheck, ui->hour24Check})
        connect(button, &QAbstractButton::clicked, this, &ClockPage::changed);
    connect(ui->clockDefaultButton, &QPushButton::clicked, this, &ClockPage::loadDefaults);
    connect(ui->hourPlayButton, &QToolButton::clicked, this, &ClockPage::playHourSound);

    showPointerSkin();
    showDigitalSkin();
    updateEnabledControls();
}

ClockPage::~ClockPage() = default;

void ClockPage::load(const Config &config)
{
    (config.PointerStyle ? ui->pointerRadio : ui->digitalRadio)->setChecked(true);
    ui->hourAlarmCheck->setChecked(config.HourAlarm != 0);
    selectEntry(ui->hourSoundCombo, config.HourSound);
    selectEntry(ui->pointerSkinCombo, config.PointerSkin);
    selectEntry(ui->digitalSkinCombo, config.DigitalSkin);
    ui->hour24Check->setChecked(config.Hour24 != 0);
    ui->showDateCheck->setChecked(config.ShowDate != 0);
    ui->showSecondCheck->setChecked(config.ShowSecond != 0);
    // Explicitly, since Qt signals a change only when the value differs from the layout's.
    showPointerSkin();
    showDigitalSkin();
    updateEnabledControls();
}

void ClockPage::store(Config &config) const
{
    config.PointerStyle = flag(ui->pointerRadio);
    config.HourAlarm = flag(ui->hourAlarmCheck);
    config.HourSound = quint8(ui->hourSoundCombo->currentIndex());
    config.PointerSkin = quint8(ui->pointerSkinCombo->currentIndex());
    config.DigitalSkin = quint8(ui->digitalSkinCombo->currentIndex());
    config.Hour24 = flag(ui->hour24Check);
    config.ShowDate = flag(ui->showDateCheck);
    config.ShowSecond = flag(ui->showSecondCheck);
}

// A list without a selection leaves its preview as it was.
void ClockPage::showPointerSkin()
{
    const int index = ui->pointerSkinCombo->currentIndex();
    if (index >= 0)
        ui->pointerPreview->setPixmap(pointerSkinPicture(quint8(index)));
}

void ClockPage::showDigitalSkin()
{
    const int index = ui->digitalSkinCombo->currentIndex();
    if (index >= 0)
        ui->digitalPreview->setPixmap(digitalSkinPicture(quint8(index)));
}

// A disabled hourly alarm cannot choose or play its sound.
void ClockPage::updateEnabledControls()
{
    const bool alarm = ui->hourAlarmCheck->isChecked();
    ui->hourSoundCombo->setEnabled(alarm);
    ui->hourPlayButton->setEnabled(alarm);
}

// The skins and the sound keep their selection. Loading counts as a change even when every
// control already held its default.
void ClockPage::loadDefaults()
{
    ui->pointerRadio->setChecked(true);
    ui->hourAlarmCheck->setChecked(true);
    ui->showDateCheck->setChecked(true);
    ui->showSecondCheck->setChecked(true);
    ui->hour24Check->setChecked(false);
    updateEnabledControls();
    emit changed();
}

// Playing is no edit: it leaves the change flag alone.
void ClockPage::playHourSound()
{
    if (m_sound)
        playSound(*m_sound, quint8(ui->hourSoundCombo->currentIndex()));
}
