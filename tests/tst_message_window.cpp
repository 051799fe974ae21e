#include "app/window_launchers.h"
#include "core/resource_names.h"
#include "fakes/core_fakes.h"
#include "fixtures/picture_compare.h"
#include "platform/window_states.h"
#include "reminder/message_window.h"
#include "ui/find_window.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <limits>

class TestMessageWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsItsValues_data();
    void showsItsValues();
    void playsSoundOnce_data();
    void playsSoundOnce();
    void closeTimer_data();
    void closeTimer();
    void everyCloseDeletes_data();
    void everyCloseDeletes();
    void severalAtOnce();

private:
    // Opens a window through the launcher and returns it.
    MessageWindow *launch(const QString &title, const QString &text, quint8 icon, quint8 sound,
                          bool soundOn, qint32 closeSecs);

    FakeServices m_fakes;
    Services services() { return m_fakes.services(); }
};

namespace {

QList<MessageWindow *> openWindows()
{
    return findWindows<MessageWindow>();
}

template <class T> T *part(QWidget *form, const char *name)
{
    T *child = form->findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

} // namespace

MessageWindow *TestMessageWindow::launch(const QString &title, const QString &text, quint8 icon,
                                         quint8 sound, bool soundOn, qint32 closeSecs)
{
    const QList<MessageWindow *> before = openWindows();
    showMessageWindow(services(), title, text, icon, sound, soundOn, closeSecs);
    for (MessageWindow *form : openWindows())
        if (!before.contains(form))
            return form;
    return nullptr;
}

void TestMessageWindow::cleanup()
{
    qDeleteAll(openWindows());
    m_fakes.sound.played.clear();
}

void TestMessageWindow::showsItsValues_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("titleCut");

    QTest::newRow("first icon") << "Dentist"
                                << "Leave at a quarter past three." << 0 << false;
    QTest::newRow("empty title and text") << ""
                                          << "" << 12 << false;
    QTest::newRow("last icon") << "Call home"
                               << "Ask about Sunday." << 38 << false;
    QTest::newRow("icon outside the table") << "Odd"
                                            << "No picture." << 200 << false;
    QTest::newRow("text longer than its area")
        << "Long" << QString("word ").repeated(400) + "end" << 27 << false;
    QTest::newRow("title wider than its line")
        << "The quarterly figures need a second look before Friday"
        << "" << 1 << true;
    QTest::newRow("markup is shown as typed")
        << "<b>Café</b> & 会議"
        << "<img src=\"/etc/hostname\"> <i>not italic</i> &amp;" << 3 << false;
    QTest::newRow("long title with markup")
        << "<b>Café</b> & 会議 — <i>the quarterly figures</i> before Friday"
        << "" << 3 << true;
}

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
    if (titleCut) {
        QTextDocument tip;
        tip.setHtml(lblTitle->toolTip());
        QCOMPARE(tip.toPlainText(), title);
        QVERIFY(lblTitle->text().endsWith(QChar(0x2026)));
        QVERIFY(title.startsWith(lblTitle->text().chopped(1)));
    } else {
        QCOMPARE(lblTitle->text(), title);
    }
    QVERIFY(lblTitle->fontMetrics().horizontalAdvance(lblTitle->text()) <= lblTitle->width());

    const QPixmap shown = part<QLabel>(form, "iconLabel")->pixmap();
    const QString path = ResourceTables::messageIconPath(icon);
    QCOMPARE(shown.isNull(), path.isEmpty());
    if (!path.isEmpty())
        QVERIFY2(picturesMatch(shown.toImage(), QImage(path)),
                 qPrintable(pictureDifference(shown.toImage(), QImage(path))));

    // Whatever the text, nothing grows: the text is cut at the bottom of its area.
    auto *lblText = part<QLabel>(form, "textLabel");
    QVERIFY(lblText->wordWrap());
    QCOMPARE(lblText->geometry(), QRect(64, 64, 257, 97));
    QCOMPARE(form->size(), QSize(342, 216));
    QCOMPARE(form->minimumSize(), form->maximumSize());

    auto *button = part<QPushButton>(form, "closeButton");
    QCOMPARE(button->text(), QStringLiteral("Close"));
    QVERIFY(!button->isDefault());
    QVERIFY(!(button->focusPolicy() & Qt::TabFocus));
    QVERIFY(!button->icon().isNull());
}

void TestMessageWindow::playsSoundOnce_data()
{
    QTest::addColumn<int>("sound");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<QStringList>("played");

    QTest::newRow("on") << 3 << true << QStringList{":/sounds/boing.wav"};
    QTest::newRow("last sound") << 23 << true << QStringList{":/sounds/xmas.wav"};
    QTest::newRow("off") << 3 << false << QStringList{};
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
    QCOMPARE(timer->isActive(), interval != 0);
    if (interval == 0) {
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

void TestMessageWindow::everyCloseDeletes()
{
    QFETCH(QString, way);

    QPointer<MessageWindow> form = launch("Bye", "", 0, 0, false, 30);
    QTimer *timer = form->findChild<QTimer *>(QStringLiteral("closeTimer"));
    if (way == "button")
        QTest::mouseClick(part<QPushButton>(form, "closeButton"), Qt::LeftButton);
    else if (way == "escape")
        QTest::keyClick(form, Qt::Key_Escape);
    else
        form->windowHandle()->close();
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
        QVERIFY(form->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY((form->geometry().center() - centre).manhattanLength() <= 2);
    }
    QCOMPARE(first->pos(), second->pos());

    first->close();
    QTRY_VERIFY(first.isNull());
    QVERIFY(second && second->isVisible());
    QCOMPARE(part<QLabel>(second, "titleLabel")->text(), QStringLiteral("Second"));
}

QTEST_MAIN(TestMessageWindow)
#include "tst_message_window.moc"
