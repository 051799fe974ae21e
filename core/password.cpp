#include "password.h"

#include "atomic_file.h"
#include "state_folder.h"

#include <sodium.h>

#include <array>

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

// The password's bytes, wiped when they go out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &plain) : m_bytes(plain.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return quint64(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

bool ready()
{
    // Safe to call from any thread, any number of times.
    if (sodium_init() < 0) {
        qCWarning(lcFiles) << "the password hash is unavailable: libsodium did not start";
        return false;
    }
    return true;
}

bool hashOf(const QString &plain, const Salt &salt, PasswordCost cost, Hash &hash)
{
    const SecretBytes bytes(plain);
    return crypto_pwhash(hash.data(), hash.size(), bytes.data(), bytes.size(), salt.data(),
                         cost.operations, size_t(cost.memoryBytes), Algorithm) == 0;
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
    randombytes_buf(salt.data(), salt.size());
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
    sodium_memzero(hash.data(), hash.size());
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
    const bool same = sodium_memcmp(typed.data(), parsed->hash.data(), typed.size()) == 0;
    sodium_memzero(typed.data(), typed.size());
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
    if (appPath.isEmpty())
        return FileIo::failed(error,
                              QStringLiteral("%1 was not saved: no private folder to keep it")
                                  .arg(QLatin1String(PasswordFileName)));
    const QString path = appPath + QLatin1String(PasswordFileName);
    QString why;
    if (!makePrivateFolder(appPath, &why))
        return FileIo::failed(error, QStringLiteral("%1 was not saved: %2").arg(path, why));
    return writeFileAtomically(path, stored.toLatin1() + "\r\n", error);
}
