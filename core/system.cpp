#include "system.h"

#include "core/product.h"
#include "core/power.h"
#include "core/shell.h"

void ShutDownComputer(IPower &power)
{
    power.powerOff();
}

namespace {

// The target OpenDocument opens for `Kind`, or an empty string when it opens nothing.
QString documentTarget(quint8 Kind, const QString &Path, const TData &data)
{
    const QString home = QLatin1String(Product::HomePage);
    switch (Kind) {
    case 0:
        return Path;
    case 1:
        return data.ShippedPath + QStringLiteral("Readme.txt");
    case 2:
        return data.ShippedPath + QStringLiteral("License.txt");
    case 3:
        return data.ShippedPath + QStringLiteral("Help.html");
    case 4:
        return home;
    case 5:
        return home + QStringLiteral("/support.htm");
    case 6:
        return home + QStringLiteral("/feedback.htm");
    default:
        return {};
    }
}

} // namespace

bool OpenDocument(IShell &shell, const TData &data, quint8 Kind, const QString &Path,
                  QString *error)
{
    const QString target = documentTarget(Kind, Path, data);
    return target.isEmpty() || shell.open(target, error);
}
