// The password file: whatever bytes it holds, reading it gives one line without its line break,
// and checking a password against that line never accepts the empty password for a line that is
// not empty (a damaged file must not switch the protection off). The empty typed password is what
// is checked, so no input makes the fuzzer compute a slow hash.

#include "fuzz_check.h"

#include "core/password.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QuietLogging();
    // In memory where the machine has it: the file is written once for every input.
    const QString shm = QStringLiteral("/dev/shm");
    folder = QFileInfo(shm).isWritable()
                 ? std::make_unique<QTemporaryDir>(shm + QStringLiteral("/fuzz_password-XXXXXX"))
                 : std::make_unique<QTemporaryDir>();
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString appPath = folder->path() + QLatin1Char('/');
    QFile file(appPath + QLatin1String(PasswordFileName));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    file.close();

    const QString line = readPassword(appPath);
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')) && !line.contains(QLatin1Char('\r')));
    FUZZ_CHECK(passwordMatches(QString(), line) == line.isEmpty());
    return 0;
}
