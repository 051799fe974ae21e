/*
 * Checks the program's own notice balloons at three levels: a single BalloonWindow, the
 * NoticeBalloons that places and tracks them, and DesktopNotices, which chooses between the
 * desktop's service and a balloon. Most tests show a balloon, wait until it is exposed and then
 * compare its labels, position or lifetime. A fake notification bus plays the desktop service, so
 * its absence and its errors can be set for each row. The theme engine is attached once before the
 * tests, and cleanup() removes leftover top-level widgets after each of them.
 */
#include "fakes/fake_notification_bus.h"
#include "fixtures/picture_compare.h"
#include "platform/desktop_notifications.h"
#include "ui/balloon_window.h"
#include "ui/desktop_notices.h"
#include "ui/notice_balloons.h"
#include "ui/theme_engine.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QLabel *titleOf(BalloonWindow *balloon)
{
    return balloon->findChild<QLabel *>(QStringLiteral("noticeTitle"));
}

QLabel *textOf(BalloonWindow *balloon)
{
    return balloon->findChild<QLabel *>(QStringLiteral("noticeText"));
}

QToolButton *closeButtonOf(BalloonWindow *balloon)
{
    return balloon->findChild<QToolButton *>(QStringLiteral("closeNotice"));
}

// Whether the icon shown is the style's picture `icon`.
bool showsIcon(BalloonWindow *balloon, QStyle::StandardPixmap icon)
{
    const auto *label = balloon->findChild<QLabel *>(QStringLiteral("noticeIcon"));
    // A missing label or an empty picture counts as a mismatch, so callers get a plain failure and
    // no crash.
    if (!label || label->pixmap().isNull())
        return false;
    const QPixmap shown = label->pixmap();
    // The style's icon is drawn at the size of the picture shown, since images of different sizes
    // could not be compared.
    return picturesMatch(
        shown.toImage(),
        balloon->style()->standardIcon(icon, nullptr, balloon).pixmap(shown.size()).toImage());
}

// Spaces go as well as line breaks, because wrapping may put a break in place of a space. The text
// is taken by value, so the caller's string stays as it is.
QString withoutBreaks(QString text)
{
    return text.remove(u'\n').remove(u' ').remove(u'\r');
}

// The run of 150 letters has no space, so wrapping must break inside the word.
const QString LongPath =
    QStringLiteral("/home/someone/Documents/") + QString(150, u'x') + QStringLiteral("/report.txt");

} // namespace

class TestNoticeBalloons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void identifiesItself();
    void brokenIntoLines_data();
    void brokenIntoLines();
    void showsAllTheTextAsItIs_data();
    void showsAllTheTextAsItIs();
    void keepsTheUsersFocus();
    void closes_data();
    void closes();
    void stacksNewestOnTop();
    void placedBesideTheTrayIcon();
    void fallsBackToTheBalloon_data();
    void fallsBackToTheBalloon();

private:
    // A member, so that the engine lives as long as the tests that use it.
    ThemeEngine m_engine;
};

void TestNoticeBalloons::initTestCase()
{
    m_engine.attach(qApp);
}

// A failed check returns from its test at once and can leave balloons behind; removing them here
// keeps them out of the next row.
void TestNoticeBalloons::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
}

void TestNoticeBalloons::identifiesItself()
{
    // The end-to-end checks find the window by its title; screen readers read the notice's
    // title and the close button by their names.
    auto *balloon = new BalloonWindow("Not saved", "Config.cfg", NoticeKind::Error, 15000);
    QCOMPARE(balloon->windowTitle(), "Chronelle Notice");
    QCOMPARE(balloon->objectName(), "noticeBalloon");
    // The accessible name is the notice's own title, while the window title is the same fixed text
    // for every notice.
    QCOMPARE(balloon->accessibleName(), "Not saved");
    QToolButton *close = closeButtonOf(balloon);
    QVERIFY(close);
    QCOMPARE(close->accessibleName(), "Close notice");
    QVERIFY(balloon->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(showsIcon(balloon, QStyle::SP_MessageBoxCritical));
    delete balloon;
    balloon = new BalloonWindow("Reminder", "", NoticeKind::Info, 15000);
    QVERIFY(showsIcon(balloon, QStyle::SP_MessageBoxInformation));
    delete balloon;
}

void TestNoticeBalloons::brokenIntoLines_data()
{
    QTest::addColumn<QString>("text");
    // The exact number of lines, or -1 where it depends on the font and only more than one is
    // required.
    QTest::addColumn<int>("lines");

    QTest::newRow("short") << "Could not open notes.txt." << 1;
    QTest::newRow("sentence, at spaces")
        << QString("Could not open the file: it does not exist. ").repeated(4).trimmed() << 4;
    QTest::newRow("long path, inside it") << LongPath << -1;
    // The empty line between two breaks counts, which makes four.
    QTest::newRow("own lines kept") << "first\nsecond\n\nfourth" << 4;
    // A carriage return with a line feed is one break and a lone carriage return is another,
    // giving three lines.
    QTest::newRow("carriage returns") << "first\r\nsecond\rthird" << 3;
    // Splitting an empty string gives one empty part, hence one line.
    QTest::newRow("empty") << "" << 1;
}

void TestNoticeBalloons::brokenIntoLines()
{
    QFETCH(QString, text);
    QFETCH(int, lines);

    const QFont font = QApplication::font();
    const int width = 320;
    const QString broken = BalloonWindow::brokenIntoLines(text, font, width);
    const QStringList shown = broken.split(u'\n');
    if (lines > 0)
        QCOMPARE(shown.size(), lines);
    else
        QVERIFY(shown.size() > 1);
    // Measured with the same font that was used for breaking; with another one the widths would
    // prove nothing.
    const QFontMetrics metrics(font);
    for (const QString &line : shown)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    // Nothing lost: only line breaks in place of spaces, or inside an overlong word.
    QCOMPARE(withoutBreaks(broken), withoutBreaks(text));
    // Where breaks belong at spaces, turning them back into spaces must restore the text. A word
    // broken as "fi" and "le" would come back as "fi le" and fail. The long path is left out
    // because it must be broken inside, and the carriage return row because its characters are
    // replaced.
    if (!text.contains(u'\r') && lines > 0)
        QCOMPARE(QString(broken).replace(u'\n', u' ').simplified(), QString(text).simplified());
}

void TestNoticeBalloons::showsAllTheTextAsItIs_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("markup") << "<b>Not</b> saved &amp; gone"
                            << "<a href=\"x\">Config.cfg</a> <i>&lt;</i> <br>second";
    QTest::newRow("long path") << "Chronelle"
                               << "Could not open " + LongPath + ": it does not exist.";
    QTest::newRow("long title") << QString("A rather long title for a notice ").repeated(3)
                                << "short";
    QTest::newRow("many lines") << "Reminder" << QString("A missed reminder\n").repeated(8);
}

void TestNoticeBalloons::showsAllTheTextAsItIs()
{
    QFETCH(QString, title);
    QFETCH(QString, text);

    NoticeBalloons balloons;
    BalloonWindow *balloon = balloons.show(title, text, NoticeKind::Info, 15000);
    QVERIFY(QTest::qWaitForWindowExposed(balloon));
    // The title and the text go through the same checks, each paired with the string it was given.
    for (const auto &[label, expected] :
         {std::pair{titleOf(balloon), title}, std::pair{textOf(balloon), text}}) {
        QVERIFY(label);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Compared without breaks and spaces, as the label holds the wrapped text.
        QCOMPARE(withoutBreaks(label->text()), withoutBreaks(expected));
        // Not clipped: the label has all the room its text needs, and the text's width stays
        // within the balloon's measure.
        QVERIFY(label->width() >= label->sizeHint().width());
        QVERIFY(label->height() >= label->sizeHint().height());
        // The 4 pixels allow the label slightly more than the measured width of the text.
        QVERIFY2(label->width() <= BalloonWindow::MaxTextWidth + 4,
                 qPrintable(QString::number(label->width())));
        QVERIFY(balloon->rect().contains(QRect(label->mapTo(balloon, QPoint()), label->size())));
    }
    const QRect available = balloon->screen()->availableGeometry();
    QVERIFY(available.contains(balloon->frameGeometry()));
}

void TestNoticeBalloons::keepsTheUsersFocus()
{
    QWidget window;
    window.setWindowTitle("the user's window");
    window.show();
    window.activateWindow();
    // The window must really be active first, or the later comparisons would say nothing about the
    // balloon.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    NoticeBalloons balloons;
    BalloonWindow *balloon = balloons.show("Reminder", "Tea", NoticeKind::Info, 15000);
    QVERIFY(QTest::qWaitForWindowExposed(balloon));
    // Lets a late change of activation arrive before the active window is compared.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), &window);
    QCOMPARE(closeButtonOf(balloon)->focusPolicy(), Qt::NoFocus);
    // Using the close button must not take the activation either, so the active window is compared
    // again after the click.
    QTest::mouseClick(closeButtonOf(balloon), Qt::LeftButton);
    QCOMPARE(QApplication::activeWindow(), &window);
}

void TestNoticeBalloons::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("timeoutMs");

    // Only this row relies on the timeout. The others get 60 seconds, far more than the wait below
    // allows, so only the click can close them.
    QTest::newRow("after its time") << "wait" << 100;
    QTest::newRow("close button") << "button" << 60000;
    QTest::newRow("click on it") << "click" << 60000;
}

void TestNoticeBalloons::closes()
{
    QFETCH(QString, how);
    QFETCH(int, timeoutMs);

    NoticeBalloons balloons;
    const QPointer<BalloonWindow> balloon =
        balloons.show("Reminder", "Tea", NoticeKind::Info, timeoutMs);
    QVERIFY(QTest::qWaitForWindowExposed(balloon));
    QCOMPARE(balloons.shown(), QList<BalloonWindow *>{balloon});
    // The "wait" row matches neither branch and lets the time run out.
    if (how == "button")
        QTest::mouseClick(closeButtonOf(balloon), Qt::LeftButton);
    else if (how == "click")
        QTest::mouseClick(textOf(balloon), Qt::LeftButton);
    QTRY_VERIFY(!balloon); // closed and deleted
    // A closed balloon must also leave the list, which would otherwise hold a pointer to a deleted
    // window.
    QVERIFY(balloons.shown().isEmpty());
}

void TestNoticeBalloons::stacksNewestOnTop()
{
    NoticeBalloons balloons;
    // The older balloon has the longer text and the longer time, so the two differ in size and the
    // newer one goes first.
    const QPointer<BalloonWindow> older = balloons.show(
        "Not saved", QString("Could not write Config.cfg. ").repeated(6), NoticeKind::Error, 4000);
    const QPointer<BalloonWindow> newer = balloons.show("Reminder", "Tea", NoticeKind::Info, 150);
    QVERIFY(QTest::qWaitForWindowExposed(newer));
    // The list runs from the oldest to the newest.
    QCOMPARE(balloons.shown(), (QList<BalloonWindow *>{older, newer}));
    // In the same place: the panel's corner (no panel here: bottom right).
    const QRect available = newer->screen()->availableGeometry();
    // Only the bottom right corners are compared, 8 pixels in from the available area, because the
    // balloons' sizes differ.
    QCOMPARE(newer->frameGeometry().bottomRight(), available.bottomRight() - QPoint(8, 8));
    QCOMPARE(older->frameGeometry().bottomRight(), newer->frameGeometry().bottomRight());

    // The newer one goes after its own time; the older is still there until its own.
    QTRY_VERIFY(!newer);
    QVERIFY(older);
    QCOMPARE(balloons.shown(), QList<BalloonWindow *>{older});
    // The older balloon has up to 4 seconds to go, close to the usual 5 second limit of
    // QTRY_VERIFY, so the wait is longer.
    QTRY_VERIFY_WITH_TIMEOUT(!older, 10000);
}

void TestNoticeBalloons::placedBesideTheTrayIcon()
{
    const QRect screen = QApplication::primaryScreen()->geometry();
    // On a 1920 by 1080 screen at the origin, the icon starts at x 1859 and y 1056, and its right
    // edge is at 1880.
    const QRect icon(screen.right() - 60, screen.bottom() - 23, 22, 22);
    NoticeBalloons balloons([icon] { return icon; });
    BalloonWindow *balloon = balloons.show("Reminder", "Tea", NoticeKind::Info, 15000);
    QVERIFY(QTest::qWaitForWindowExposed(balloon));
    // Above the icon, lined up with its right edge.
    QCOMPARE(balloon->frameGeometry().right(), icon.right());
    // Eight free rows lie between balloon and icon. With the icon's top at 1056 the balloon's last
    // row is 1047, as QRect's bottom() is the last row inside the rectangle.
    QCOMPARE(balloon->frameGeometry().bottom(), icon.top() - 8 - 1);
}

void TestNoticeBalloons::fallsBackToTheBalloon_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("notifyError");
    QTest::addColumn<bool>("error");   // an error notice
    QTest::addColumn<bool>("balloon"); // shown in the program's own balloon

    QTest::newRow("desktop shows it") << true << "" << false << false;
    QTest::newRow("no service") << false << "" << false << true;
    QTest::newRow("no service, error") << false << "" << true << true;
    // The service is there but answers with an error, so the notice is sent to it first and must
    // then still appear as a balloon.
    QTest::newRow("service fails")
        << true << "org.freedesktop.DBus.Error.NoReply: no reply" << true << true;
}

void TestNoticeBalloons::fallsBackToTheBalloon()
{
    QFETCH(bool, present);
    QFETCH(QString, notifyError);
    QFETCH(bool, error);
    QFETCH(bool, balloon);

    FakeNotificationBus bus;
    bus.present = present;
    bus.notifyError = notifyError;
    DesktopNotifications desktop(bus, QImage());
    NoticeBalloons balloons;
    DesktopNotices notices(desktop, balloons, 15000);
    // Calls go through the interface, as they would from code that knows only INotices.
    INotices &asNotices = notices;
    if (error)
        asNotices.showError("Not saved", "Could not write <Config.cfg>");
    else
        asNotices.showNotice("Not saved", "Could not write <Config.cfg>");

    // The service is tried whenever it is present, also in the row where it then fails; without it
    // no Notify call is made.
    QCOMPARE(bus.methods().contains("Notify"), present);
    // Waits, since the balloon may appear only once a failed call has been reported back.
    QTRY_COMPARE(balloons.shown().size(), balloon ? 1 : 0);
    if (!balloon)
        return;
    BalloonWindow *shown = balloons.shown().value(0);
    QCOMPARE(titleOf(shown)->text(), "Not saved");
    // The angle brackets must survive, so the balloon shows the file name as text and not as a
    // tag. The text is short enough to stay on one line and is compared directly.
    QCOMPARE(textOf(shown)->text(), "Could not write <Config.cfg>");
    QVERIFY(
        showsIcon(shown, error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation));
}

QTEST_MAIN(TestNoticeBalloons)
#include "tst_notice_balloons.moc"
