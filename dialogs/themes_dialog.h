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
// program ends or the setup window saves. There is nothing to undo: closing keeps it all.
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
    // Esc, like OK, keeps every change.
    void reject() override;

private:
    std::unique_ptr<Ui::ThemesDialog> ui;
    ThemeEngine &m_engine;
    Config &m_config;
};
