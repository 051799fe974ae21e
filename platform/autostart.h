#pragma once

#include <QString>

// Starting the program with the desktop session.
class IAutostart
{
public:
    virtual ~IAutostart() = default;
    // Present: the entry starts `exePath`; absent: the entry is removed (a missing one is fine).
    virtual bool setEntry(bool present, const QString &exePath) = 0;
};

// An XDG autostart entry, <configHome>/autostart/chronelle.desktop.
class XdgAutostart : public IAutostart
{
public:
    // An empty configHome means $XDG_CONFIG_HOME, or ~/.config when that is unset.
    explicit XdgAutostart(QString configHome = {});
    bool setEntry(bool present, const QString &exePath) override;
    QString entryPath() const;

private:
    QString m_configHome;
};

// The Exec value for one program path, quoted and escaped as desktop entries require.
QString DesktopExecValue(const QString &exePath);
