#pragma once

#include "core/shell.h"

#include <QObject>

#include <functional>
#include <memory>

class QUrl;

// Starts programs for the shell.
class IProcessLauncher
{
public:
    virtual ~IProcessLauncher() = default;
    // Starts `program` (an absolute path) detached, with no arguments, in `workingFolder`, never
    // through a shell. False when it could not be started.
    [[nodiscard]] virtual bool startDetached(const QString &program,
                                             const QString &workingFolder) = 0;
};

// Hands addresses and local files to the desktop's handler for their type.
class IUrlOpener
{
public:
    virtual ~IUrlOpener() = default;
    // False when no handler could be started. A handler that was started and later gives up
    // (nothing on the desktop opens this kind of file) calls `lateFailure`, from the event loop,
    // unless the opener is gone by then.
    [[nodiscard]] virtual bool openUrl(const QUrl &url, std::function<void()> lateFailure) = 0;
};

class ProcessLauncher : public IProcessLauncher
{
public:
    bool startDetached(const QString &program, const QString &workingFolder) override;
};

// Starts the desktop's `xdg-open` for the address (found on PATH, its output going nowhere, in
// a session of its own so that it outlives the program) and watches for its end without waiting
// for it: an exit with a failure status is reported as a late failure. It is never killed: it
// may stay running as the document viewer or the browser itself.
class DesktopUrlOpener : public IUrlOpener
{
public:
    bool openUrl(const QUrl &url, std::function<void()> lateFailure) override;

private:
    QObject m_watches; // one child per handler still running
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

    // Receives the failures that show only after open() answered: a handler that started and
    // then could not open the target. The text has the form of open()'s errors:
    // "Could not open <target>: no program could open it."
    void setLateFailureHandler(std::function<void(const QString &text)> handler);

private:
    std::function<void()> lateFailure(const QString &target) const;

    // Shared with the callbacks of handlers still running, which may end after this shell.
    std::shared_ptr<std::function<void(const QString &)>> m_lateFailure;
    ProcessLauncher m_realLauncher;
    DesktopUrlOpener m_realUrls;
    IProcessLauncher &m_launcher;
    IUrlOpener &m_urls;
};
