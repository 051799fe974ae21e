#include "clock_page.h"

#include "ui_clock_page.h"

ClockPage::ClockPage(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::ClockPage>())
{
    ui->setupUi(this);
}

ClockPage::~ClockPage() = default;

void ClockPage::load(const Config &) {}

void ClockPage::store(Config &) const {}
