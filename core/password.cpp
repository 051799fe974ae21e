#include "password.h"

#include "atomic_file.h"
#include "state_folder.h"

#include <QLibrary>

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace {

// The stored line, all decimal digits, fixed width:
//   algorithm (2) | operations (10) | memory in bytes (10) | salt (16 bytes) | hash (32 bytes)
// with every salt and hash byte written as three digits (000 to 255).
constexpr int AlgorithmDigits = 2;
constexpr int LimitDigits = 10;
constexpr int ByteDigits = 3;
constexpr int SaltBytes = crypto_pwhash_SALTBYTES;
constexpr int HashBytes = 32;
constexpr int LineLength =
    AlgorithmDigits + 2 * LimitDigits + ByteDigits * SaltBytes + ByteDigits * HashBytes;
constexpr int Algorithm = crypto_pwhash_ALG_ARGON2ID13;

static_assert(SaltBytes == 16);
static_assert(Algorithm < 100);

// The dearest cost a stored line may ask for: what this program hashes new passwords with
// (PasswordCost::interactive). A line asking for more was not written here (damaged or planted)
// and is refused like any other foreign line, instead of spending seconds and up to gigabytes
// of memory on every attempt to type the password.
constexpr quint64 MaxOperations = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr quint64 MaxMemory = crypto_pwhash_MEMLIMIT_INTERACTIVE;

using Salt = std::array<unsigned char, SaltBytes>;
using Hash = std::array<unsigned char, HashBytes>;

struct StoredHash {
    PasswordCost cost;
    Salt salt;
    Hash hash;
};

// Writes zeros over a secret; the write is not left out as a store to memory nobody reads.
void wipe(void *bytes, size_t size)
{
    ::explicit_bzero(bytes, size);
}

// The password's bytes, wiped when they go out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &plain) : m_bytes(plain.toUtf8()) {}
    ~SecretBytes() { wipe(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return quint64(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

// libsodium is opened when a password is first set or typed, not with the program: most
// sessions never need it, and a library linked in is mapped and relocated at every start.
struct Sodium {
    decltype(&::sodium_init) init = nullptr;
    decltype(&::crypto_pwhash) pwhash = nullptr;
};

const Sodium *sodium()
{
    // Opened once, from whichever thread asks first (a function's static is made thread-safely).
    static const Sodium opened = [] {
        Sodium found;
        QLibrary library(QStringLiteral("sodium"), 23);
        if (!library.load()) {
            qCWarning(lcFiles).noquote()
                << "the password hash is unavailable:" << library.errorString();
            return found;
        }
        found.init = reinterpret_cast<decltype(found.init)>(library.resolve("sodium_init"));
        found.pwhash = reinterpret_cast<decltype(found.pwhash)>(library.resolve("crypto_pwhash"));
        if (!found.init || !found.pwhash || found.init() < 0) {
            qCWarning(lcFiles) << "the password hash is unavailable: libsodium did not start";
            found = {};
        }
        return found; // the library stays loaded: QLibrary does not unload on destruction
    }();
    return opened.pwhash ? &opened : nullptr;
}

bool ready()
{
    return sodium() != nullptr;
}

bool hashOf(const QString &plain, const Salt &salt, PasswordCost cost, Hash &hash)
{
    const SecretBytes bytes(plain);
    return sodium()->pwhash(hash.data(), hash.size(), bytes.data(), bytes.size(), salt.data(),
                            cost.operations, size_t(cost.memoryBytes), Algorithm) == 0;
}

// Whether two hashes are equal, in a time that does not depend on where they differ.
bool sameHash(const Hash &a, const Hash &b)
{
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// A random salt from the kernel's generator.
bool randomSalt(Salt &salt)
{
    size_t filled = 0;
    while (filled < salt.size()) {
        const ssize_t n = ::getrandom(salt.data() + filled, salt.size() - filled, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        filled += size_t(n);
    }
    return true;
}

template <std::size_t N> void appendBytes(QString &line, const std::array<unsigned char, N> &bytes)
{
    for (const unsigned char b : bytes)
        line += QStringLiteral("%1").arg(b, ByteDigits, 10, QLatin1Char('0'));
}

// Reads `width` digits at `at` as a number.
std::optional<quint64> numberAt(QStringView line, qsizetype at, int width)
{
    bool ok = false;
    const quint64 value = line.mid(at, width).toULongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

template <std::size_t N>
bool readBytes(QStringView line, qsizetype at, std::array<unsigned char, N> &bytes)
{
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<quint64> value =
            numberAt(line, at + qsizetype(i) * ByteDigits, ByteDigits);
        if (!value || *value > 255)
            return false;
        bytes[i] = static_cast<unsigned char>(*value);
    }
    return true;
}

std::optional<StoredHash> parseLine(QStringView line)
{
    if (line.size() != LineLength)
        return std::nullopt;
    for (const QChar c : line)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    qsizetype at = 0;
    const std::optional<quint64> algorithm = numberAt(line, at, AlgorithmDigits);
    at += AlgorithmDigits;
    const std::optional<quint64> operations = numberAt(line, at, LimitDigits);
    at += LimitDigits;
    const std::optional<quint64> memory = numberAt(line, at, LimitDigits);
    at += LimitDigits;
    if (algorithm != quint64(Algorithm) || !operations || !memory ||
        *operations < crypto_pwhash_OPSLIMIT_MIN || *operations > MaxOperations ||
        *memory < crypto_pwhash_MEMLIMIT_MIN || *memory > MaxMemory)
        return std::nullopt;
    StoredHash stored{{*operations, *memory}, {}, {}};
    if (!readBytes(line, at, stored.salt))
        return std::nullopt;
    at += ByteDigits * SaltBytes;
    if (!readBytes(line, at, stored.hash))
        return std::nullopt;
    return stored;
}

} // namespace

PasswordCost PasswordCost::interactive()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordCost PasswordCost::minimum()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

std::optional<QString> encodePassword(const QString &plain, PasswordCost cost)
{
    if (plain.isEmpty())
        return QString();
    if (!ready())
        return std::nullopt;
    Salt salt;
    if (!randomSalt(salt)) {
        qCWarning(lcFiles) << "no random salt for the password:" << std::strerror(errno);
        return std::nullopt;
    }
    Hash hash;
    if (!hashOf(plain, salt, cost, hash)) {
        qCWarning(lcFiles) << "the password could not be hashed (out of memory?)";
        return std::nullopt;
    }
    QString line;
    line.reserve(LineLength);
    line += QStringLiteral("%1").arg(Algorithm, AlgorithmDigits, 10, QLatin1Char('0'));
    line += QStringLiteral("%1").arg(cost.operations, LimitDigits, 10, QLatin1Char('0'));
    line += QStringLiteral("%1").arg(cost.memoryBytes, LimitDigits, 10, QLatin1Char('0'));
    appendBytes(line, salt);
    appendBytes(line, hash);
    wipe(hash.data(), hash.size());
    return line;
}

StoredPassword storedPasswordKind(const QString &stored)
{
    if (stored.isEmpty())
        return StoredPassword::None;
    return parseLine(stored) ? StoredPassword::Readable : StoredPassword::Damaged;
}

bool passwordMatches(const QString &plain, const QString &stored)
{
    if (stored.isEmpty())
        return plain.isEmpty();
    const std::optional<StoredHash> parsed = parseLine(stored);
    if (!parsed) {
        qCWarning(lcFiles).noquote()
            << QStringLiteral("%1 holds no password this program wrote, so no password is "
                              "accepted; delete the file to remove the protection")
                   .arg(QLatin1String(PasswordFileName));
        return false;
    }
    if (plain.isEmpty() || !ready())
        return false;
    Hash typed;
    if (!hashOf(plain, parsed->salt, parsed->cost, typed)) {
        qCWarning(lcFiles) << "the typed password could not be hashed (out of memory?)";
        return false;
    }
    const bool same = sameHash(typed, parsed->hash);
    wipe(typed.data(), typed.size());
    return same;
}

QString readPassword(const QString &appPath, QString *problem)
{
    if (appPath.isEmpty())
        return {};
    const FileRead file =
        readFileWithin(appPath, QLatin1String(PasswordFileName), PasswordFileLimit);
    if (file.status == FileRead::Refused) {
        qCWarning(lcFiles).noquote() << "no password is asked for:" << file.problem;
        if (problem)
            *problem = file.problem;
        return {};
    }
    const QByteArray &bytes = file.bytes;
    // The first line, whichever line break ends it.
    qsizetype end = bytes.size();
    for (const char brk : {'\r', '\n'}) {
        const qsizetype at = bytes.indexOf(brk);
        if (at >= 0 && at < end)
            end = at;
    }
    const QString line = QString::fromLatin1(bytes.left(end)).trimmed();
    if (storedPasswordKind(line) == StoredPassword::Damaged)
        qCWarning(lcFiles).noquote()
            << QStringLiteral("%1 holds no password this program wrote: no password opens it, "
                              "and deleting the file removes the protection")
                   .arg(appPath + QLatin1String(PasswordFileName));
    return line;
}

bool writePassword(const QString &appPath, const QString &stored, QString *error)
{
    // Every error reads "<file>: <why>", as the atomic write's own do.
    if (appPath.isEmpty())
        return FileIo::failed(error, QStringLiteral("%1: there is no private folder to keep it in")
                                         .arg(QLatin1String(PasswordFileName)));
    const QString path = appPath + QLatin1String(PasswordFileName);
    QString why;
    if (!makePrivateFolder(appPath, &why))
        return FileIo::failed(error, QStringLiteral("%1: %2").arg(path, why));
    return writeFileAtomically(path, stored.toLatin1() + "\r\n", error);
}
