#pragma once

#include <QDialog>

#include <memory>

struct AppPaths;
class IPrompter;
class IShell;

namespace Ui {
class AboutDialog;
}

// The program's version, author, release date and home page, with a link that opens the home
// page and a button that shows the acknowledgements. Unlike the other dialogs it adds no entry to
// the taskbar.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    AboutDialog(IShell &shell, const AppPaths &paths, IPrompter &prompter,
                QWidget *parent = nullptr);
    ~AboutDialog() override;

    void openHomePage();
    // Shows the acknowledgements; the dialog stays open after them.
    void showAcknowledgements();

private:
    std::unique_ptr<Ui::AboutDialog> ui;
    IShell &m_shell;
    const AppPaths &m_paths;
    IPrompter &m_prompter;
};
