/*
 * Passes a shutdown on to the power interface, and opens a document by mapping its kind to a file
 * or web address for the shell.
 */
#include "system.h"

#include "core/power.h"
#include "core/product.h"
#include "core/shell.h"

void shutDownComputer(IPower &power, const QString &taskName)
{
    power.powerOff(taskName);
}

namespace {

// The target openDocument opens for `kind`, or an empty string when it opens nothing.
QString documentTarget(DocumentKind kind, const QString &path, const AppPaths &data)
{
    const QString home = QLatin1String(Product::HomePage);
    switch (kind) {
    case DocumentKind::Program: return path;
    // The names are appended as they are, so ShippedPath must end with a slash.
    case DocumentKind::Readme: return data.ShippedPath + QStringLiteral("Readme.txt");
    case DocumentKind::License: return data.ShippedPath + QStringLiteral("License.txt");
    case DocumentKind::Help: return data.ShippedPath + QStringLiteral("Help.html");
    case DocumentKind::HomePage: return home;
    case DocumentKind::Support: return home + QStringLiteral("/support.htm");
    case DocumentKind::Feedback: return home + QStringLiteral("/feedback.htm");
    default: return {};
    }
}

} // namespace

bool openDocument(IShell &shell, const AppPaths &data, DocumentKind kind, const QString &path,
                  QString *error)
{
    const QString target = documentTarget(kind, path, data);
    // Without a target the shell is not called and `error` stays untouched, yet the result is
    // true, as for Program with an empty `path`.
    return target.isEmpty() || shell.open(target, error);
}
