#include "themes_dialog.h"

#include "ui_themes_dialog.h"

#include "core/config.h"
#include "ui/theme_engine.h"
#include "ui/window_frame.h"

ThemesDialog::ThemesDialog(ThemeEngine &engine, Config &config, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::ThemesDialog>()), m_engine(engine),
      m_config(config), m_found{engine.themeClass(), engine.deltaHue(), engine.deltaBrightness(),
                                config.ThemeIndex,   config.DeltaHue,   config.DeltaBrightness}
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
    // The engine first: it re-colours every open window, as each change did. The controls are
    // left as they are; the dialog is closing.
    m_engine.setThemeClass(m_found.theme);
    m_engine.setDeltaHue(m_found.hue);
    m_engine.setDeltaBrightness(m_found.brightness);
    // The settings too, so that the next save does not store the look that was cancelled.
    m_config.ThemeIndex = m_found.themeIndex;
    m_config.DeltaHue = m_found.deltaHue;
    m_config.DeltaBrightness = m_found.deltaBrightness;
    QDialog::reject();
}
