#include "tools_page.h"

#include "ui_tools_page.h"

ToolsPage::ToolsPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::ToolsPage>())
{
    ui->setupUi(this);
}

ToolsPage::~ToolsPage() = default;

void ToolsPage::load(const Config &) {}

void ToolsPage::store(Config &) const {}
