/*
 * Checks how the tip file's bytes become the tips a user steps through. tipLines turns bytes into
 * lines, splitTip cuts a line into title and text, the index functions and tipHeading handle
 * moving between tips, and loadTips reads a file from disk. Most tests are tables: a _data method
 * fills rows and its partner runs once per row. The last two tests work on real files, first a
 * missing and an empty one, then the shipped one.
 */
#include "core/tips.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

class TestTips : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void split_data();
    void split();
    void stepping_data();
    void stepping();
    void missingFile();
    void shippedTips();
};

void TestTips::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");

    const QString a = QStringLiteral("A#one"), b = QStringLiteral("B#two");
    QTest::newRow("CR LF") << QByteArray("A#one\r\nB#two\r\n") << QStringList{a, b};
    QTest::newRow("LF") << QByteArray("A#one\nB#two") << QStringList{a, b};
    QTest::newRow("CR") << QByteArray("A#one\rB#two\r") << QStringList{a, b};
    // CR LF counts as one break, so only the lone LF after it makes an empty line; the closing CR
    // ends B#two and adds no further line.
    QTest::newRow("mixed breaks") << QByteArray("A#one\r\n\nB#two\r") << QStringList{a, {}, b};
    QTest::newRow("empty lines are tips") << QByteArray("\r\n\r\n") << QStringList{{}, {}};
    // The length 20 is passed because QByteArray would otherwise stop at the NUL itself, and the
    // bytes after it would never reach tipLines.
    QTest::newRow("NUL ends the text")
        << QByteArray("A#one\nB#t\0wo\nC#three", 20) << QStringList{a, QStringLiteral("B#t")};
    // Byte E9 followed by # is not valid UTF-8, so these bytes have to be read as Windows-1252.
    // The next row's bytes are valid UTF-8 and must be kept as such.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xe9#cr\xe8me")
                                  << QStringList{QStringLiteral("Café#crème")};
    QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9#\xe2\x82\xac")
                           << QStringList{QStringLiteral("Café#€")};
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TestTips::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QCOMPARE(tipLines(bytes), expected);
}

void TestTips::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("title and text")
        << QStringLiteral("Alarms#Set the minutes.") << QStringLiteral("Alarms")
        << QStringLiteral("Set the minutes.");
    // Only the first # separates; later ones belong to the text.
    QTest::newRow("two #") << QStringLiteral("Keys#Press # twice#now") << QStringLiteral("Keys")
                           << QStringLiteral("Press # twice#now");
    QTest::newRow("no #") << QStringLiteral("Just text") << QString()
                          << QStringLiteral("Just text");
    QTest::newRow("# first") << QStringLiteral("#Only text") << QString()
                             << QStringLiteral("Only text");
    QTest::newRow("# last") << QStringLiteral("Only title#") << QStringLiteral("Only title")
                            << QString();
    QTest::newRow("empty line") << QString() << QString() << QString();
}

void TestTips::split()
{
    QFETCH(QString, line);
    QFETCH(QString, title);
    QFETCH(QString, text);
    // The extra parentheses keep the macro from taking the comma inside the braces as an argument
    // separator.
    QCOMPARE(splitTip(line), (Tip{title, text}));
}

// Next and Previous go round, and bring a stored index from a longer file back into range.
void TestTips::stepping_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::addColumn<QString>("nextHeading");

    QTest::newRow("last to first") << 30 << 31 << 0 << 29 << QStringLiteral("1 of 31. T");
    QTest::newRow("first to last") << 0 << 31 << 1 << 30 << QStringLiteral("2 of 31. T");
    QTest::newRow("middle") << 12 << 31 << 13 << 11 << QStringLiteral("14 of 31. T");
    QTest::newRow("never shown") << -1 << 31 << 0 << 30 << QStringLiteral("1 of 31. T");
    // An index out of range restarts at the ends and is not wrapped by remainder: (40 + 1) % 31
    // would give 10, but next must be 0 and previous 30.
    QTest::newRow("past the end") << 40 << 31 << 0 << 30 << QStringLiteral("1 of 31. T");
    QTest::newRow("just past the end") << 31 << 31 << 0 << 30 << QStringLiteral("1 of 31. T");
    QTest::newRow("far below") << -7 << 31 << 0 << 30 << QStringLiteral("1 of 31. T");
    // Adding 1 to INT_MAX, or taking 1 from INT_MIN in the next row, overflows an int, so the
    // range has to be checked before stepping.
    QTest::newRow("largest stored") << INT_MAX << 31 << 0 << 30 << QStringLiteral("1 of 31. T");
    QTest::newRow("smallest stored") << INT_MIN << 31 << 0 << 30 << QStringLiteral("1 of 31. T");
    QTest::newRow("one tip") << 0 << 1 << 0 << 0 << QStringLiteral("1 of 1. T");
}

void TestTips::stepping()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, next);
    QFETCH(int, previous);
    QFETCH(QString, nextHeading);
    QCOMPARE(nextTipIndex(index, count), next);
    QCOMPARE(previousTipIndex(index, count), previous);
    // The heading counts from 1, so index 0 of 31 reads "1 of 31. T".
    QCOMPARE(tipHeading(next, count, QStringLiteral("T")), nextHeading);
}

void TestTips::missingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(TipsFileName));
    const QStringList error{QStringLiteral("Error#Please try again or reinstall this program.")};
    QCOMPARE(loadTips(path), error);
    // Opening for writing and closing at once leaves a file of zero bytes, which must give the
    // same error tip as no file.
    QFile empty(path);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QCOMPARE(loadTips(path), error);
}

// The shipped file: 33 tips, each with a title and a text.
void TestTips::shippedTips()
{
    const QStringList tips = loadTips(QStringLiteral(SHIPPED_TIPS));
    // The count also catches a failed load: the single error line has a title and a text, so it
    // would pass the loop below.
    QCOMPARE(tips.size(), 33);
    for (const QString &line : tips) {
        const Tip tip = splitTip(line);
        QVERIFY2(!tip.title.isEmpty() && !tip.text.isEmpty(), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestTips)
#include "tst_tips.moc"
