#include "password_dialog.h"

#include "ui_password_dialog.h"

#include "core/catalog_messages.h"
#include "core/password.h"
#include "ui/prompter.h"
#include "ui/window_frame.h"

#include <QDir>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// Wrong passwords that close the dialog.
constexpr int MaximumFailures = 3;
// Ask mode drops the two rows of the new password.
constexpr int AskModeShift = 47;

} // namespace

PasswordDialog::PasswordDialog(IPrompter &prompter, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::PasswordDialog>()), m_prompter(prompter)
{
    useWindowFont(this);
    ui->setupUi(this);
    m_designedButtonsTop = ui->okButton->y();
    m_designedHeight = height();
    m_designedWidth = width();
    m_designedDescription = ui->descriptionLabel->geometry();
    m_designedOkLeft = ui->okButton->x();
    m_designedCancelLeft = ui->cancelButton->x();
    m_designedInteraction = ui->descriptionLabel->textInteractionFlags();
    for (QLineEdit *edit : {ui->oldEdit, ui->newEdit, ui->confirmEdit}) {
        edit->setMaxLength(MaximumPasswordLength);
        // Each typed character shows as a small triangle. (On the fields alone: a style sheet on
        // the dialog would keep the dialog's font from its labels.)
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 9652;"));
    }
    connect(ui->okButton, &QPushButton::clicked, this, &PasswordDialog::checkPassword);
    connect(ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setUpWindowFrame(this, WindowKind::Dialog);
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

void PasswordDialog::setPasswordFile(const QString &path)
{
    m_passwordFile = path;
    updateMode();
}

// Ask mode shows the description, one field and the buttons; change mode the three fields, the
// old one disabled while there is no password to type.
void PasswordDialog::updateMode()
{
    ui->descriptionLabel->setWordWrap(false);
    ui->descriptionLabel->setTextInteractionFlags(m_designedInteraction);
    ui->descriptionLabel->setGeometry(m_designedDescription);
    ui->okButton->move(m_designedOkLeft, ui->okButton->y());
    ui->cancelButton->move(m_designedCancelLeft, ui->cancelButton->y());
    m_unreadable = storedPasswordKind(m_password) == StoredPassword::Damaged;
    if (m_unreadable) {
        showUnreadable();
        return;
    }
    ui->oldLabel->setVisible(true);
    ui->oldEdit->setVisible(true);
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
    setFixedSize(m_designedWidth, m_designedHeight - shift);
    centreOnScreen(this);
    (hasOld ? ui->oldEdit : ui->newEdit)->setFocus();
}

// No password can open the stored line, so no field is offered: the description says so and
// names the file, whose deletion removes the protection (as for a forgotten password). The
// dialog widens to show the file's name on one line where the screen allows; the buttons stay
// under the text at the right.
void PasswordDialog::showUnreadable()
{
    for (QWidget *w :
         {static_cast<QWidget *>(ui->oldLabel), static_cast<QWidget *>(ui->oldEdit),
          static_cast<QWidget *>(ui->newLabel), static_cast<QWidget *>(ui->newEdit),
          static_cast<QWidget *>(ui->confirmLabel), static_cast<QWidget *>(ui->confirmEdit)})
        w->setVisible(false);
    QLabel *label = ui->descriptionLabel;
    const QString file = m_passwordFile.isEmpty() ? QLatin1String(PasswordFileName)
                                                  : QDir::toNativeSeparators(m_passwordFile);
    // The file's name on a line of its own, which the label is made wide enough for: wrapped
    // with the words around it, it would break after a '/' or a '-'.
    label->setText(
        QStringLiteral("The stored password cannot be read. Delete\n%1\nto remove it.").arg(file));
    label->setWordWrap(true);
    // The file's name can be selected and copied.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const int margin = m_designedDescription.x();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The dialog's margins on both sides, and as much again for the window's frame.
    const int widest =
        screen ? screen->availableGeometry().width() - 4 * margin : m_designedDescription.width();
    const int labelWidth =
        std::max(m_designedDescription.width(),
                 std::min(label->fontMetrics().horizontalAdvance(file) + 2, widest));
    const int labelHeight = label->heightForWidth(labelWidth);
    label->setGeometry(margin, m_designedDescription.y(), labelWidth, labelHeight);

    const int extra = labelWidth - m_designedDescription.width();
    const int buttonsTop = m_designedDescription.y() + labelHeight + margin;
    ui->okButton->move(m_designedOkLeft + extra, buttonsTop);
    ui->cancelButton->move(m_designedCancelLeft + extra, buttonsTop);
    const int bottomMargin = m_designedHeight - m_designedButtonsTop - ui->okButton->height();
    setFixedSize(m_designedWidth + extra, buttonsTop + ui->okButton->height() + bottomMargin);
    centreOnScreen(this);
    ui->okButton->setFocus();
}

void PasswordDialog::checkPassword()
{
    if (m_checking)
        return;
    if (m_unreadable) {
        reject();
        return;
    }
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
                           countFailure(CatalogId::PasswordWrong);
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
            countFailure(CatalogId::OldPasswordWrong);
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
        m_prompter.ask(fresh != confirmation ? CatalogId::ConfirmationDiffers
                                             : CatalogId::PasswordTooShort,
                       this);
        return;
    }
    // An empty new password removes the protection.
    inBackground<std::optional<QString>>([fresh] { return encodePassword(fresh); },
                                         [this](std::optional<QString> stored) {
                                             if (!stored) {
                                                 m_prompter.ask(CatalogId::PasswordNotChanged,
                                                                this);
                                                 return;
                                             }
                                             m_password = *stored;
                                             accept();
                                         });
}

void PasswordDialog::countFailure(CatalogId message)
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
