#include "core/zone_offsets.h"

#include <QTest>

// Wall-clock times made with a kept offset against the zone's own answer, moment by moment,
// across changes of offset in both directions and back in time.
class TestZoneOffsets : public QObject
{
    Q_OBJECT
private slots:
    void sameWallClockAsTheZone_data();
    void sameWallClockAsTheZone();
};

void TestZoneOffsets::sameWallClockAsTheZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("start");     // in UTC
    QTest::addColumn<QList<qint64>>("steps"); // milliseconds from one moment to the next

    constexpr qint64 Hour = 3600 * 1000;
    const QTime oneUtc(1, 0);
    // Berlin goes from +1 to +2 at 01:00 UTC on 29 March 2026 and back on 25 October.
    QTest::newRow("Berlin, spring forward")
        << QByteArray("Europe/Berlin")
        << QDateTime(QDate(2026, 3, 29), oneUtc, Qt::UTC).addMSecs(-2)
        << QList<qint64>{1, 1, 1, Hour};
    QTest::newRow("Berlin, fall back")
        << QByteArray("Europe/Berlin")
        << QDateTime(QDate(2026, 10, 25), oneUtc, Qt::UTC).addSecs(-1)
        << QList<qint64>{999, 1, Hour};
    QTest::newRow("Berlin, clock set back across a change")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 3, 29), QTime(2, 0), Qt::UTC)
        << QList<qint64>{-2 * Hour, 1000, 2 * Hour};
    QTest::newRow("Berlin, a year of months")
        << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC)
        << QList<qint64>(12, 30LL * 24 * Hour);
    // Lord Howe Island moves by half an hour, at 15:00 UTC on 4 April 2026.
    QTest::newRow("Lord Howe, half an hour")
        << QByteArray("Australia/Lord_Howe")
        << QDateTime(QDate(2026, 4, 4), QTime(15, 0), Qt::UTC).addMSecs(-1) << QList<qint64>{1, 1};
    QTest::newRow("UTC, no changes")
        << QByteArray("UTC") << QDateTime(QDate(2026, 6, 1), QTime(0, 0), Qt::UTC)
        << QList<qint64>{1, 365LL * 24 * Hour};
}

void TestZoneOffsets::sameWallClockAsTheZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, start);
    QFETCH(QList<qint64>, steps);
    const QTimeZone timeZone(zone);
    if (!timeZone.isValid())
        QSKIP("this system has no data for the zone");
    ZoneOffsets offsets(timeZone);
    qint64 at = start.toMSecsSinceEpoch();
    for (int i = 0; i <= steps.size(); ++i) {
        const QDateTime expected = QDateTime::fromMSecsSinceEpoch(at, timeZone);
        const QDateTime shown = offsets.at(at);
        const QString where =
            QStringLiteral("step %1, %2").arg(i).arg(expected.toString(Qt::ISODateWithMs));
        QVERIFY2(
            shown.date() == expected.date() && shown.time() == expected.time(),
            qPrintable(where + QStringLiteral(" shown as ") + shown.toString(Qt::ISODateWithMs)));
        QVERIFY2(shown.toMSecsSinceEpoch() == at, qPrintable(where));
        if (i < steps.size())
            at += steps[i];
    }
}

QTEST_GUILESS_MAIN(TestZoneOffsets)
#include "tst_zone_offsets.moc"
