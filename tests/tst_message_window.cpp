/*
 * Opens real message windows on the test screen and checks what a user would see, hear and do with
 * them. Test rows from the _data functions feed the checks, which go through launch() to
 * showMessageWindow() with fake services, then look up controls by object name and compare their
 * state. Input is simulated with key, mouse, wheel and tool tip events, and closing is watched
 * through QPointer, which turns null once the window is deleted. The fake services are shared by
 * the whole run, so cleanup() must reset them and remove leftover windows between rows.
 */
#include "app/window_launchers.h"
#include "core/resource_names.h"
#include "fakes/core_fakes.h"
#include "fixtures/picture_compare.h"
#include "platform/window_states.h"
#include "reminder/message_window.h"
#include "ui/find_window.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <limits>

class TestMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsItsValues_data();
    void showsItsValues();
    void wholeTextCanBeRead_data();
    void wholeTextCanBeRead();
    void playsSoundOnce_data();
    void playsSoundOnce();
    void closeTimer_data();
    void closeTimer();
    void everyCloseDeletes_data();
    void everyCloseDeletes();
    void severalAtOnce();
    void cascadeStaysOnScreen();
    void snoozeButtonBesideClose();
    void snoozing_data();
    void snoozing();

private:
    // Opens a window through the launcher and returns it; with a snoozer, one that can snooze.
    MessageWindow *launch(const QString &title, const QString &text, quint8 icon, quint8 sound,
                          bool soundOn, qint32 closeSecs, ISnoozer *snoozer = nullptr);

    // Shared by the tests in this class: the sound fake keeps adding to its list of played files
    // until cleanup() clears it.
    FakeServices m_fakes;
    Services services() { return m_fakes.services(); }
};

namespace {

QList<MessageWindow *> openWindows()
{
    return findWindows<MessageWindow>();
}

// Finds a child by object name and aborts the whole run if it is missing. The QVERIFY macros
// return nothing and so do not fit a function with a result; callers can use the pointer without a
// null check.
template <class T> T *part(QWidget *form, const char *name)
{
    T *child = form->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// Remembers what the windows asked to snooze; refuses when told to.
class RecordingSnoozer : public ISnoozer
{
public:
    SnoozeChoice lastSnoozeChoice() const override { return last; }
    // The request is recorded before the answer is given, so a refused snooze is counted in asked
    // as well.
    bool snoozeMessage(const Snooze &message, SnoozeChoice choice) override
    {
        asked << std::make_pair(message, choice);
        return succeed;
    }
    SnoozeChoice last = SnoozeChoice::Minutes15;
    bool succeed = true;
    QList<std::pair<Snooze, SnoozeChoice>> asked;
};

} // namespace

MessageWindow *TestMessageWindow::launch(const QString &title, const QString &text, quint8 icon,
                                         quint8 sound, bool soundOn, qint32 closeSecs,
                                         ISnoozer *snoozer)
{
    return showMessageWindow(services(), title, text, icon, sound, soundOn, closeSecs, snoozer);
}

// Qt Test calls this after each data row, also when a check failed and returned early. A window
// left open would hold a place in the cascade, and severalAtOnce() relies on its first window
// landing in the middle of the screen.
void TestMessageWindow::cleanup()
{
    // Deletes directly instead of closing, so the windows are gone before the next row starts
    // without running the event loop.
    qDeleteAll(openWindows());
    m_fakes.sound.played.clear();
}

void TestMessageWindow::showsItsValues_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    // True when the title is too wide for its label, so that the label is expected to show a
    // shortened form.
    QTest::addColumn<bool>("titleCut");

    QTest::newRow("first icon") << "Dentist"
                                << "Leave at a quarter past three." << 0 << false;
    QTest::newRow("empty title and text") << ""
                                          << "" << 12 << false;
    QTest::newRow("last icon") << "Call home"
                               << "Ask about Sunday." << 38 << false;
    // 200 still fits a quint8, so the cast in the test passes it on unchanged and the window has
    // to cope with it.
    QTest::newRow("icon outside the table") << "Odd"
                                            << "No picture." << 200 << false;
    QTest::newRow("text longer than its area")
        << "Long" << QString("word ").repeated(400) + "end" << 27 << false;
    QTest::newRow("title wider than its line")
        << "The quarterly figures need a second look before Friday"
        << "" << 1 << true;
    // Read as rich text, this would lose its tags and turn &amp; into a plain &, so comparing the
    // label's text and format tells the two treatments apart.
    QTest::newRow("markup is shown as typed")
        << "<b>Café</b> & 会議"
        << "<img src=\"/etc/hostname\"> <i>not italic</i> &amp;" << 3 << false;
    QTest::newRow("long title with markup")
        << "<b>Café</b> & 会議 — <i>the quarterly figures</i> before Friday"
        << "" << 3 << true;
}

// Sound is off and the close time is 0, so neither a sound nor the timer plays a part while the
// values are compared.
void TestMessageWindow::showsItsValues()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(bool, titleCut);

    MessageWindow *form = launch(title, text, quint8(icon), 0, false, 0);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Chronelle Message"));
    QCOMPARE(part<QLabel>(form, "textLabel")->text(), text);

    auto *lblTitle = part<QLabel>(form, "titleLabel");
    // A user's text is plain text: no markup is rendered, no file is loaded.
    QCOMPARE(lblTitle->textFormat(), Qt::PlainText);
    QCOMPARE(part<QLabel>(form, "textLabel")->textFormat(), Qt::PlainText);
    // The whole title is what a screen reader reads, and the tool tip, cut or not.
    QAccessibleInterface *titleFace = QAccessible::queryAccessibleInterface(lblTitle);
    QVERIFY(titleFace);
    QCOMPARE(titleFace->text(QAccessible::Name), title);
    // The tool tip is read back as HTML, as Qt does with text that looks like markup. A title such
    // as "<b>Café</b> & 会議" comes back whole only if it was escaped; unescaped, its tags would
    // vanish here.
    QTextDocument tip;
    tip.setHtml(lblTitle->toolTip());
    QCOMPARE(tip.toPlainText(), title);
    // A cut title ends in one ellipsis character (U+2026). Without that last character the rest
    // must be an exact beginning of the title, so a label reading "The quarterly…" would be
    // compared as "The quarterly".
    if (titleCut) {
        QVERIFY(lblTitle->text().endsWith(QChar(0x2026)));
        QVERIFY(title.startsWith(lblTitle->text().chopped(1)));
    } else {
        QCOMPARE(lblTitle->text(), title);
    }
    // Holds for cut and uncut titles alike: what the label shows must fit its width, or it would
    // be clipped without an ellipsis.
    QVERIFY(lblTitle->fontMetrics().horizontalAdvance(lblTitle->text()) <= lblTitle->width());

    const QPixmap shown = part<QLabel>(form, "iconLabel")->pixmap();
    const QString path = ResourceTables::messageIconPath(icon);
    // The label has a picture exactly when the table gives a path for the icon number; an unknown
    // number must leave it empty.
    QCOMPARE(shown.isNull(), path.isEmpty());
    if (!path.isEmpty())
        QVERIFY2(picturesMatch(shown.toImage(), QImage(path)),
                 qPrintable(pictureDifference(shown.toImage(), QImage(path))));

    // Whatever the text, the window keeps its size and the text its area (where it scrolls).
    auto *lblText = part<QLabel>(form, "textLabel");
    QVERIFY(lblText->wordWrap());
    // The rectangle covers x 64 to 320 and y 64 to 160 in its parent's coordinates. It is the same
    // for an empty text and for one of 2003 characters.
    QCOMPARE(part<QScrollArea>(form, "textScroll")->geometry(), QRect(64, 64, 257, 97));
    QCOMPARE(form->size(), QSize(342, 216));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());

    auto *button = part<QPushButton>(form, "closeButton");
    QCOMPARE(button->text(), QStringLiteral("Close"));
    QVERIFY(!button->isDefault());
    // TabFocus is a single bit that StrongFocus and WheelFocus contain too, so the mask rules
    // those policies out as well.
    QVERIFY(!(button->focusPolicy() & Qt::TabFocus));
    QVERIFY(!button->icon().isNull());
}

void TestMessageWindow::wholeTextCanBeRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("down");     // the text scrolls down
    QTest::addColumn<bool>("sideways"); // ... or sideways

    QStringList lines;
    // Forty lines in an area 97 pixels high would leave under 2.5 pixels for each, so this text
    // has to scroll whatever the font.
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1").arg(i);
    QTest::newRow("short: a plain label")
        << QStringLiteral("Leave at a quarter past three.") << false << false;
    QTest::newRow("five lines fit")
        << QStringLiteral("One\nTwo\nThree\nFour\nFive") << false << false;
    QTest::newRow("many lines") << lines.join(QLatin1Char('\n')) << true << false;
    QTest::newRow("a long paragraph")
        << QStringLiteral("word ").repeated(400) + QStringLiteral("end") << true << false;
    // 200 characters without a space: word wrap finds no place to break, so the label grows wider
    // than the area while staying one line high.
    QTest::newRow("a word longer than a line")
        << QStringLiteral("Supercalifragilistic").repeated(10) << false << true;
}

// A text longer than its area is read whole: it scrolls by the wheel and by the keys, every
// line laid out; a text that fits looks as before, a plain label in the same place.
void TestMessageWindow::wholeTextCanBeRead()
{
    QFETCH(QString, text);
    QFETCH(bool, down);
    QFETCH(bool, sideways);

    MessageWindow *form = launch(QStringLiteral("Note"), text, 0, 0, false, 0);
    // Sizes and scroll ranges are read below, so the window must be on the screen first.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    auto *area = form->findChild<QScrollArea *>(QStringLiteral("textScroll"));
    QVERIFY(area);
    auto *label = part<QLabel>(form, "textLabel");
    QCOMPARE(label->text(), text);
    QCOMPARE(form->size(), QSize(342, 216));
    QScrollBar *lines = area->verticalScrollBar();
    QScrollBar *columns = area->horizontalScrollBar();
    // Waits, since the scroll range may settle only after further events. The checks that follow
    // are immediate and rely on this one having passed.
    QTRY_COMPARE(lines->maximum() > 0, down);
    QCOMPARE(columns->maximum() > 0, sideways);
    QCOMPARE(lines->isVisible(), down);
    QCOMPARE(columns->isVisible(), sideways);
    // Every line is laid out: the label is as tall as its text needs at its width.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));

    if (!down && !sideways) {
        // The label's own rectangle, mapped to the window, must fill the scroll area exactly, so a
        // frame or margin around the text would show up here.
        QCOMPARE(QRect(label->mapTo(form, QPoint(0, 0)), label->size()), QRect(64, 64, 257, 97));
        // With nothing to scroll, the area must not be a stop for the keyboard.
        QCOMPARE(area->focusPolicy(), Qt::NoFocus);
        return;
    }
    // The keyboard reaches the text: it takes the focus (the buttons take none).
    QVERIFY(area->focusPolicy() & Qt::TabFocus);
    QWidget *view = area->viewport();
    // Sends one wheel notch straight to the viewport. Qt counts angles in eighths of a degree, so
    // 120 stands for 15 degrees, and a negative value scrolls down or right. sendEvent() returns
    // after the event is handled, so the bars can be read at once.
    auto wheel = [view](QPoint delta) {
        const QPointF at = QRectF(view->rect()).center();
        QWheelEvent event(at, view->mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    if (sideways) {
        QTest::keyClick(area, Qt::Key_Right);
        QVERIFY(columns->value() > 0);
        // Back to the start, so that the wheel alone has to move the bar for the next check to
        // pass.
        columns->setValue(0);
        wheel(QPoint(-120, 0));
        QVERIFY(columns->value() > 0);
        return;
    }
    // The keys scroll it to either end, sent to the window or to the text area...
    QTest::keyClick(form, Qt::Key_End);
    QCOMPARE(lines->value(), lines->maximum());
    // The label's lower edge, in viewport coordinates, must not lie below the viewport: at the end
    // of the range the last line is really visible.
    QVERIFY(label->mapTo(view, QPoint(0, label->height())).y() <= view->height());
    QTest::keyClick(form, Qt::Key_Home);
    QCOMPARE(lines->value(), 0);
    QTest::keyClick(form, Qt::Key_PageDown);
    QVERIFY(lines->value() > 0);
    // After one page down, a step up and a page up would go past the start; the scroll bar stops
    // at its minimum, so the value is exactly 0.
    QTest::keyClick(form, Qt::Key_Up);
    QTest::keyClick(form, Qt::Key_PageUp);
    QCOMPARE(lines->value(), 0);
    QTest::keyClick(area, Qt::Key_Down);
    QVERIFY(lines->value() > 0);
    QTest::keyClick(area, Qt::Key_End);
    QCOMPARE(lines->value(), lines->maximum());
    // ... and so does the wheel.
    lines->setValue(0);
    wheel(QPoint(0, -120));
    QVERIFY(lines->value() > 0);
    // Esc still closes the window, whatever has the focus.
    QPointer<MessageWindow> closing = form;
    QTest::keyClick(area, Qt::Key_Escape);
    QTRY_VERIFY(closing.isNull());
}

void TestMessageWindow::playsSoundOnce_data()
{
    QTest::addColumn<int>("sound");
    QTest::addColumn<bool>("soundOn");
    // The complete list of files expected to be played, so an extra sound fails the comparison
    // just as a missing one does.
    QTest::addColumn<QStringList>("played");

    QTest::newRow("on") << 3 << true << QStringList{":/sounds/boing.wav"};
    QTest::newRow("last sound") << 23 << true << QStringList{":/sounds/xmas.wav"};
    QTest::newRow("off") << 3 << false << QStringList{};
    // Sound is switched on here, so the empty list shows that an unknown number plays nothing.
    QTest::newRow("outside the table") << 200 << true << QStringList{};
}

void TestMessageWindow::playsSoundOnce()
{
    QFETCH(int, sound);
    QFETCH(bool, soundOn);
    QFETCH(QStringList, played);

    MessageWindow *form = launch("Tea", "Ready.", 0, quint8(sound), soundOn, 0);
    QCOMPARE(m_fakes.sound.played, played);
    // Shown again (restored, say): the values were read once; no second sound.
    form->hide();
    form->show();
    // A second playing on show would make the list two entries long, since the fake has not been
    // cleared in between.
    QCOMPARE(m_fakes.sound.played, played);
}

void TestMessageWindow::closeTimer_data()
{
    QTest::addColumn<int>("closeSecs");
    QTest::addColumn<int>("interval"); // 0: no timer armed, the window stays

    QTest::newRow("stays") << 0 << 0;
    QTest::newRow("5 s") << 5 << 5000;
    QTest::newRow("90 s") << 90 << 90000;
    QTest::newRow("negative stays") << -4 << 0;
    // QTimer takes its interval as an int in milliseconds. 2147483647 seconds times 1000 would
    // overflow it, so the expected interval is the largest int, about 24.8 days.
    QTest::newRow("too long for a timer is capped")
        << std::numeric_limits<qint32>::max() << std::numeric_limits<int>::max();
}

void TestMessageWindow::closeTimer()
{
    QFETCH(int, closeSecs);
    QFETCH(int, interval);

    QPointer<MessageWindow> form = launch("Break", "Stretch your legs.", 5, 0, false, closeSecs);
    auto *timer = form->findChild<QTimer *>(QStringLiteral("closeTimer"));
    QVERIFY(timer);
    // The timer object exists in every row; only whether it runs depends on the close time.
    QCOMPARE(timer->isActive(), interval != 0);
    if (interval == 0) {
        // Gives pending events a chance to run, so that a window closing itself by mistake would
        // be noticed.
        QCoreApplication::processEvents();
        QVERIFY(form && form->isVisible());
        return;
    }
    QCOMPARE(timer->interval(), interval);
    QVERIFY(timer->isSingleShot());
    // Let the armed timer run out now instead of waiting for it.
    timer->start(0);
    QTRY_VERIFY(form.isNull());
}

void TestMessageWindow::everyCloseDeletes_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Close button") << "button";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("window frame") << "frame";
}

// Each way of closing must hide the window, stop its timer and delete it. The frame row goes
// through the QWindow, the level at which a close request from the window system arrives.
void TestMessageWindow::everyCloseDeletes()
{
    QFETCH(QString, way);

    // 30 seconds arm the timer but are far longer than the test takes, so the timer cannot be what
    // closes the window.
    QPointer<MessageWindow> form = launch("Bye", "", 0, 0, false, 30);
    QTimer *timer = form->findChild<QTimer *>(QStringLiteral("closeTimer"));
    if (way == "button")
        QTest::mouseClick(part<QPushButton>(form, "closeButton"), Qt::LeftButton);
    else if (way == "escape")
        QTest::keyClick(form, Qt::Key_Escape);
    else
        form->windowHandle()->close();
    // The window may already be gone or only hidden until the event loop deletes it, and both are
    // accepted. The null check also guards the timer, a child that dies with the window.
    QVERIFY(!form || !form->isVisible());
    QVERIFY(!form || !timer->isActive());
    QTRY_VERIFY(form.isNull());
}

void TestMessageWindow::severalAtOnce()
{
    QPointer<MessageWindow> first = launch("First", "One.", 1, 0, false, 0);
    QPointer<MessageWindow> second = launch("Second", "Two.", 2, 0, false, 0);
    QVERIFY(first && second && first != second);

    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    for (MessageWindow *form : {first.data(), second.data()}) {
        QVERIFY(form->isVisible());
        QVERIFY(!skipsTaskbar(form));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        // A message that pops up must not take the keyboard from the window the user is working
        // in.
        QVERIFY(form->testAttribute(Qt::WA_ShowWithoutActivating));
    }
    // The first in the middle of the screen; the second does not hide it: it lies a title bar's
    // height further down and right.
    QVERIFY((first->geometry().center() - centre).manhattanLength() <= 2);
    // Both coordinates are compared, so the second window must lie on the diagonal: a step of 24
    // to the right, say, requires 24 down.
    const QPoint step = second->pos() - first->pos();
    QVERIFY2(step.x() >= 8, qPrintable(QString::number(step.x())));
    QCOMPARE(step.y(), step.x());

    // Closing one window must leave the others alone; the second is checked for its visibility and
    // its own title.
    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(second && second->isVisible());
    QCOMPARE(part<QLabel>(second, "titleLabel")->text(), QStringLiteral("Second"));
}

// However many messages come, each stays whole on the screen and none lies on another; a
// place that a closed one leaves is taken again.
void TestMessageWindow::cascadeStaysOnScreen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QList<MessageWindow *> shown;
    // Enough windows that the cascade has to start again at another place instead of running off
    // the screen; the check for a window left of the first one depends on that.
    for (int i = 0; i < 40; ++i)
        shown << launch(QStringLiteral("Message %1").arg(i), QString(), 0, 0, false, 0);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The frame geometry includes the title bar and borders, so these must be on the screen
        // too.
        QVERIFY2(area.contains(shown[i]->frameGeometry()), qPrintable(QString::number(i)));
        // Compares each window with the earlier ones only, which covers every pair once: 780
        // comparisons for 40 windows.
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY2(shown[i]->pos() != shown[j]->pos(),
                     qPrintable(QStringLiteral("%1 on %2").arg(i).arg(j)));
    }
    // The steps wrapped round within the screen.
    QVERIFY(std::any_of(shown.begin(), shown.end(),
                        [&shown](const MessageWindow *form) { return form->x() < shown[0]->x(); }));

    // Copied before closing, because the pointer in the list is no longer valid once the window is
    // deleted. The sixth window leaves a gap in the middle, so the next one must look for free
    // places instead of simply following the last.
    const QPoint freed = shown[5]->pos();
    QPointer<MessageWindow> closing = shown[5];
    closing->close();
    QTRY_VERIFY(closing.isNull());
    QCOMPARE(launch(QStringLiteral("Later"), QString(), 0, 0, false, 0)->pos(), freed);
}

void TestMessageWindow::snoozeButtonBesideClose()
{
    // A preview (no snoozer) has no Snooze button.
    MessageWindow *preview = launch("Preview", "", 0, 0, false, 0);
    // The button exists in a preview too and is merely hidden; part() would abort if it were
    // absent.
    QVERIFY(!part<QToolButton>(preview, "snoozeButton")->isVisible());

    RecordingSnoozer snoozer;
    MessageWindow *form = launch("Tea", "Ready.", 0, 0, false, 0, &snoozer);
    auto *snooze = part<QToolButton>(form, "snoozeButton");
    auto *close = part<QPushButton>(form, "closeButton");
    QVERIFY(snooze->isVisible());
    // Beside Close, on its line, inside the window, which keeps its size.
    QCOMPARE(form->size(), QSize(342, 216));
    // Its right edge is at x 320, in line with the right edge of the text area (64 + 257 - 1).
    QCOMPARE(close->geometry(), QRect(240, 176, 81, 25));
    QCOMPARE(snooze->geometry().top(), close->geometry().top());
    QCOMPARE(snooze->height(), close->height());
    QVERIFY(snooze->geometry().right() < close->geometry().left());
    QVERIFY(snooze->geometry().left() > part<QLabel>(form, "iconLabel")->geometry().right());
    // The caption and icon need no more room than the button has, so nothing is cut off.
    QVERIFY(snooze->sizeHint().width() <= snooze->width());
    QVERIFY(!snooze->icon().isNull());
    QVERIFY(!(snooze->focusPolicy() & Qt::TabFocus));
    // In this mode the face and the arrow are separate: a click on the face acts at once, the
    // arrow opens the menu.
    QCOMPARE(snooze->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(snooze->toolTip(), QStringLiteral("Snooze: 15 minutes"));
    // Changed meanwhile (from another window): the tool tip says so when it is shown.
    snoozer.last = SnoozeChoice::Tomorrow;
    // A tool tip request made by hand, without waiting for the mouse to rest. The text has to be
    // refreshed while this event is handled, as it is compared right after.
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), snooze->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(snooze, &tip);
    QCOMPARE(snooze->toolTip(), QStringLiteral("Snooze: Tomorrow at this time"));

    // Every control is named for assistive technology.
    QCOMPARE(snooze->accessibleName(), QStringLiteral("Snooze"));
    QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
    QVERIFY(!snooze->menu()->accessibleName().isEmpty());
    QStringList captions;
    for (QAction *item : snooze->menu()->actions())
        captions << item->text();
    QCOMPARE(captions, (QStringList{"5 minutes", "10 minutes", "15 minutes", "30 minutes", "1 hour",
                                    "Tomorrow at this time"}));
    // Opened, the menu marks the remembered choice.
    snoozer.last = SnoozeChoice::Minutes30;
    // Emitting the signal runs whatever is connected to the menu's opening without putting a popup
    // on the screen.
    emit snooze->menu()->aboutToShow();
    QStringList marked;
    for (QAction *item : snooze->menu()->actions())
        if (item->isChecked())
            marked << item->text();
    // The whole list is compared, so exactly one item may be marked; a mark left on an earlier
    // choice would fail.
    QCOMPARE(marked, QStringList{"30 minutes"});
}

void TestMessageWindow::snoozing_data()
{
    QTest::addColumn<QString>("how");         // "click" the button, or a menu item's caption
    QTest::addColumn<SnoozeChoice>("chosen"); // what the snoozer is asked for
    QTest::addColumn<bool>("kept");           // the snoozer keeps it

    // The 15 minutes come from the initial value of RecordingSnoozer::last, which this test does
    // not change.
    QTest::newRow("a plain click repeats the last choice")
        << "click" << SnoozeChoice::Minutes15 << true;
    QTest::newRow("5 minutes") << "5 minutes" << SnoozeChoice::Minutes5 << true;
    QTest::newRow("1 hour") << "1 hour" << SnoozeChoice::Hour1 << true;
    QTest::newRow("tomorrow") << "Tomorrow at this time" << SnoozeChoice::Tomorrow << true;
    QTest::newRow("not kept: the window stays") << "30 minutes" << SnoozeChoice::Minutes30 << false;
}

void TestMessageWindow::snoozing()
{
    QFETCH(QString, how);
    QFETCH(SnoozeChoice, chosen);
    QFETCH(bool, kept);

    RecordingSnoozer snoozer;
    snoozer.succeed = kept;
    // The numbers 17, 4 and 45 all differ, so values swapped on their way to the snoozer would be
    // noticed. The title has an ampersand and the text a line break, which must both arrive
    // unchanged.
    QPointer<MessageWindow> form =
        launch("Tea & cake", "Line one\nline two", 17, 4, true, 45, &snoozer);
    auto *button = part<QToolButton>(form, "snoozeButton");
    if (how == "click") {
        // On the button's face, left of its arrow.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, button->height() / 2));
    } else {
        QAction *item = nullptr;
        for (QAction *a : button->menu()->actions())
            if (a->text() == how)
                item = a;
        QVERIFY(item);
        // Triggering the action works without opening the menu.
        item->trigger();
    }
    // One click or menu choice must lead to a single request, even when the snoozer refuses it.
    QCOMPARE(snoozer.asked.size(), 1);
    QCOMPARE(snoozer.asked[0].second, chosen);
    const Snooze &message = snoozer.asked[0].first;
    QCOMPARE(message.title, QStringLiteral("Tea & cake"));
    QCOMPARE(message.text, QStringLiteral("Line one\nline two"));
    QCOMPARE(message.icon, 17);
    QCOMPARE(message.sound, 4);
    QVERIFY(message.soundOn);
    QCOMPARE(message.closeSecs, 45);
    // The window goes only when the snooze was accepted. After a refusal it stays, so the user
    // still has the message.
    if (kept) {
        QTRY_VERIFY(form.isNull());
    } else {
        QCoreApplication::processEvents();
        QVERIFY(form && form->isVisible());
    }
}

// The generated main() creates the QApplication the widgets need. The moc output is included below
// it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestMessageWindow)
#include "tst_message_window.moc"
