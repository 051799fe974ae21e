/*
 * Checks two decisions taken from environment variables before a window can open: which Qt
 * platform to ask for, and whether there is a display at all. Both functions take a lookup
 * function in place of the process environment, so a row supplies its own variables and the real
 * session has no influence.
 */
#include "platform/session_platform.h"

#include <QMap>
#include <QTest>

namespace {

// An environment of "NAME=value" entries, read as getenv() reads the process's.
std::function<QByteArray(const char *)> environmentOf(const QStringList &entries)
{
    QMap<QByteArray, QByteArray> env;
    // The name ends at the first "=", and the value keeps later ones:
    // "QT_QPA_PLATFORM=vnc:size=800x600" gives "vnc:size=800x600". A repeated name keeps its last
    // value.
    for (const QString &entry : entries)
        env.insert(entry.section('=', 0, 0).toUtf8(), entry.section('=', 1).toUtf8());
    // The map is captured by copy, so the lookup stays valid after this function returns. A name
    // not listed gives a null QByteArray.
    return [env](const char *name) { return env.value(name); };
}

} // namespace

class TestSessionPlatform : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void display_data();
    void display();
};

void TestSessionPlatform::choice_data()
{
    // The environment as "NAME=value" entries, and the platform asked for.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QByteArray>("platform");

    QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"}
                                 << QByteArray();
    // xcb takes two things: a sign of Wayland, and a DISPLAY through which XWayland can be
    // reached.
    QTest::newRow("Wayland session with XWayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
        << QByteArray("xcb");
    QTest::newRow("Wayland display only")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"} << QByteArray("xcb");
    // The session type is matched without regard to case, and is enough without WAYLAND_DISPLAY.
    QTest::newRow("session type only")
        << QStringList{"XDG_SESSION_TYPE=Wayland", "DISPLAY=:0"} << QByteArray("xcb");
    QTest::newRow("Wayland without XWayland: Qt chooses")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0"} << QByteArray();
    // All the conditions for xcb hold here, yet a platform set by the user comes first.
    QTest::newRow("the user's choice is kept")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0",
                       "QT_QPA_PLATFORM=wayland"}
        << QByteArray();
    QTest::newRow("nothing set") << QStringList{} << QByteArray();
}

void TestSessionPlatform::choice()
{
    QFETCH(QStringList, environment);
    QFETCH(QByteArray, platform);
    QCOMPARE(preferredQtPlatform(environmentOf(environment)), platform);
}

void TestSessionPlatform::display_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<bool>("display");
    QTest::newRow("X11") << QStringList{"DISPLAY=:0"} << true;
    QTest::newRow("Wayland") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << true;
    QTest::newRow("ssh or cron: nothing set") << QStringList{} << false;
    // A variable that is set but empty counts as no display.
    QTest::newRow("an empty DISPLAY") << QStringList{"DISPLAY="} << false;
    QTest::newRow("xcb chosen, no display") << QStringList{"QT_QPA_PLATFORM=xcb"} << false;
    // The value may be a list of platforms; naming them does not replace a display.
    QTest::newRow("wayland first, no display")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << false;
    QTest::newRow("offscreen needs none") << QStringList{"QT_QPA_PLATFORM=offscreen"} << true;
    // The platform has to be recognised with its options still attached after the colon.
    QTest::newRow("VNC needs none") << QStringList{"QT_QPA_PLATFORM=vnc:size=800x600"} << true;
}

void TestSessionPlatform::display()
{
    QFETCH(QStringList, environment);
    QFETCH(bool, display);
    QCOMPARE(hasDisplay(environmentOf(environment)), display);
}

QTEST_GUILESS_MAIN(TestSessionPlatform)
#include "tst_session_platform.moc"
