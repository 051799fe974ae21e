#pragma once

#include "core/shell.h"

class QUrl;

// Starts programs for the shell.
class IProcessLauncher
{
public:
    virtual ~IProcessLauncher() = default;
    // Starts `program` (an absolute path) detached, with no arguments, in `workingFolder`, never
    // through a shell. False when it could not be started.
    virtual bool startDetached(const QString &program, const QString &workingFolder) = 0;
};

// Hands addresses and local files to the desktop's handler for their type.
class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    // False when no handler could be started.
    virtual bool openUrl(const QUrl &url) = 0;
};

class ProcessLauncher : public IProcessLauncher
{
public:
    bool startDetached(const QString &program, const QString &workingFolder) override;
};

class DesktopUrlOpener : public IUrlOpener
{
public:
    bool openUrl(const QUrl &url) override;
};

// Decides what a target is, the way a run task or a menu item means it:
// - an `http:`, `https:`, `mailto:` or `file:` address, or one starting with `www.`, goes to
//   the desktop's handler; nothing else is ever turned into a web address;
// - a name without a slash is a program name, looked up on PATH;
// - an existing file is run only when it is a program the kernel can start (the executable bit,
//   and an ELF binary or a `#!` script); every other file or folder goes to its handler;
// - anything else does not exist and opens nothing.
class DesktopShell : public IShell
{
public:
    // The real launcher and the desktop's handlers.
    DesktopShell();
    DesktopShell(IProcessLauncher &launcher, IUrlOpener &urls);

    bool open(const QString &target, QString *error) override;

private:
    ProcessLauncher m_realLauncher;
    DesktopUrlOpener m_realUrls;
    IProcessLauncher &m_launcher;
    IUrlOpener &m_urls;
};
