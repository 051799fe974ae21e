#include "dialog_launcher.h"

#include "core/app_state.h"
#include "core/password.h"
#include "core/tips.h"
#include "dialogs/about_dialog.h"
#include "dialogs/password_dialog.h"
#include "dialogs/themes_dialog.h"
#include "dialogs/tip_dialog.h"
#include "ui/find_window.h"
#include "ui/prompter.h"

#include <QPointer>

namespace {

// What the program says after the password dialog has changed the password.
enum PasswordMessage { Changed = 6, NotChanged = 7, Removed = 8 };

// Shows `dialog` modally and deletes it. On the heap and watched: when its parent goes while it
// is open (the program ending), the dialog goes with it. Returns the dialog's result, 0 when it
// was deleted.
template <class Dialog> int runModal(Dialog *created)
{
    QPointer<Dialog> dialog = created;
    const int result = dialog->exec();
    delete dialog.data();
    return result;
}

} // namespace

DialogLauncher::DialogLauncher(AppState &state, ThemeEngine &engine, IShell &shell,
                               IPrompter &prompter)
    : m_state(state), m_engine(engine), m_shell(shell), m_prompter(prompter)
{
}

void DialogLauncher::showThemes(QWidget *parent)
{
    if (findWindow<ThemesDialog>())
        return;
    runModal(new ThemesDialog(m_engine, m_state.config, parent));
}

void DialogLauncher::showTipOfDay(QWidget *parent)
{
    if (findWindow<TipDialog>())
        return;
    runModal(new TipDialog(m_state.config, m_state.data.ShippedPath + QLatin1String(TipsFileName),
                           parent));
}

void DialogLauncher::showAbout(QWidget *parent)
{
    if (findWindow<AboutDialog>())
        return;
    runModal(new AboutDialog(m_shell, m_state.data, m_prompter, parent));
}

bool DialogLauncher::askPassword(bool changeMode, QWidget *parent)
{
    // With no password stored there is nothing to ask, whatever else is open.
    const QString stored = readPassword(m_state.data.AppPath);
    if (!changeMode && stored.isEmpty())
        return true;
    if (findWindow<PasswordDialog>())
        return false;

    const QPointer<QWidget> owner = parent;
    QPointer<PasswordDialog> dialog = new PasswordDialog(m_prompter, parent);
    dialog->setChangeMode(changeMode);
    dialog->setPassword(stored);
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    const QString changed = dialog ? dialog->password() : QString();
    delete dialog.data();

    if (changeMode && accepted) {
        // The reason of a failed write is logged where it failed.
        if (!writePassword(m_state.data.AppPath, changed))
            m_prompter.ask(NotChanged, owner);
        else
            m_prompter.ask(changed.isEmpty() ? Removed : Changed, owner);
    }
    return accepted;
}
