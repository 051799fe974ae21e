#pragma once

#include <QList>
#include <QString>

#include <optional>

// The numbered questions and notices the program puts to the user in a message box. Callers name
// a message by its id; the catalogue owns its text, its kind and its buttons. A carriage
// return (13) in a text is a line break, an empty line (two of them) separates paragraphs.

// The catalogue's messages; each keeps the number it has always had (logs and tests name them by
// it), and the gaps are numbers no longer used.
enum class CatalogId {
    SaveChanges = 1,
    OldPasswordWrong = 2,
    ConfirmationDiffers = 3,
    PasswordWrong = 5,
    PasswordChanged = 6,
    PasswordNotChanged = 7,
    PasswordRemoved = 8,
    PasswordTooShort = 9,
    Acknowledgements = 17,
    DeleteAllTasks = 18,
};

enum class CatalogKind { Confirmation, Error, Information };
enum class CatalogButtons { YesNo, Ok };

struct CatalogMessage {
    CatalogKind kind;
    CatalogButtons buttons;
    QString text;
};

// The fewest characters a password may have; PasswordTooShort states it.
inline constexpr int MinimumPasswordLength = 6;

// The message, or nothing for a value outside the catalogue.
std::optional<CatalogMessage> catalogMessage(CatalogId id);

// Every message the catalogue holds, in increasing order of their numbers.
QList<CatalogId> catalogIds();

// The box's caption for a kind: "Confirm", "Error" or "Information".
QString catalogCaption(CatalogKind kind);
