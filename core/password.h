#pragma once

#include <QString>

#include <optional>

// The password that guards the setup window. It is never stored as typed: the file holds a salted,
// slow hash (Argon2id), written in decimal digits as the file's only line. Checking a typed
// password hashes it again with the stored salt and cost and compares in constant time.

inline constexpr char PasswordFileName[] = "Params1.cfg";
// The most characters a password may have (the dialog's fields take no more).
inline constexpr int MaximumPasswordLength = 20;

// How much work one hash costs. Every stored line carries its own cost, so a line made with
// another cost still checks, up to the interactive cost: a line asking for more is foreign.
struct PasswordCost {
    quint64 operations;
    quint64 memoryBytes;
    // What a new password is hashed with, and the most a stored line may ask for: a fraction of
    // a second and 64 MiB.
    static PasswordCost interactive();
    // The cheapest the hash allows (for checks that do not need the real cost).
    static PasswordCost minimum();
};

// The line stored for `plain`: empty for the empty password (no protection); otherwise digits
// only, of a fixed length, with a fresh random salt each time. Nothing when the hash could not be
// computed (out of memory), which the caller must not mistake for "no password".
std::optional<QString> encodePassword(const QString &plain,
                                      PasswordCost cost = PasswordCost::interactive());

// What a stored line holds: no password (the empty line), a password this program wrote, or
// anything else (damaged, edited, planted, or asking for a cost beyond the interactive one),
// which no password can open.
enum class StoredPassword { None, Readable, Damaged };
StoredPassword storedPasswordKind(const QString &stored);

// Whether `plain` is the password `stored` was made from. The empty line matches only the empty
// password. A line this program did not write (damaged, edited) matches nothing, and is logged:
// deleting the file is the way out, as it is for a forgotten password.
[[nodiscard]] bool passwordMatches(const QString &plain, const QString &stored);

// A password file larger than this is not read: its one line has 166 digits.
inline constexpr qint64 PasswordFileLimit = 4 * 1024;

// The first line of AppPath + "Params1.cfg" without its line break, or the empty string (no
// password) when the file is missing, cannot be read or is empty, or `appPath` is empty.
// Lines after the first are ignored. A file that is refused (larger than PasswordFileLimit, a
// folder, unreadable) is told in `problem`, which names the file and why.
QString readPassword(const QString &appPath, QString *problem = nullptr);

// Writes `stored` as the only line of AppPath + "Params1.cfg" (followed by CR LF; an empty line
// removes the protection), atomically and readable by the user alone. False with which file and
// why in `error` when it could not be written; the old file is then left as it was.
[[nodiscard]] bool writePassword(const QString &appPath, const QString &stored,
                                 QString *error = nullptr);
