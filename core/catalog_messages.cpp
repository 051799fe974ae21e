/*
 * Turns a message id into the finished content of a message box: its kind, its buttons and its
 * English text. The lookup is one switch that builds the text anew on each call, with helpers for
 * the parts that are shared or long. The kind it returns can then be passed to the caption
 * function for the box's title. Nothing is stored between calls, so the functions can be called in
 * any order.
 */
#include "catalog_messages.h"

#include "product.h"

#include <QList>

namespace {

// A single QChar, so it can be added between string literals and also repeated to make an empty
// line.
constexpr QChar CR(u'\r');

// The second line of every message about a wrong password.
QString passwordCaseNote()
{
    // It has no line break of its own; each message that uses it puts a CR in front.
    return QStringLiteral("Note that the password is case sensitive.");
}

// Paragraphs of the acknowledgements, joined by an empty line.
QString acknowledgements()
{
    const QString authors = QLatin1String(Product::Author);
    const QStringList paragraphs = {
        // What the program is really built with.
        QStringLiteral("Chronelle is built with Qt 6 (its Core, GUI, Widgets and D-Bus "
                       "modules) from the Qt Project, plays its sounds through "
                       "PulseAudio and hashes its password with libsodium. Its clock and "
                       "letterings are drawn with the DejaVu fonts, "
                       "Droid Sans Fallback supplies the characters they lack, and many of its "
                       "message icons are rendered from the Noto Color Emoji font."),
        authors + QStringLiteral(" dedicates this program to their families."),
        QStringLiteral("Thanks to the open-source community, whose freely shared code, "
                       "documentation and answers made this program possible."),
        QStringLiteral("Thanks to the users who have contributed to Chronelle") + CR +
            QStringLiteral("by communicating problems, suggestions, designs and art work."),
        QStringLiteral("Finally, thanks to all the users who support the development of "
                       "Chronelle") +
            CR + QStringLiteral("by using it and recommending it to their friends and colleagues."),
        QStringLiteral("Copyright and trademarks:") + CR +
            QStringLiteral(" - Chronelle is copyright (c) 2026 ") + authors + QStringLiteral(".") +
            CR + QStringLiteral(" - It is free software under the MIT License.") + CR +
            QStringLiteral(" - Other products and trademarks belong to their owners."),
    };
    // Two CRs go between paragraphs and none after the last; a single CR inside a paragraph only
    // starts a new line.
    return paragraphs.join(QString(2, CR));
}

} // namespace

std::optional<CatalogMessage> catalogMessage(CatalogId id)
{
    using K = CatalogKind;
    using B = CatalogButtons;
    // There is no default branch, so a compiler that checks enum switches can point out an id
    // added without a message.
    switch (id) {
    case CatalogId::SaveChanges:
        return CatalogMessage{K::Confirmation, B::YesNo,
                              QStringLiteral("Do you want to save the changes?")};
    case CatalogId::OldPasswordWrong:
        return CatalogMessage{K::Error, B::Ok,
                              QStringLiteral("Your old password is incorrect.") + CR +
                                  passwordCaseNote()};
    case CatalogId::ConfirmationDiffers:
        return CatalogMessage{
            K::Error, B::Ok,
            QStringLiteral("Your new password and the confirmation are not consistent.") + CR +
                passwordCaseNote()};
    case CatalogId::PasswordWrong:
        return CatalogMessage{K::Error, B::Ok,
                              QStringLiteral("Your password is incorrect.") + CR +
                                  passwordCaseNote()};
    case CatalogId::PasswordChanged:
        return CatalogMessage{K::Information, B::Ok,
                              QStringLiteral("You have changed your password successfully.")};
    case CatalogId::PasswordNotChanged:
        return CatalogMessage{
            K::Error, B::Ok,
            QStringLiteral("An unexpected error occurred and your password is not changed.") + CR +
                QStringLiteral("Try again or reinstall this program.")};
    case CatalogId::PasswordRemoved:
        return CatalogMessage{K::Information, B::Ok,
                              QStringLiteral("Password protection is canceled successfully.")};
    // The number comes from the shared constant, so the text follows when it changes: with 6 it
    // reads "A minimum length of 6 bytes is required."
    case CatalogId::PasswordTooShort:
        return CatalogMessage{K::Error, B::Ok,
                              QStringLiteral("Your password is too short. A minimum length of ") +
                                  QString::number(MinimumPasswordLength) +
                                  QStringLiteral(" bytes is required.")};
    case CatalogId::Acknowledgements:
        return CatalogMessage{K::Information, B::Ok, acknowledgements()};
    case CatalogId::DeleteAllTasks:
        return CatalogMessage{
            K::Confirmation, B::YesNo,
            QStringLiteral("Are you sure that you want to delete all the tasks?")};
    }
    // Reached only by a number cast to the enum that has no case, such as 4, which falls in a gap.
    return std::nullopt;
}

// This list is kept by hand apart from the switch: a new id has to be added in both places, and
// here at its place by number, since nothing sorts the list.
QList<CatalogId> catalogIds()
{
    using C = CatalogId;
    return {C::SaveChanges,      C::OldPasswordWrong,   C::ConfirmationDiffers, C::PasswordWrong,
            C::PasswordChanged,  C::PasswordNotChanged, C::PasswordRemoved,     C::PasswordTooShort,
            C::Acknowledgements, C::DeleteAllTasks};
}

QString catalogCaption(CatalogKind kind)
{
    switch (kind) {
    case CatalogKind::Confirmation: return QStringLiteral("Confirm");
    case CatalogKind::Error: return QStringLiteral("Error");
    case CatalogKind::Information: return QStringLiteral("Information");
    }
    // A value outside the enum gets an empty caption.
    return QString();
}
