#include "platform/logind_power.h"

#include <QTemporaryDir>
#include <QTest>

// A power-off that cannot be asked for is reported, never lost in silence. The system bus is
// pointed at a socket that does not exist, so the test never reaches the real machine's logind.
class TestLogindPower : public QObject
{
    Q_OBJECT

private slots:
    void unreachableBusIsReported();
};

void TestLogindPower::unreachableBusIsReported()
{
    QStringList reported;
    LogindPower power([&reported](const QString &error) { reported << error; });
    power.powerOff(QStringLiteral("Night"));
    QTRY_COMPARE(reported.size(), 1);
    QVERIFY(reported[0].startsWith(QStringLiteral("The computer could not be switched off: ")));
}

int main(int argc, char *argv[])
{
    static QTemporaryDir dir;
    qputenv("DBUS_SYSTEM_BUS_ADDRESS",
            QByteArray("unix:path=") + QFile::encodeName(dir.path()) + "/no-bus");
    QCoreApplication app(argc, argv);
    TestLogindPower test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_logind_power.moc"
