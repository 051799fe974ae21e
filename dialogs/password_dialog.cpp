#include "password_dialog.h"

#include "ui_password_dialog.h"

#include "core/catalog_messages.h"
#include "core/password.h"
#include "dialog_frame.h"
#include "ui/prompter.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The catalogue's messages about passwords.
enum Message {
    OldPasswordWrong = 2,
    ConfirmationDiffers = 3,
    PasswordWrong = 5,
    NotChanged = 7,
    TooShort = 9,
};

// Wrong passwords that close the dialog.
constexpr int MaximumFailures = 3;
// Ask mode drops the two rows of the new password.
constexpr int AskModeShift = 47;

} // namespace

PasswordDialog::PasswordDialog(IPrompter &prompter, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PasswordDialog>()), m_prompter(prompter)
{
    useDialogFont(this);
    ui->setupUi(this);
    m_designedButtonsTop = ui->okButton->y();
    m_designedHeight = height();
    for (QLineEdit *edit : {ui->oldEdit, ui->newEdit, ui->confirmEdit}) {
        edit->setMaxLength(MaximumPasswordLength);
        // Each typed character shows as a small triangle. (On the fields alone: a style sheet on
        // the dialog would keep the dialog's font from its labels.)
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 9652;"));
    }
    connect(ui->okButton, &QPushButton::clicked, this, &PasswordDialog::checkPassword);
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setUpDialogFrame(this, true);
    updateMode();
}

PasswordDialog::~PasswordDialog() = default;

void PasswordDialog::setChangeMode(bool changeMode)
{
    m_changeMode = changeMode;
    updateMode();
}

void PasswordDialog::setPassword(const QString &stored)
{
    m_password = stored;
    updateMode();
}

// Ask mode shows the description, one field and the buttons; change mode the three fields, the
// old one disabled while there is no password to type.
void PasswordDialog::updateMode()
{
    const bool ask = !m_changeMode;
    ui->descriptionLabel->setText(
        ask ? QStringLiteral("Please type your password below to continue.")
            : QStringLiteral("Leave it blank to cancel password "
                             "protection."));
    ui->oldLabel->setText(ask ? QStringLiteral("Your password") : QStringLiteral("Old password"));
    for (QWidget *w :
         {static_cast<QWidget *>(ui->newLabel), static_cast<QWidget *>(ui->newEdit),
          static_cast<QWidget *>(ui->confirmLabel), static_cast<QWidget *>(ui->confirmEdit)})
        w->setVisible(!ask);
    const bool hasOld = ask || !m_password.isEmpty();
    ui->oldLabel->setEnabled(hasOld);
    ui->oldEdit->setEnabled(hasOld);

    const int shift = ask ? AskModeShift : 0;
    ui->okButton->move(ui->okButton->x(), m_designedButtonsTop - shift);
    ui->cancelButton->move(ui->cancelButton->x(), m_designedButtonsTop - shift);
    setFixedSize(width(), m_designedHeight - shift);
    centreOnScreen(this);
    (hasOld ? ui->oldEdit : ui->newEdit)->setFocus();
}

void PasswordDialog::checkPassword()
{
    if (m_checking)
        return;
    if (!m_changeMode)
        checkAskedPassword(ui->oldEdit->text());
    else
        checkOldPassword(ui->oldEdit->text(), ui->newEdit->text(), ui->confirmEdit->text());
}

void PasswordDialog::checkAskedPassword(const QString &typed)
{
    const QString stored = m_password;
    inBackground<bool>([typed, stored] { return passwordMatches(typed, stored); },
                       [this](bool matches) {
                           if (matches) {
                               accept();
                               return;
                           }
                           ui->oldEdit->clear();
                           countFailure(PasswordWrong);
                       });
}

// The checks run in this order: the old password, then the confirmation, then the length. Only
// a wrong old password counts towards closing the dialog.
void PasswordDialog::checkOldPassword(const QString &old, const QString &fresh,
                                      const QString &confirmation)
{
    auto oldChecked = [this, fresh, confirmation](bool matches) {
        if (!matches) {
            ui->oldEdit->clear();
            countFailure(OldPasswordWrong);
            return;
        }
        checkNewPassword(fresh, confirmation);
    };
    // With no password stored the old field is disabled and empty: nothing to hash.
    if (m_password.isEmpty()) {
        oldChecked(old.isEmpty());
        return;
    }
    const QString stored = m_password;
    inBackground<bool>([old, stored] { return passwordMatches(old, stored); }, oldChecked);
}

void PasswordDialog::checkNewPassword(const QString &fresh, const QString &confirmation)
{
    if (fresh != confirmation || (!fresh.isEmpty() && fresh.size() < MinimumPasswordLength)) {
        ui->newEdit->clear();
        ui->confirmEdit->clear();
        ui->newEdit->setFocus();
        m_prompter.ask(fresh != confirmation ? ConfirmationDiffers : TooShort, this);
        return;
    }
    // An empty new password removes the protection.
    inBackground<std::optional<QString>>([fresh] { return encodePassword(fresh); },
                                         [this](std::optional<QString> stored) {
                                             if (!stored) {
                                                 m_prompter.ask(NotChanged, this);
                                                 return;
                                             }
                                             m_password = *stored;
                                             accept();
                                         });
}

void PasswordDialog::countFailure(int message)
{
    ui->oldEdit->setFocus();
    // The third wrong password closes the dialog once the user has read why.
    const bool last = ++m_failures >= MaximumFailures;
    m_prompter.ask(message, this, [this, last](CatalogAnswer) {
        if (last)
            reject();
    });
}

template <typename T>
void PasswordDialog::inBackground(std::function<T()> work, std::function<void(T)> done)
{
    setChecking(true);
    // The watcher belongs to the dialog: a dialog closed meanwhile takes it along, and the
    // result, when it comes, goes nowhere.
    auto *watcher = new QFutureWatcher<T>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, done] {
        watcher->deleteLater();
        setChecking(false);
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

void PasswordDialog::setChecking(bool checking)
{
    m_checking = checking;
    // Read-only rather than disabled, so the field keeps the keyboard focus.
    for (QLineEdit *edit : {ui->oldEdit, ui->newEdit, ui->confirmEdit})
        edit->setReadOnly(checking);
    ui->okButton->setEnabled(!checking);
    if (checking)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}
