#pragma once

#include "core/config.h"

#include <QWidget>

#include <memory>

class ISoundPlayer;
class QComboBox;

namespace Ui {
class ToolsPage;
}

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
