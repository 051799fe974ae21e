#pragma once

#include <QDialog>

#include <memory>

struct Config;
class ThemeEngine;

namespace Ui {
class ThemesDialog;
}

// Chooses the look of every window: one of the five themes, and a hue and a brightness shift
// (-100 to 100). Every change applies at once to every open window through the theme engine and
// goes into the live settings (ThemeIndex, DeltaHue, DeltaBrightness), which are written when the
// program ends or the setup window saves. OK keeps the changes; a cancel (Esc, the frame's close
// button) puts back the look and the settings the dialog found when it opened.
class ThemesDialog : public QDialog
{
    Q_OBJECT
public:
    ThemesDialog(ThemeEngine &engine, Config &config, QWidget *parent = nullptr);
    ~ThemesDialog() override;

    void changeTheme(int index);
    void changeHue(int delta);
    void changeBrightness(int delta);

public slots:
    // Esc and the frame's close button: the engine and the settings go back to what they were.
    void reject() override;

private:
    // The look as the dialog found it: the engine's, and the settings' (which the program keeps
    // equal to the engine's, but each is put back as it was).
    struct Look {
        int theme = 0;
        int hue = 0;
        int brightness = 0;
        quint8 themeIndex = 0;
        qint32 deltaHue = 0;
        qint32 deltaBrightness = 0;
    };

    std::unique_ptr<Ui::ThemesDialog> ui;
    ThemeEngine &m_engine;
    Config &m_config;
    Look m_found;
};
