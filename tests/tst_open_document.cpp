/*
 * Checks which path or address each kind of document hands to the shell, how a failure comes back,
 * and that shutting down passes the task's name to the power interface. Recording fakes take the
 * desktop's place and keep what they were asked for, so the tests compare lists and nothing is
 * really opened or switched off. The kinds come from a table, while failure and shutdown have a
 * test each.
 */
#include "core/product.h"
#include "core/system.h"
#include "fakes/core_fakes.h"

#include <QTest>

class TestOpenDocument : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data();
    void kinds();
    void passesOnTheShellsFailure();
    void shutDownAsksPowerOff();
};

void TestOpenDocument::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("opened");

    const QString home = QLatin1String(Product::HomePage);
    QTest::newRow("0 the path itself")
        << 0 << "/home/me/notes.txt" << QStringList{"/home/me/notes.txt"};
    // With no path there is nothing to hand over: the shell must not be called, yet kinds() still
    // expects success.
    QTest::newRow("0 empty path") << 0 << "" << QStringList{};
    // The given path counts for kind 0 only, so "/ignored" must not turn up in the list.
    QTest::newRow("1 readme") << 1 << "/ignored" << QStringList{"/usr/share/chronelle/Readme.txt"};
    QTest::newRow("2 licence") << 2 << "" << QStringList{"/usr/share/chronelle/License.txt"};
    QTest::newRow("3 help") << 3 << "" << QStringList{"/usr/share/chronelle/Help.html"};
    QTest::newRow("4 home page") << 4 << "/ignored" << QStringList{home};
    QTest::newRow("5 support") << 5 << "" << QStringList{home + "/support.htm"};
    QTest::newRow("6 feedback") << 6 << "" << QStringList{home + "/feedback.htm"};
    QTest::newRow("7 unknown") << 7 << "/home/me/notes.txt" << QStringList{};
    QTest::newRow("255 unknown") << 255 << "" << QStringList{};
}

void TestOpenDocument::kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QStringList, opened);

    // Shipped documents come from the shipped folder, not from the per-user state folder.
    const AppPaths data{"/home/me/.local/share/chronelle/", "/usr/share/chronelle/",
                        "/usr/bin/chronelle"};
    RecordingShell shell;
    QString error;
    // The cast lets the table carry numbers outside the known kinds, such as 7 and 255.
    QVERIFY(openDocument(shell, data, DocumentKind(kind), path, &error));
    QCOMPARE(shell.opened, opened);
    QVERIFY(error.isEmpty());
}

void TestOpenDocument::passesOnTheShellsFailure()
{
    const AppPaths data{"/home/me/.local/share/chronelle/", "/usr/share/chronelle/",
                        "/usr/bin/chronelle"};
    RecordingShell shell;
    QString error;
    shell.failWith = QStringLiteral("Could not open /home/me/notes.txt: it does not exist.");
    QVERIFY(!openDocument(shell, data, DocumentKind::Program, "/home/me/notes.txt", &error));
    QCOMPARE(error, shell.failWith);
    // Callers that show no error need not ask for it.
    QVERIFY(!openDocument(shell, data, DocumentKind::Readme));
    // Opening nothing is no failure, even with a shell that would fail.
    QVERIFY(openDocument(shell, data, DocumentKind::Program, QString(), &error));
    QVERIFY(openDocument(shell, data, DocumentKind(7), "/home/me/notes.txt", &error));
    // Four calls, two entries: the fake also records the calls it fails, while the empty path and
    // kind 7 never got as far as the shell.
    QCOMPARE(shell.opened.size(), 2);
}

void TestOpenDocument::shutDownAsksPowerOff()
{
    RecordingPower power;
    shutDownComputer(power, "Night");
    QCOMPARE(power.taskNames, QStringList{"Night"});
}

QTEST_GUILESS_MAIN(TestOpenDocument)
#include "tst_open_document.moc"
