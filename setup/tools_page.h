#pragma once

#include "core/config.h"

#include <QSpinBox>
#include <QWidget>

#include <memory>

class ISoundPlayer;
class QComboBox;

namespace Ui {
class ToolsPage;
}

// A spin box for the page's minutes and starting time. Every step the user asks for (arrow,
// key, wheel) is reported by stepped(), even one that the limit swallows, and the value is shown
// with at least `digits` digits (the starting time reads 00:02:00).
class StepSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    int digits() const { return m_digits; }
    void setDigits(int digits);
    void stepBy(int steps) override;

signals:
    void stepped();

protected:
    // Both directions stay open at the limits, so that a click there still reaches stepBy.
    StepEnabled stepEnabled() const override;
    QString textFromValue(int value) const override;

private:
    int m_digits = 1;
};

// The Other tools page: the stopwatch's and the countdown's skins, alarms and sounds, and the
// countdown's starting time. The controls only hold values: load() shows settings, store() writes
// them back.
class ToolsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ToolsPage(QWidget *parent = nullptr);
    ~ToolsPage() override;

    // The Play buttons play through this player; until it is set they play nothing.
    void setSoundPlayer(ISoundPlayer &sound) { m_sound = &sound; }
    // Shows `config`'s fields of this page; a value out of range is brought into range.
    void load(const Config &config);
    // Writes this page's fields into `config`; every other field keeps its value.
    void store(Config &config) const;

signals:
    // The user changed a control (or a default was loaded): the window has unsaved changes.
    void changed();

private:
    void showStopwatchSkin();
    void showCountdownSkin();
    void updateEnabledControls();
    void loadDefaults();
    void play(const QComboBox *soundCombo);
    void userEdit();

    std::unique_ptr<Ui::ToolsPage> ui;
    ISoundPlayer *m_sound = nullptr;
    bool m_loading = false; // load() sets the spin boxes: not an edit
};
