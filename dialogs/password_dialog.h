#pragma once

#include "core/catalog_messages.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class IPrompter;

namespace Ui {
class PasswordDialog;
}

// Asks for the password that guards the setup window, or sets, changes or removes it.
// Ask mode: one masked field; the dialog is accepted when the typed password is the stored one.
// Change mode: old, new and confirmation fields; the dialog is accepted with the new stored line
// in password() (empty when the protection was removed). Three wrong passwords close it without
// success; a mismatch or a too-short new password only asks again. The hashing runs off the GUI
// thread, so the clock keeps ticking while OK is being checked; the fields wait meanwhile.
// A stored line no password can open (damaged, or not written by this program) is said so in
// both modes, with the file to delete; nothing can be typed, and OK closes without success.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordDialog(IPrompter &prompter, QWidget *parent = nullptr);
    ~PasswordDialog() override;

    void setChangeMode(bool changeMode);
    // The stored line the typed old password is checked against (empty: no password).
    void setPassword(const QString &stored);
    // The file the stored line came from, named when it cannot be read.
    void setPasswordFile(const QString &path);
    // The stored line; after an accepted change, the new one.
    QString password() const { return m_password; }
    // Wrong passwords typed in this dialog.
    int failures() const { return m_failures; }
    // True while a typed password is being hashed.
    bool isChecking() const { return m_checking; }

    // The OK button: checks what was typed.
    void checkPassword();

private:
    void updateMode();
    // The layout that says the stored password cannot be read.
    void showUnreadable();
    void checkAskedPassword(const QString &typed);
    void checkOldPassword(const QString &old, const QString &fresh, const QString &confirmation);
    void checkNewPassword(const QString &fresh, const QString &confirmation);
    void countFailure(CatalogId message);
    // Runs `work` on a worker thread and hands its result to `done` back on this thread, unless
    // the dialog has gone by then. The fields wait meanwhile.
    template <typename T> void inBackground(std::function<T()> work, std::function<void(T)> done);
    void setChecking(bool checking);

    std::unique_ptr<Ui::PasswordDialog> ui;
    IPrompter &m_prompter;
    bool m_changeMode = false;
    QString m_password;
    QString m_passwordFile;
    bool m_unreadable = false;
    int m_failures = 0;
    bool m_checking = false;
    int m_designedButtonsTop = 0;
    int m_designedHeight = 0;
    int m_designedWidth = 0;
    QRect m_designedDescription;
    int m_designedOkLeft = 0;
    int m_designedCancelLeft = 0;
    Qt::TextInteractionFlags m_designedInteraction;
};
