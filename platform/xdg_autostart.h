#pragma once

#include "core/autostart.h"

#include <QString>

#include <optional>

// An XDG autostart entry, <configHome>/autostart/chronelle.desktop.
class XdgAutostart : public IAutostart
{
public:
    // An empty configHome means $XDG_CONFIG_HOME, or ~/.config when that is unset.
    explicit XdgAutostart(QString configHome = {});
    bool setEntry(bool present, const QString &exePath, QString *error = nullptr) override;
    QString entryPath() const;

private:
    QString m_configHome;
};

// The Exec value for one absolute program path, quoted and escaped as desktop entries require;
// nothing, with the reason in `error`, for a path the format cannot hold.
std::optional<QString> desktopExecValue(const QString &exePath, QString *error = nullptr);
