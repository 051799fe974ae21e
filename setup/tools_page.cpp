#include "tools_page.h"

#include "ui_tools_page.h"

#include "core/resource_names.h"
#include "ui/pictures.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <initializer_list>

ToolsPage::ToolsPage(QWidget *parent) : SettingsPage(parent), ui(std::make_unique<Ui::ToolsPage>())
{
    ui->setupUi(this);
    for (QComboBox *combo : {ui->stopwatchSkinCombo, ui->countdownSkinCombo})
        combo->addItems(ResourceTables::digitalSkins());
    for (QComboBox *combo : {ui->stopwatchSoundCombo, ui->countdownSoundCombo})
        combo->addItems(ResourceTables::sounds());
    ui->stopwatchIcon->setPixmap(loadBuiltInPicture(QStringLiteral(":/ui/stopwatch.png")));
    ui->countdownIcon->setPixmap(loadBuiltInPicture(QStringLiteral(":/ui/countdown.png")));

    // The previews and the enabled states follow the controls whoever sets them; only what the
    // user does marks the window as changed.
    addSkinPreview(ui->stopwatchSkinCombo, ui->stopwatchPreview, digitalSkinPicture);
    addSkinPreview(ui->countdownSkinCombo, ui->countdownPreview, digitalSkinPicture);
    addPlayButton(ui->stopwatchPlayButton, ui->stopwatchSoundCombo);
    addPlayButton(ui->countdownPlayButton, ui->countdownSoundCombo);
    for (QAbstractButton *button :
         std::initializer_list<QAbstractButton *>{ui->stopwatchAlarmCheck, ui->countdownAlarmCheck,
                                                  ui->countdownEveryRadio, ui->countdownZeroRadio})
        connect(button, &QAbstractButton::toggled, this, &ToolsPage::updateEnabledControls);

    for (QComboBox *combo : {ui->stopwatchSkinCombo, ui->stopwatchSoundCombo,
                             ui->countdownSkinCombo, ui->countdownSoundCombo})
        connect(combo, &QComboBox::activated, this, &ToolsPage::changed);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             ui->hundredthsCheck, ui->stopwatchAlarmCheck, ui->countdownAlarmCheck,
             ui->countdownEveryRadio, ui->countdownZeroRadio})
        connect(button, &QAbstractButton::clicked, this, &ToolsPage::changed);
    // A step counts even at the limit, where the value does not move; a typed value counts when
    // it changes the value.
    for (StepSpinBox *spin : {ui->stopwatchMinutesSpin, ui->countdownMinutesSpin, ui->hoursSpin,
                              ui->minutesSpin, ui->secondsSpin}) {
        connect(spin, &StepSpinBox::stepped, this, &ToolsPage::changed);
        connect(spin, &QSpinBox::valueChanged, this, &ToolsPage::userEdit);
    }
    connect(ui->toolsDefaultButton, &QPushButton::clicked, this, &ToolsPage::loadDefaults);

    updateEnabledControls();
}

ToolsPage::~ToolsPage() = default;

void ToolsPage::load(const Config &config)
{
    const QScopedValueRollback loading(m_loading, true);
    selectEntry(ui->stopwatchSkinCombo, config.StopwatchSkin);
    ui->hundredthsCheck->setChecked(config.Stopwatch2dp != 0);
    // The spin boxes clamp: a period outside 1..30 minutes shows its nearest limit.
    ui->stopwatchMinutesSpin->setValue(config.StopwatchAlarmMins);
    selectEntry(ui->stopwatchSoundCombo, config.StopwatchSound);
    ui->stopwatchAlarmCheck->setChecked(config.StopwatchAlarm != 0);

    selectEntry(ui->countdownSkinCombo, config.CountdownSkin);
    (config.CountdownZeroOnly ? ui->countdownZeroRadio : ui->countdownEveryRadio)->setChecked(true);
    ui->countdownMinutesSpin->setValue(config.CountdownAlarmMins);
    selectEntry(ui->countdownSoundCombo, config.CountdownSound);
    ui->countdownAlarmCheck->setChecked(config.CountdownAlarm != 0);

    // More than 24 hours shows 24; a negative start (a damaged file) shows 00:00:00.
    const qint32 start = std::max(config.CountdownStart, 0);
    ui->hoursSpin->setValue(start / 3600);
    ui->minutesSpin->setValue(start % 3600 / 60);
    ui->secondsSpin->setValue(start % 60);

    // Explicitly, since Qt signals a change only when the value differs from the layout's.
    showPreviews();
    updateEnabledControls();
}

void ToolsPage::store(Config &config) const
{
    config.StopwatchSkin = quint8(ui->stopwatchSkinCombo->currentIndex());
    config.Stopwatch2dp = flag(ui->hundredthsCheck);
    config.StopwatchAlarmMins = ui->stopwatchMinutesSpin->value();
    config.StopwatchSound = quint8(ui->stopwatchSoundCombo->currentIndex());
    config.StopwatchAlarm = flag(ui->stopwatchAlarmCheck);
    config.CountdownSkin = quint8(ui->countdownSkinCombo->currentIndex());
    config.CountdownZeroOnly = flag(ui->countdownZeroRadio);
    config.CountdownAlarmMins = ui->countdownMinutesSpin->value();
    config.CountdownSound = quint8(ui->countdownSoundCombo->currentIndex());
    config.CountdownAlarm = flag(ui->countdownAlarmCheck);
    // From the spin values, never from the shown text.
    config.CountdownStart =
        ui->hoursSpin->value() * 3600 + ui->minutesSpin->value() * 60 + ui->secondsSpin->value();
}

// An alarm that is off greys out all of its preferences, so it can be neither set nor played;
// the countdown's period is open only when the countdown alarms every few minutes.
void ToolsPage::updateEnabledControls()
{
    const bool stopwatchAlarm = ui->stopwatchAlarmCheck->isChecked();
    for (QWidget *control :
         ui->stopwatchGroup->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        control->setEnabled(stopwatchAlarm);

    const bool countdownAlarm = ui->countdownAlarmCheck->isChecked();
    for (QWidget *control :
         ui->countdownGroup->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        control->setEnabled(countdownAlarm);
    ui->countdownMinutesSpin->setEnabled(countdownAlarm && ui->countdownEveryRadio->isChecked());
}

// The skin and sound lists keep their selection. Loading counts as a change even when every
// control already held its default.
void ToolsPage::loadDefaults()
{
    {
        const QScopedValueRollback loading(m_loading, true);
        ui->hundredthsCheck->setChecked(true);
        ui->stopwatchMinutesSpin->setValue(1);
        ui->stopwatchAlarmCheck->setChecked(true);
        ui->hoursSpin->setValue(0);
        ui->minutesSpin->setValue(2);
        ui->secondsSpin->setValue(0);
        ui->countdownMinutesSpin->setValue(1);
        ui->countdownZeroRadio->setChecked(true);
        ui->countdownAlarmCheck->setChecked(true);
    }
    updateEnabledControls();
    emit changed();
}

void ToolsPage::userEdit()
{
    if (!m_loading)
        emit changed();
}
