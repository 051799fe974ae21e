#pragma once

#include <QString>

#include <optional>

// The numbered questions and notices the program puts to the user in a message box. Callers name
// a message by its number; the catalogue owns its text, its kind and its buttons. A carriage
// return (13) in a text is a line break, an empty line (two of them) separates paragraphs.

enum class CatalogKind { Confirmation, Error, Information };
enum class CatalogButtons { YesNo, Ok };

struct CatalogMessage {
    CatalogKind kind;
    CatalogButtons buttons;
    QString text;
};

// The fewest characters a password may have; message 9 states it.
inline constexpr int MinimumPasswordLength = 6;

// Message `number`, or nothing when the catalogue has no such number.
std::optional<CatalogMessage> catalogMessage(int number);

// Every number the catalogue holds, in increasing order.
QList<int> catalogNumbers();

// The box's caption for a kind: "Confirm", "Error" or "Information".
QString catalogCaption(CatalogKind kind);
