#pragma once

#include "setup/settings_page.h"

#include <memory>

namespace Ui {
class ToolsPage;
}

// The Other tools page: the stopwatch's and the countdown's skins, alarms and sounds, and the
// countdown's starting time.
class ToolsPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit ToolsPage(QWidget *parent = nullptr);
    ~ToolsPage() override;

    void load(const Config &config) override;
    void store(Config &config) const override;

private:
    void updateEnabledControls();
    void loadDefaults();
    void userEdit();

    std::unique_ptr<Ui::ToolsPage> ui;
    bool m_loading = false; // load() sets the spin boxes: not an edit
};
