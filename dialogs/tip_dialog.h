#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

struct Config;

namespace Ui {
class TipDialog;
}

// Shows one tip at a time from the shipped tips file and pages through them. Each opening shows
// the tip after the one shown last (Config::TipIndex), so the tips take turns; the check box is
// Config::ShowTips. Both are kept in the live settings. A missing or unreadable file shows one
// tip that says so.
class TipDialog : public QDialog
{
    Q_OBJECT
public:
    // The tips as loadTips() gives them (never empty).
    TipDialog(Config &config, const QStringList &tips, QWidget *parent = nullptr);
    // Reads the tips file at `tipsPath` first.
    TipDialog(Config &config, const QString &tipsPath, QWidget *parent = nullptr);
    ~TipDialog() override;

    void showPreviousTip();
    void showNextTip();
    void changeShowTips(bool show);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showTip();

    std::unique_ptr<Ui::TipDialog> ui;
    Config &m_config;
    QStringList m_tips;
    bool m_shown = false;
};
