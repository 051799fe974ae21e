#pragma once

#include "core/config.h"

#include <QWidget>

#include <memory>

class ISoundPlayer;

namespace Ui {
class ClockPage;
}

// The Clock page: analog or digital clock, skins with live previews, the hourly alarm and the date,
// seconds and 24-hour options. The controls only hold values: load() shows settings, store() writes
// them back.
class ClockPage : public QWidget
{
    Q_OBJECT
public:
    explicit ClockPage(QWidget *parent = nullptr);
    ~ClockPage() override;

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
    void showPointerSkin();
    void showDigitalSkin();
    void updateEnabledControls();
    void loadDefaults();
    void playHourSound();

    std::unique_ptr<Ui::ClockPage> ui;
    ISoundPlayer *m_sound = nullptr;
};
