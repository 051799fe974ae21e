#pragma once

#include "setup/settings_page.h"

#include <memory>

namespace Ui {
class ClockPage;
}

// The Clock page: analog or digital clock, skins with live previews, the hourly alarm and the date,
// seconds and 24-hour options.
class ClockPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit ClockPage(QWidget *parent = nullptr);
    ~ClockPage() override;

    void load(const Config &config) override;
    void store(Config &config) const override;

private:
    void updateEnabledControls();
    void loadDefaults();

    std::unique_ptr<Ui::ClockPage> ui;
};
