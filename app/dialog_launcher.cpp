#include "dialog_launcher.h"

#include "core/app_state.h"
#include "core/password.h"
#include "core/tips.h"
#include "dialogs/about_dialog.h"
#include "dialogs/catalog_message_box.h"
#include "dialogs/password_dialog.h"
#include "dialogs/themes_dialog.h"
#include "dialogs/tip_dialog.h"
#include "ui/dialog_opening.h"
#include "ui/find_window.h"
#include "ui/prompter.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThreadPool>

#include <memory>

namespace {

// Why the password did not change, in the order the user needs it: what did not happen, which file
// could not be written and why (`why`), and what holds instead.
QString passwordNotStoredText(bool hadPassword, bool removing, const QString &why)
{
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("DialogLauncher", text);
    };
    if (!hadPassword)
        return tr("No password is set, because its file could not be written:\n%1\n\nThe setup "
                  "window stays without a password.")
            .arg(why);
    if (removing)
        return tr("Password protection is not canceled, because its file could not be "
                  "written:\n%1\n\nYour password still holds.")
            .arg(why);
    return tr("Your password is not changed, because its file could not be written:\n%1\n\n"
              "Your old password still holds.")
        .arg(why);
}

} // namespace

DialogLauncher::DialogLauncher(AppState &state, ThemeEngine &engine, IShell &shell,
                               IPrompter &prompter)
    : m_state(state), m_engine(engine), m_shell(shell), m_prompter(prompter)
{
    QObject::connect(&m_tipsReading, &QFutureWatcherBase::finished, &m_tipsReading,
                     [this] { tipsRead(); });
}

void DialogLauncher::showThemes(QWidget *parent)
{
    if (findWindow<ThemesDialog>())
        return;
    openDialog(new ThemesDialog(m_engine, m_state.config, parent));
}

void DialogLauncher::showTipOfDay(QWidget *parent, Closed closed)
{
    if (findWindow<TipDialog>() || m_readingTips) {
        if (closed)
            closed();
        return;
    }
    if (m_tips) {
        openTipDialog(parent, std::move(closed));
        return;
    }
    m_readingTips = true;
    m_tipFromTray = parent == nullptr;
    m_tipOwner = parent;
    m_tipClosed = std::move(closed);
    auto promise = std::make_shared<QPromise<QStringList>>();
    promise->start();
    m_tipsReading.setFuture(promise->future());
    QThreadPool::globalInstance()->start(
        [promise, path = m_state.data.ShippedPath + QLatin1String(TipsFileName)] {
            promise->addResult(loadTips(path));
            promise->finish();
        });
}

void DialogLauncher::tipsRead()
{
    m_readingTips = false;
    m_tips = m_tipsReading.result();
    Closed closed = std::move(m_tipClosed);
    m_tipClosed = {};
    // A dialog meant for a window that has gone meanwhile is not opened: it would have gone
    // with the window.
    if (m_tipFromTray || m_tipOwner)
        openTipDialog(m_tipOwner, std::move(closed));
}

void DialogLauncher::openTipDialog(QWidget *parent, Closed closed)
{
    auto *dialog = new TipDialog(m_state.config, *m_tips, parent);
    if (closed)
        QObject::connect(dialog, &QDialog::finished, dialog, [closed](int) { closed(); });
    openDialog(dialog);
}

void DialogLauncher::showAbout(QWidget *parent)
{
    if (findWindow<AboutDialog>())
        return;
    openDialog(new AboutDialog(m_shell, m_state.data, m_prompter, parent));
}

void DialogLauncher::askPassword(bool changeMode, QWidget *parent, Answered answered)
{
    // With no password stored there is nothing to ask, whatever else is open.
    const QString stored = readPassword(m_state.data.AppPath);
    if (!changeMode && stored.isEmpty()) {
        if (answered)
            answered(true);
        return;
    }
    if (findWindow<PasswordDialog>()) {
        if (answered)
            answered(false);
        return;
    }

    auto *dialog = new PasswordDialog(m_prompter, parent);
    dialog->setChangeMode(changeMode);
    dialog->setPassword(stored);
    dialog->setPasswordFile(m_state.data.AppPath + QLatin1String(PasswordFileName));
    const QPointer<QWidget> owner = parent;
    const bool hadPassword = !stored.isEmpty();
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [this, dialog, changeMode, hadPassword, owner, answered](int result) {
                         const bool accepted = result == QDialog::Accepted;
                         if (changeMode && accepted)
                             storePassword(dialog->password(), hadPassword, owner);
                         if (answered)
                             answered(accepted);
                     });
    openDialog(dialog);
}

void DialogLauncher::storePassword(const QString &stored, bool hadPassword, QWidget *owner)
{
    // The notice belongs to the window the dialog was opened over, if it is still there.
    QString why;
    if (writePassword(m_state.data.AppPath, stored, &why)) {
        m_prompter.ask(stored.isEmpty() ? CatalogId::PasswordRemoved : CatalogId::PasswordChanged,
                       owner);
        return;
    }
    // A failed write is no unexpected error to reinstall the program for (the catalogue's
    // PasswordNotChanged): the box says which file could not be written and why, and that the
    // password on file still holds. It answers nothing, so it needs no prompter.
    openDialog(new CatalogMessageBox({CatalogKind::Error, CatalogButtons::Ok,
                                      passwordNotStoredText(hadPassword, stored.isEmpty(), why)},
                                     owner));
}
