#include "themes_dialog.h"

#include "ui_themes_dialog.h"

#include "core/config.h"
#include "ui/theme_engine.h"
#include "ui/window_frame.h"

ThemesDialog::ThemesDialog(ThemeEngine &engine, Config &config, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ThemesDialog>()), m_engine(engine), m_config(config)
{
    useWindowFont(this);
    ui->setupUi(this);
    for (int index = 0; index < ThemeEngine::ThemeCount; ++index)
        ui->themeSwitcher->addItem(ThemeEngine::themeName(index));
    // The controls start from the engine's current look, before they report changes.
    ui->themeSwitcher->setCurrentIndex(m_engine.themeClass());
    ui->hueSlider->setValue(m_engine.deltaHue());
    ui->brightnessSlider->setValue(m_engine.deltaBrightness());
    connect(ui->themeSwitcher, &QComboBox::currentIndexChanged, this, &ThemesDialog::changeTheme);
    // Every position passed while dragging is applied, not only where the handle is let go.
    connect(ui->hueSlider, &QSlider::valueChanged, this, &ThemesDialog::changeHue);
    connect(ui->brightnessSlider, &QSlider::valueChanged, this, &ThemesDialog::changeBrightness);
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
    setUpWindowFrame(this, WindowKind::Dialog);
}

ThemesDialog::~ThemesDialog() = default;

void ThemesDialog::changeTheme(int index)
{
    m_engine.setThemeClass(index);
    m_config.ThemeIndex = quint8(m_engine.themeClass());
}

void ThemesDialog::changeHue(int delta)
{
    m_engine.setDeltaHue(delta);
    m_config.DeltaHue = m_engine.deltaHue();
}

void ThemesDialog::changeBrightness(int delta)
{
    m_engine.setDeltaBrightness(delta);
    m_config.DeltaBrightness = m_engine.deltaBrightness();
}

void ThemesDialog::reject()
{
    accept();
}
