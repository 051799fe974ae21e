/*
 * Runs one table of names through five recognisers and compares all five answers for each name. A
 * row therefore also states what a name must not be taken for: Bin3.a1B2c3 is a task temporary and
 * must not count as pair 3. Near misses sit beside the accepted forms, differing in length, case,
 * a single character or an extra ending.
 */
#include "core/file_names.h"

#include <QTest>

// The names a start clears away or reads as task files. A name taken wrongly either deletes a
// file of the user's (a leftover that is not one) or loads a file under the wrong number.
class TestFileNames : public QObject
{
    Q_OBJECT
private slots:
    void recognised_data();
    void recognised();
};

void TestFileNames::recognised_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pair");           // taskPairNumber
    QTest::addColumn<bool>("taskTemporary"); // isTaskFileTemporary
    QTest::addColumn<bool>("stateTemporary");
    QTest::addColumn<QString>("swapBase"); // swapFolderBase; "-" for none
    QTest::addColumn<bool>("stamp");

    // The name is also the row's label; -1 and "-" stand for no match.
    const auto row = [](const char *name, int pair, bool task, bool state, const char *base,
                        bool stamp) {
        QTest::newRow(name) << QString::fromUtf8(name) << pair << task << state
                            << QString::fromUtf8(base) << stamp;
    };
    row("Bin0", 0, false, false, "-", false);
    row("Str12", 12, false, false, "-", false);
    // Nine digits is the longest number taken; the next row is refused for its length, although
    // 1000000000 would still fit a 32-bit int.
    row("Bin999999999", 999999999, false, false, "-", false);
    row("Bin1000000000", -1, false, false, "-", false); // ten digits
    // Converted to a number, 012 would be 12 and collide with Bin12.
    row("Bin012", -1, false, false, "-", false);        // not written by the program
    row("Bin", -1, false, false, "-", false);
    row("Bin-1", -1, false, false, "-", false);
    row("bin3", -1, false, false, "-", false);
    row("Bin3 ", -1, false, false, "-", false);
    // QChar::isDigit accepts this character, so a digit check built on it would let the name
    // through.
    row("Bin\u0663", -1, false, false, "-", false); // an Arabic-Indic digit
    row("Bin3.a1B2c3", -1, true, false, "-", false);
    row("Str0.zzzzzz", -1, true, false, "-", false);
    // Five and seven characters after the dot are refused; the accepted suffixes have six.
    row("Bin3.a1B2c", -1, false, false, "-", false);
    row("Bin3.a1B2c3d", -1, false, false, "-", false);
    row("Bin.a1B2c3", -1, false, false, "-", false);
    row("Bin3.a1B-c3", -1, false, false, "-", false);
    row("Config.cfg.a1B2c3", -1, false, true, "-", false);
    row("Params1.cfg.QWERTY", -1, false, true, "-", false);
    row("Snoozed.cfg.x1Y2z3", -1, false, true, "-", false);
    row(".chronelle-probe-000000", -1, false, true, "-", false);
    row("Config.cfg", -1, false, false, "-", false);
    row("Config.cfg.a1B2c3.bak", -1, false, false, "-", false);
    row("Tips.cfg.a1B2c3", -1, false, false, "-", false); // not a file the program writes
    // The base is what precedes .new- or .old-. It can itself be a stamp, as two rows below,
    // without the whole name counting as one.
    row("Tasks.new-a1B2c3", -1, false, false, "Tasks", false);
    row("Tasks.old-a1B2c3", -1, false, false, "Tasks", false);
    row("2026-12-16-104800.new-a1B2c3", -1, false, false, "2026-12-16-104800", false);
    row(".new-a1B2c3", -1, false, false, "-", false); // no base
    row("Tasks.tmp-a1B2c3", -1, false, false, "-", false);
    row("Tasks.new-a1B2c", -1, false, false, "-", false);
    row("2026-12-16-104800", -1, false, false, "-", true);
    // A further number after the time is accepted, but not a hyphen with nothing behind it.
    row("2026-12-16-104800-2", -1, false, false, "-", true);
    row("2026-12-16-104800-", -1, false, false, "-", false);
    row("2026-12-16-10480", -1, false, false, "-", false);
    row("2026-12-16_104800", -1, false, false, "-", false);
    row("2026-12-16-104800x", -1, false, false, "-", false);
}

void TestFileNames::recognised()
{
    QFETCH(QString, name);
    QFETCH(int, pair);
    QFETCH(bool, taskTemporary);
    QFETCH(bool, stateTemporary);
    QFETCH(QString, swapBase);
    QFETCH(bool, stamp);
    QCOMPARE(FileNames::taskPairNumber(name), pair);
    QCOMPARE(FileNames::isTaskFileTemporary(name), taskTemporary);
    QCOMPARE(FileNames::isStateFileTemporary(name), stateTemporary);
    // A QStringView does not own its text, so name has to outlive it. No match is compared as "-",
    // which keeps it apart from an empty base.
    const std::optional<QStringView> base = FileNames::swapFolderBase(name);
    QCOMPARE(base ? base->toString() : QStringLiteral("-"), swapBase);
    QCOMPARE(FileNames::isSetAsideStamp(name), stamp);
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_file_names.moc"
