#include "clock_page.h"

#include "ui_clock_page.h"

#include "core/resource_names.h"
#include "ui/pictures.h"

#include <initializer_list>

ClockPage::ClockPage(QWidget *parent) : SettingsPage(parent), ui(std::make_unique<Ui::ClockPage>())
{
    ui->setupUi(this);
    ui->pointerSkinCombo->addItems(ResourceTables::pointerSkins());
    ui->digitalSkinCombo->addItems(ResourceTables::digitalSkins());
    ui->hourSoundCombo->addItems(ResourceTables::sounds());

    // The previews and the enabled states follow the controls whoever sets them; only what the
    // user does (clicked, activated) marks the window as changed, so load() stays silent.
    addSkinPreview(ui->pointerSkinCombo, ui->pointerPreview, pointerSkinPicture);
    addSkinPreview(ui->digitalSkinCombo, ui->digitalPreview, digitalSkinPicture);
    addPlayButton(ui->hourPlayButton, ui->hourSoundCombo);
    connect(ui->hourAlarmCheck, &QAbstractButton::toggled, this, &ClockPage::updateEnabledControls);
    for (QComboBox *combo : {ui->pointerSkinCombo, ui->digitalSkinCombo, ui->hourSoundCombo})
        connect(combo, &QComboBox::activated, this, &ClockPage::changed);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             ui->pointerRadio, ui->digitalRadio, ui->hourAlarmCheck, ui->showDateCheck,
             ui->showSecondCheck, ui->hour24Check})
        connect(button, &QAbstractButton::clicked, this, &ClockPage::changed);
    connect(ui->clockDefaultButton, &QPushButton::clicked, this, &ClockPage::loadDefaults);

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
    showPreviews();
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
