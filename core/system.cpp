#include "system.h"

#include "core/product.h"
#include "core/power.h"
#include "core/shell.h"

void shutDownComputer(IPower &power)
{
    power.powerOff();
}

namespace {

// The target openDocument opens for `kind`, or an empty string when it opens nothing.
QString documentTarget(quint8 kind, const QString &path, const AppPaths &data)
{
    const QString home = QLatin1String(Product::HomePage);
    switch (kind) {
    case 0:
        return path;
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

bool openDocument(IShell &shell, const AppPaths &data, quint8 kind, const QString &path,
                  QString *error)
{
    const QString target = documentTarget(kind, path, data);
    return target.isEmpty() || shell.open(target, error);
}
