/*
 * Checks what DesktopShell::open does with a target: start it as a program, hand it to the
 * desktop's handler, or report why neither worked. The table-driven test gives the shell two
 * recording fakes that write into one shared ShellLog and compares the whole sequence of requests.
 * The other tests run real processes, with scripts in temporary folders or a fake xdg-open found
 * through PATH. PATH is shared state: initTestCase narrows it to the fixture's bin folder, and
 * tests that change it put it back before the next one runs.
 */
#include "platform/desktop_shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What the shell asked for, in order: "start <program> in <folder>", "open <address>" (a local
// file as "file:<path>", so a path passed off as an address shows).
struct ShellLog {
    // Both fakes append here, so the order of requests across launcher and handler is kept;
    // opens() adds the failure text as the last entry.
    QStringList entries;
    // Returned by both fakes, so one flag makes the launcher and the handler fail together.
    bool succeed = true;
};

// Records the request and starts nothing. It keeps a reference, so the log must outlive it.
class FakeLauncher : public IProcessLauncher
{
public:
    explicit FakeLauncher(ShellLog &log) : m_log(log) {}
    bool startDetached(const QString &program, const QString &workingFolder) override
    {
        // The two-argument arg() fills both markers in one pass, so a percent sequence inside the
        // program's name is not taken for a marker.
        m_log.entries << QStringLiteral("start %1 in %2").arg(program, workingFolder);
        return m_log.succeed;
    }

private:
    ShellLog &m_log;
};

class FakeUrlOpener : public IUrlOpener
{
public:
    explicit FakeUrlOpener(ShellLog &log) : m_log(log) {}
    // The callback is ignored, so failures that show up later are out of this fake's reach; the
    // tests with FakeXdgOpen cover them.
    bool openUrl(const QUrl &url, std::function<void()>) override
    {
        m_log.entries << QStringLiteral("open ") +
                             (url.isLocalFile() ? QStringLiteral("file:") + url.toLocalFile()
                                                : url.toString());
        return m_log.succeed;
    }

private:
    ShellLog &m_log;
};

// The expected log entry for a program started in its own folder. The first marker occurs twice
// and both are filled: folder "{dir}/bin" and name "greet" give "start {dir}/bin/greet in
// {dir}/bin".
QString start(const QString &folder, const QString &name)
{
    return QStringLiteral("start %1/%2 in %1").arg(folder, name);
}

QString open(const QString &address)
{
    return QStringLiteral("open ") + address;
}

// The expected last entry when open() fails; the "failed: " prefix is the one opens() puts before
// the shell's error text.
QString failed(const QString &target, const QString &why)
{
    // One arg() call for both values matters for the target "50%2off%1": with two chained calls
    // the second would put the reason into the target's own "%1".
    return QStringLiteral("failed: Could not open %1: %2").arg(target, why);
}

QString missing(const QString &target)
{
    return failed(target, QStringLiteral("it does not exist."));
}

// Characters a shell or a handler's option parser would read as more than one name.
const QString Odd = QStringLiteral("it's \"odd\"; $(touch pwned) & `id` .");

// Returns false if the file can't be opened, takes fewer bytes than given, or can't get its
// permissions.
bool writeFile(const QString &path, const QByteArray &content, bool executable)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    // setPermissions() replaces the whole set, so the mode is the same whatever the umask: read
    // and write for the owner, plus execute on request.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    return file.setPermissions(permissions);
}

// A stand-in for the desktop's xdg-open, first on PATH while it lives: it writes its process id
// and its arguments to `called` in its folder, then does what `behaviour` (shell lines) says.
class FakeXdgOpen
{
public:
    explicit FakeXdgOpen(const QByteArray &behaviour) : m_savedPath(qgetenv("PATH"))
    {
        // This path ends up between single quotes in the script, so the temporary folder's path
        // must not contain one.
        const QByteArray called = QFile::encodeName(m_bin.filePath("called"));
        // The script writes to a temporary name and then renames it, so called() sees either no
        // file or a complete one. It uses /bin/mv by full path because PATH holds nothing but this
        // folder while the script runs.
        m_ok = m_bin.isValid() && writeFile(m_bin.filePath("xdg-open"),
                                            "#!/bin/sh\nprintf '%s\\n' \"$$\" \"$#\" \"$@\" >'" +
                                                called + ".tmp' && /bin/mv '" + called + ".tmp' '" +
                                                called + "'\n" + behaviour + "\n",
                                            true);
        // PATH is replaced, not extended, so commands in `behaviour` that are not built into the
        // shell need full paths, such as /bin/sleep.
        qputenv("PATH", QFile::encodeName(m_bin.path()));
    }
    ~FakeXdgOpen() { qputenv("PATH", m_savedPath); }
    bool isValid() const { return m_ok; }
    // Once it has run: its process id, then its argument count and arguments.
    QStringList called() const
    {
        // No file yet means an empty list, which lets a test poll until the script has run.
        QFile file(m_bin.filePath("called"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_savedPath;
    bool m_ok = false;
};

// Whether a process is gone for good: ended and reaped (a zombie still answers kill()).
bool reaped(pid_t pid)
{
    // Signal 0 sends nothing and just asks whether the process exists. errno is read after a
    // failed call alone, and a refusal for lack of permission does not count as gone.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

class TestDesktopShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void opens_data();
    void opens();
    void startsARealProgramByBareName();
    void reportsARealProgramThatCannotStart();
    void reportsAHandlerThatFailsLater_data();
    void reportsAHandlerThatFailsLater();
    void leavesARunningHandlerRunning();
    void reportsAMissingHandlerAtOnce();

private:
    // Works on its own copy and replaces every placeholder, so an entry such as "start {dir}/tool
    // in {dir}" is filled in at both places.
    QString expand(QString text) const { return text.replace("{dir}", m_dir.path()); }

    QTemporaryDir m_dir;
    QByteArray m_savedPath;
};

// Builds the files the rows of opens_data() name. What differs between them is the execute bit,
// the first bytes and the name, so changing one here can turn a row into a different case.
void TestDesktopShell::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString d = m_dir.path();
    const QByteArray script = "#!/bin/sh\nexit 0\n";
    // Also creates bin, which the files written below need. Folders normally carry execute
    // permission too, so that bit alone can't mark a name on PATH as a program.
    QVERIFY(QDir(d).mkpath("bin/folder-on-path"));
    QVERIFY(QDir(d).mkpath("folder"));
    QVERIFY(writeFile(d + "/bin/greet", script, true));
    QVERIFY(writeFile(d + "/bin/-v", script, true));
    QVERIFY(writeFile(d + "/bin/notes", "a document on PATH", true));
    // The copy keeps the source's permissions, and so its execute bit.
    QVERIFY(QFile::copy("/bin/true", d + "/tool"));
    QVERIFY(writeFile(d + "/script.sh", script, true));
    QVERIFY(writeFile(d + "/unmarked.sh", script, false));
    QVERIFY(writeFile(d + "/stick.doc", "a document from a FAT stick", true));
    // Three bytes of the four-byte mark. The octal escape stops after three digits, whereas a
    // hexadecimal one would take the E as another digit.
    QVERIFY(writeFile(d + "/elfish.doc", "\177EL", true)); // too short for the ELF mark
    QVERIFY(writeFile(d + "/plain.txt", "a document", false));
    // `Odd` ends in a dot, so the suffix added here becomes the file's extension.
    QVERIFY(writeFile(d + "/" + Odd + "sh", script, true));
    QVERIFY(writeFile(d + "/" + Odd + "txt", "a document", false));
    QVERIFY(writeFile(d + "/-rf", "a document", false));

    // Bare program names are looked up on this PATH alone.
    m_savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(d + "/bin"));
}

void TestDesktopShell::cleanupTestCase()
{
    qputenv("PATH", m_savedPath);
}

void TestDesktopShell::opens_data()
{
    QTest::addColumn<QString>("target"); // "{dir}" stands for the fixture folder
    QTest::addColumn<bool>("failing");   // the launcher and the handler both fail
    QTest::addColumn<QStringList>("log");

    const QString dir = QStringLiteral("{dir}");
    const QString bin = QStringLiteral("{dir}/bin");
    // Addresses go to the handler; nothing else ever becomes one.
    QTest::newRow("http") << "http://example.com/a" << false
                          << QStringList{open("http://example.com/a")};
    QTest::newRow("https") << "https://example.com/?q=1" << false
                           << QStringList{open("https://example.com/?q=1")};
    // The expected address is in lower case because QUrl normalises the scheme and the host.
    QTest::newRow("scheme in capitals")
        << "HTTPS://Example.com/" << false << QStringList{open("https://example.com/")};
    QTest::newRow("mailto") << "mailto:me@example.com" << false
                            << QStringList{open("mailto:me@example.com")};
    // The fixture path starts with a slash, so the expanded target has three slashes after
    // "file:".
    QTest::newRow("file url") << "file://{dir}/plain.txt" << false
                              << QStringList{open("file:{dir}/plain.txt")};
    QTest::newRow("file url, missing")
        << "file://{dir}/gone.txt" << false << QStringList{missing("file://{dir}/gone.txt")};
    QTest::newRow("www prefix") << "www.example.com" << false
                                << QStringList{open("http://www.example.com")};
    QTest::newRow("other scheme") << "ftp://example.com/f" << false
                                  << QStringList{missing("ftp://example.com/f")};
    QTest::newRow("bare word") << "intranet" << false << QStringList{missing("intranet")};
    QTest::newRow("host name") << "example.com" << false << QStringList{missing("example.com")};
    QTest::newRow("percent signs") << "50%2off%1" << false << QStringList{missing("50%2off%1")};
    QTest::newRow("windows program") << "calc.exe" << false << QStringList{missing("calc.exe")};
    QTest::newRow("windows path") << "C:\\Docs\\plan.doc" << false
                                  << QStringList{missing("C:\\Docs\\plan.doc")};
    QTest::newRow("missing relative")
        << "notes/today.txt" << false << QStringList{missing("notes/today.txt")};
    QTest::newRow("missing absolute")
        << "{dir}/gone.txt" << false << QStringList{missing("{dir}/gone.txt")};

    // Programs, in their own folder: a bare name on PATH, or a file the kernel can run.
    QTest::newRow("bare program name") << "greet" << false << QStringList{start(bin, "greet")};
    QTest::newRow("bare name, leading dash") << "-v" << false << QStringList{start(bin, "-v")};
    QTest::newRow("bare name of a folder")
        << "folder-on-path" << false << QStringList{missing("folder-on-path")};
    // Found on PATH, but its content is no program, so the handler gets the full path of the file.
    QTest::newRow("bare name of a document")
        << "notes" << false << QStringList{open("file:{dir}/bin/notes")};
    QTest::newRow("elf binary") << "{dir}/tool" << false << QStringList{start(dir, "tool")};
    QTest::newRow("script") << "{dir}/script.sh" << false << QStringList{start(dir, "script.sh")};
    QTest::newRow("odd program name")
        << "{dir}/" + Odd + "sh" << false << QStringList{start(dir, Odd + "sh")};
    // The log has no "open" entry: a program that fails to start is not passed to the handler
    // instead.
    QTest::newRow("launcher fails")
        << "{dir}/script.sh" << true
        << QStringList{start(dir, "script.sh"),
                       failed("{dir}/script.sh", "it could not be started.")};

    // Every other file or folder goes to its handler.
    QTest::newRow("script without x bit")
        << "{dir}/unmarked.sh" << false << QStringList{open("file:{dir}/unmarked.sh")};
    QTest::newRow("document with x bit")
        << "{dir}/stick.doc" << false << QStringList{open("file:{dir}/stick.doc")};
    QTest::newRow("short file with x bit")
        << "{dir}/elfish.doc" << false << QStringList{open("file:{dir}/elfish.doc")};
    QTest::newRow("document") << "{dir}/plain.txt" << false
                              << QStringList{open("file:{dir}/plain.txt")};
    QTest::newRow("folder") << "{dir}/folder" << false << QStringList{open("file:{dir}/folder")};
    QTest::newRow("odd document name")
        << "{dir}/" + Odd + "txt" << false << QStringList{open("file:{dir}/" + Odd + "txt")};
    QTest::newRow("document, leading dash")
        << "{dir}/-rf" << false << QStringList{open("file:{dir}/-rf")};
    QTest::newRow("handler fails")
        << "{dir}/plain.txt" << true
        << QStringList{open("file:{dir}/plain.txt"),
                       failed("{dir}/plain.txt", "no program could open it.")};
    QTest::newRow("address handler fails")
        << "https://example.com/" << true
        << QStringList{open("https://example.com/"),
                       failed("https://example.com/", "no program could open it.")};

    // With both fakes set to fail, the empty log shows that neither was asked and that open()
    // still returned true without an error.
    QTest::newRow("empty") << "" << true << QStringList{};
}

void TestDesktopShell::opens()
{
    QFETCH(QString, target);
    QFETCH(bool, failing);
    QFETCH(QStringList, log);

    ShellLog actual;
    actual.succeed = !failing;
    FakeLauncher launcher(actual);
    FakeUrlOpener urls(actual);
    DesktopShell shell(launcher, urls);
    QString error;
    const bool ok = shell.open(expand(target), &error);
    // The result and the error text must agree: the text is empty exactly when open() returns
    // true.
    QCOMPARE(ok, error.isEmpty());
    if (!ok)
        actual.entries << QStringLiteral("failed: ") + error;

    for (QString &entry : log)
        entry = expand(entry);
    QCOMPARE(actual.entries, log);
}

void TestDesktopShell::startsARealProgramByBareName()
{
    // A program on PATH whose name a shell would split, expand and run as several commands. It
    // writes how it was called into its working folder.
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString name = QStringLiteral("-say hi; $(touch pwned) `touch pwned` 'q\" &");
    // Leaves three lines in the working folder: the argument count, the path it was run by and the
    // folder itself. The rename keeps a half-written file from being read.
    QVERIFY(writeFile(
        bin.filePath(name),
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$0\" \"$PWD\" >ran.tmp && /bin/mv ran.tmp ran\n",
        true));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()));
    ProcessLauncher launcher;
    ShellLog log;
    FakeUrlOpener urls(log);
    DesktopShell shell(launcher, urls);
    QString error;
    const bool ok = shell.open(name, &error);
    // Restored before the first check that can fail, because a failing QVERIFY2 returns from the
    // function at once.
    qputenv("PATH", path);
    QVERIFY2(ok, qPrintable(error));

    // open() does not wait for the program to finish, so its output is polled for.
    QTRY_VERIFY(QFile::exists(bin.filePath("ran")));
    QFile ran(bin.filePath("ran"));
    QVERIFY(ran.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(ran.readAll()).split('\n');
    QCOMPARE(lines.value(0), "0"); // no arguments
    QCOMPARE(lines.value(1), bin.filePath(name));
    // Compared in canonical form, since the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QFileInfo(lines.value(2)).canonicalFilePath(),
             QFileInfo(bin.path()).canonicalFilePath());
    QVERIFY(!QFile::exists(bin.filePath("pwned")));
    // The relative name looks in the test's own working folder, where a command run by a shell
    // could also have left its file.
    QVERIFY(!QFile::exists("pwned"));
    QVERIFY(log.entries.isEmpty());
}

void TestDesktopShell::reportsARealProgramThatCannotStart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = dir.filePath("broken.sh");
    // Marked as a script and executable, so the shell tries to start it; the kernel then refuses
    // because the interpreter doesn't exist.
    QVERIFY(writeFile(script, "#!/nonexistent/interpreter\n", true));
    ProcessLauncher launcher;
    ShellLog log;
    FakeUrlOpener urls(log);
    DesktopShell shell(launcher, urls);
    QString error;
    QVERIFY(!shell.open(script, &error));
    QCOMPARE(error, "Could not open " + script + ": it could not be started.");
}

void TestDesktopShell::reportsAHandlerThatFailsLater_data()
{
    QTest::addColumn<QByteArray>("behaviour"); // of the fake xdg-open, after it has noted its call
    QTest::addColumn<QString>("target");       // "{dir}" stands for the fixture folder
    QTest::addColumn<QString>("argument");     // what xdg-open is given
    QTest::addColumn<QStringList>("reports");

    const QString noProgram = QStringLiteral("Could not open %1: no program could open it.");
    // The report names the target as the user gave it, while xdg-open receives it as a URL.
    QTest::newRow("fails at once")
        << QByteArray("exit 3") << "{dir}/plain.txt"
        << "file://{dir}/plain.txt" << QStringList{noProgram.arg("{dir}/plain.txt")};
    QTest::newRow("fails after a while")
        << QByteArray("/bin/sleep 0.2; exit 4") << "www.example.com"
        << "http://www.example.com" << QStringList{noProgram.arg("www.example.com")};
    QTest::newRow("opens after a while")
        << QByteArray("/bin/sleep 0.2; exit 0") << "https://example.com/a b"
        << "https://example.com/a%20b" << QStringList{};
    // The script kills itself. Ending by a signal is not reported, unlike a non-zero exit code.
    QTest::newRow("closed by a signal") << QByteArray("kill -KILL $$") << "{dir}/-rf"
                                        << "file://{dir}/-rf" << QStringList{};
}

void TestDesktopShell::reportsAHandlerThatFailsLater()
{
    QFETCH(QByteArray, behaviour);
    QFETCH(QString, target);
    QFETCH(QString, argument);
    QFETCH(QStringList, reports);

    FakeXdgOpen xdgOpen(behaviour);
    QVERIFY(xdgOpen.isValid());
    DesktopShell shell;
    QStringList reported;
    shell.setLateFailureHandler([&reported](const QString &text) { reported << text; });
    QString error;
    // open() succeeds even in the rows whose handler fails, since that failure arrives later
    // through the callback.
    QVERIFY2(shell.open(expand(target), &error), qPrintable(error));

    // Three entries: process id, argument count and the single argument. Waiting for them also
    // makes the indexing below valid.
    QTRY_COMPARE(xdgOpen.called().size(), 3);
    const QStringList called = xdgOpen.called();
    QCOMPARE(called.at(1), "1");
    QCOMPARE(called.at(2), expand(argument));
    const pid_t pid = called.at(0).toInt();
    // Its end is handled as it is reaped, so once it is gone any report has been made.
    QTRY_VERIFY(reaped(pid));
    for (QString &report : reports)
        report = expand(report);
    QCOMPARE(reported, reports);
    // Gives a second, queued report the chance to arrive before the list is compared again.
    QCoreApplication::processEvents();
    QCOMPARE(reported, reports); // once
}

void TestDesktopShell::leavesARunningHandlerRunning()
{
    // xdg-open that has become the document viewer, still open when the program ends.
    FakeXdgOpen xdgOpen("exec /bin/sleep 600");
    QVERIFY(xdgOpen.isValid());
    QStringList reported;
    pid_t pid = 0;
    {
        // The inner block destroys the shell while the viewer still runs, standing in for the
        // program's end.
        DesktopShell shell;
        shell.setLateFailureHandler([&reported](const QString &text) { reported << text; });
        QString error;
        QVERIFY2(shell.open(m_dir.filePath("plain.txt"), &error), qPrintable(error));
        QTRY_COMPARE(xdgOpen.called().size(), 3);
        // exec keeps the process id, so the one the script noted is also that of the sleep that
        // replaced it.
        pid = xdgOpen.called().at(0).toInt();
        QCoreApplication::processEvents();
    }
    // kill() alone would also succeed for a zombie; waitpid() returning 0 adds that the child has
    // not ended.
    const bool running = ::kill(pid, 0) == 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
    // In a session of its own: a Ctrl+C or hang-up meant for the program does not reach it.
    const bool ownSession = ::getsid(pid) == pid;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The results are checked after the process has been killed and reaped, so a failing check
    // does not leave the sleep behind.
    QVERIFY(running);
    QVERIFY(ownSession);
    QVERIFY(reported.isEmpty());
}

void TestDesktopShell::reportsAMissingHandlerAtOnce()
{
    // With an empty folder as the whole of PATH there is no xdg-open to find, so the failure must
    // come from open() itself and not through the late handler.
    QTemporaryDir emptyBin;
    QVERIFY(emptyBin.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    DesktopShell shell;
    QStringList reported;
    shell.setLateFailureHandler([&reported](const QString &text) { reported << text; });
    QString error;
    const bool ok = shell.open(QStringLiteral("https://example.com/"), &error);
    qputenv("PATH", path);
    QVERIFY(!ok);
    QCOMPARE(error, "Could not open https://example.com/: no program could open it.");
    QVERIFY(reported.isEmpty());
}

// Runs the tests with a QCoreApplication, which needs no display but still provides the event loop
// that the polling checks rely on.
QTEST_GUILESS_MAIN(TestDesktopShell)
#include "tst_desktop_shell.moc"
