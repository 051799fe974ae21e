#include "core/catalog_messages.h"
#include "dialogs/catalog_message_box.h"
#include "ui/find_window.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>

class TestCatalog : public QObject
{
    Q_OBJECT

private slots:
    void messages_data();
    void messages();
    void acknowledgements();
    void answers_data();
    void answers();
    void blocksItsWindowOnly_data();
    void blocksItsWindowOnly();
    void goneWithItsWindowAnswersNothing();
    void outsideShowsNothing_data();
    void outsideShowsNothing();
    void boxFitsHalfTheScreen_data();
    void boxFitsHalfTheScreen();
};

namespace {

const QChar CR(u'\r');
const QString CaseNote = QStringLiteral("Note that the password is case sensitive.");

enum class Action { Return, Enter, Escape, CloseFrame, ClickYes, ClickNo, ClickOk };

QString buttonText(QPushButton *button)
{
    return button->text();
}

// The box's buttons, left to right.
QStringList buttonsOf(const QWidget &box)
{
    QList<QPushButton *> buttons = box.findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList texts;
    std::transform(buttons.begin(), buttons.end(), std::back_inserter(texts), buttonText);
    return texts;
}

QPushButton *buttonNamed(QWidget *box, const QString &text)
{
    for (QPushButton *button : box->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Shows message `number` and, once its box is open, does `act` to it. Returns the answer (-1 when
// none came), and whether a box was open; a box still open after a few seconds is closed so the
// test cannot hang.
int showAndDo(int number, const std::function<void(CatalogMessageBox *)> &act, bool *shown)
{
    int answer = -1;
    CatalogMessageBox *box = showCatalogMessage(
        CatalogId(number), nullptr, [&answer](CatalogAnswer given) { answer = int(given); });
    *shown = box != nullptr;
    if (box) {
        // Shown, and not waited for: the call has returned with the box open.
        if (!QTest::qWaitForWindowExposed(box) || answer != -1)
            return -2;
        act(box);
        if (!QTest::qWaitFor([&answer] { return answer != -1; }, 5000))
            box->close();
    }
    return answer;
}

} // namespace

void TestCatalog::messages_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStyle::StandardPixmap>("icon");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("text"); // null: checked on its own

    const QStringList yesNo = {QStringLiteral("&Yes"), QStringLiteral("&No")};
    const QStringList ok = {QStringLiteral("OK")};
    const QString confirm = QStringLiteral("Confirm");
    const QString error = QStringLiteral("Error");
    const QString information = QStringLiteral("Information");
    const auto question = QStyle::SP_MessageBoxQuestion;
    const auto critical = QStyle::SP_MessageBoxCritical;
    const auto info = QStyle::SP_MessageBoxInformation;

    QTest::newRow("1 save changes")
        << 1 << confirm << question << yesNo << QStringLiteral("Do you want to save the changes?");
    QTest::newRow("2 old password")
        << 2 << error << critical << ok
        << QStringLiteral("Your old password is incorrect.") + CR + CaseNote;
    QTest::newRow("3 confirmation differs")
        << 3 << error << critical << ok
        << QStringLiteral("Your new password and the confirmation are not consistent.") + CR +
               CaseNote;
    QTest::newRow("5 wrong password")
        << 5 << error << critical << ok
        << QStringLiteral("Your password is incorrect.") + CR + CaseNote;
    QTest::newRow("6 changed") << 6 << information << info << ok
                               << QStringLiteral("You have changed your password successfully.");
    QTest::newRow("7 not changed")
        << 7 << error << critical << ok
        << QStringLiteral("An unexpected error occurred and your password is not changed.") + CR +
               QStringLiteral("Try again or reinstall this program.");
    QTest::newRow("8 removed") << 8 << information << info << ok
                               << QStringLiteral("Password protection is canceled successfully.");
    // One sentence on one line, with the minimum length in it.
    QTest::newRow("9 too short")
        << 9 << error << critical << ok
        << QStringLiteral("Your password is too short. A minimum length of 6 bytes is required.");
    QTest::newRow("17 acknowledgements") << 17 << information << info << ok << QString();
    QTest::newRow("18 delete all tasks")
        << 18 << confirm << question << yesNo
        << QStringLiteral("Are you sure that you want to delete all the tasks?");
}

void TestCatalog::messages()
{
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(QStyle::StandardPixmap, icon);
    QFETCH(QStringList, buttons);
    QFETCH(QString, text);

    // The table above is the whole catalogue.
    static QList<int> seen;
    seen << number;
    if (number == 18) {
        QList<int> whole;
        for (CatalogId id : catalogIds())
            whole << int(id);
        QCOMPARE(seen, whole);
    }

    const std::optional<CatalogMessage> message = catalogMessage(CatalogId(number));
    QVERIFY(message);
    QCOMPARE(catalogCaption(message->kind), caption);
    QCOMPARE(message->buttons == CatalogButtons::YesNo ? 2 : 1, buttons.size());
    if (!text.isNull())
        QCOMPARE(message->text, text);

    // The box shows them: caption, the style's icon for the kind, the buttons left to right, and
    // the text with each carriage return as a line break.
    CatalogMessageBox box(*message);
    QCOMPARE(box.windowTitle(), caption);
    QCOMPARE(buttonsOf(box), buttons);
    auto *shownText = box.findChild<QLabel *>(QStringLiteral("text"));
    QVERIFY(shownText);
    QVERIFY(!shownText->text().contains(CR));
    QCOMPARE(shownText->text().count(QLatin1Char('\n')), message->text.count(CR));
    QCOMPARE(QString(shownText->text()).replace(QLatin1Char('\n'), CR), message->text);
    auto *shownIcon = box.findChild<QLabel *>(QStringLiteral("icon"));
    QVERIFY(shownIcon);
    const QPixmap pixmap = shownIcon->pixmap();
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.toImage(),
             box.style()->standardIcon(icon, nullptr, &box).pixmap(pixmap.size()).toImage());
}

void TestCatalog::acknowledgements()
{
    const QString text = catalogMessage(CatalogId::Acknowledgements)->text;
    QVERIFY(!text.contains(QLatin1Char('\n')));
    const QStringList paragraphs = text.split(QString(2, CR));
    QCOMPARE(paragraphs.size(), 6);
    for (const QString &paragraph : paragraphs) {
        QVERIFY2(!paragraph.trimmed().isEmpty(), qPrintable(text));
        QVERIFY2(!paragraph.startsWith(CR) && !paragraph.endsWith(CR), qPrintable(paragraph));
    }

    // What the program is built with, and a dedication of one line.
    QVERIFY(paragraphs[0].contains(QLatin1String("Qt 6")));
    QVERIFY(!paragraphs[1].contains(CR));
    // The two quoted paragraphs, word for word.
    QCOMPARE(paragraphs[3],
             QStringLiteral("Thanks to the users who have contributed to Chronelle") + CR +
                 QStringLiteral("by communicating problems, suggestions, designs "
                                "and art work."));
    QCOMPARE(paragraphs[4],
             QStringLiteral("Finally, thanks to all the users who support the development of "
                            "Chronelle") +
                 CR +
                 QStringLiteral("by using it and recommending it to their friends and "
                                "colleagues."));
    // The rights notice: a heading and three lines each starting " - ".
    const QStringList notice = paragraphs[5].split(CR);
    QCOMPARE(notice.size(), 4);
    QVERIFY(!notice[0].startsWith(QLatin1String(" - ")));
    for (int i = 1; i < notice.size(); ++i)
        QVERIFY2(notice[i].startsWith(QLatin1String(" - ")), qPrintable(notice[i]));
    QVERIFY(paragraphs[5].contains(QLatin1String("MIT License")));
}

void TestCatalog::answers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("answer");

    // A Yes/No box: Enter means Yes, Esc means No, the frame's close button cancels.
    QTest::newRow("yes/no, Return") << 1 << Action::Return << 6;
    QTest::newRow("yes/no, keypad Enter") << 1 << Action::Enter << 6;
    QTest::newRow("yes/no, Esc") << 1 << Action::Escape << 7;
    QTest::newRow("yes/no, closed by the frame") << 18 << Action::CloseFrame << 2;
    QTest::newRow("yes/no, Yes clicked") << 18 << Action::ClickYes << 6;
    QTest::newRow("yes/no, No clicked") << 18 << Action::ClickNo << 7;
    // An OK box: Enter and Esc both mean OK.
    QTest::newRow("ok, Return") << 2 << Action::Return << 1;
    QTest::newRow("ok, Esc") << 9 << Action::Escape << 1;
    QTest::newRow("ok, closed by the frame") << 17 << Action::CloseFrame << 2;
    QTest::newRow("ok, OK clicked") << 6 << Action::ClickOk << 1;
}

void TestCatalog::answers()
{
    QFETCH(int, number);
    QFETCH(Action, action);
    QFETCH(int, answer);

    bool shown = false;
    const int got = showAndDo(
        number,
        [action](CatalogMessageBox *box) {
            // Keys go where the user's keys go: to the widget with the focus.
            QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
            switch (action) {
            case Action::Return: QTest::keyClick(focus, Qt::Key_Return); break;
            case Action::Enter: QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier); break;
            case Action::Escape: QTest::keyClick(focus, Qt::Key_Escape); break;
            // As the window manager closes it: a close request to the window.
            case Action::CloseFrame: box->windowHandle()->close(); break;
            case Action::ClickYes:
                QTest::mouseClick(buttonNamed(box, QStringLiteral("&Yes")), Qt::LeftButton);
                break;
            case Action::ClickNo:
                QTest::mouseClick(buttonNamed(box, QStringLiteral("&No")), Qt::LeftButton);
                break;
            case Action::ClickOk:
                QTest::mouseClick(buttonNamed(box, QStringLiteral("OK")), Qt::LeftButton);
                break;
            }
        },
        &shown);
    QVERIFY(shown);
    QCOMPARE(got, answer);
    // The box is gone with its answer.
    QTRY_VERIFY(findWindows<CatalogMessageBox>().isEmpty());
}

void TestCatalog::blocksItsWindowOnly_data()
{
    QTest::addColumn<bool>("overWindow");
    QTest::newRow("over a window: modal to it") << true;
    QTest::newRow("from the tray: modal to nothing") << false;
}

// A question over a window blocks that window alone; one with no window blocks nothing. Either
// way the program's other windows (a reminder, the clock) still take input.
void TestCatalog::blocksItsWindowOnly()
{
    QFETCH(bool, overWindow);
    // Two windows with a button each, clicked the way the user clicks: through the window
    // system, where a window blocked by a modal one drops the click.
    QPushButton owner(QStringLiteral("owner"));
    QPushButton other(QStringLiteral("other"));
    for (QPushButton *window : {&owner, &other}) {
        window->resize(120, 40);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    QSignalSpy ownerClicks(&owner, &QPushButton::clicked);
    QSignalSpy otherClicks(&other, &QPushButton::clicked);

    CatalogMessageBox *box =
        showCatalogMessage(CatalogId::SaveChanges, overWindow ? &owner : nullptr, {});
    QVERIFY(box);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QCOMPARE(box->windowModality(), overWindow ? Qt::WindowModal : Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget() || overWindow);

    for (QPushButton *window : {&owner, &other})
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(otherClicks.count(), 1);
    QCOMPARE(ownerClicks.count(), overWindow ? 0 : 1);
    box->close();
}

// A box that goes with its window (the setup window closing under it) answers nothing, so no
// continuation runs on a window that has gone.
void TestCatalog::goneWithItsWindowAnswersNothing()
{
    auto *owner = new QWidget;
    owner->show();
    bool answered = false;
    QPointer<CatalogMessageBox> box = showCatalogMessage(
        CatalogId::SaveChanges, owner, [&answered](CatalogAnswer) { answered = true; });
    QVERIFY(QTest::qWaitForWindowExposed(box.data()));
    delete owner;
    QVERIFY(!box);
    QVERIFY(!answered);
}

void TestCatalog::outsideShowsNothing_data()
{
    QTest::addColumn<int>("number");
    for (int number : {0, 4, 10, 16, 19, 40, 255, -1, 256})
        QTest::addRow("%d", number) << number;
}

void TestCatalog::outsideShowsNothing()
{
    QFETCH(int, number);
    QVERIFY(!catalogMessage(CatalogId(number)));
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("no catalogue message %1").arg(number)));
    bool shown = true;
    QCOMPARE(showAndDo(
                 number, [](CatalogMessageBox *box) { box->close(); }, &shown),
             0);
    QVERIFY(!shown);
}

void TestCatalog::boxFitsHalfTheScreen_data()
{
    QTest::addColumn<int>("number");
    for (CatalogId id : catalogIds())
        QTest::addRow("%d", int(id)) << int(id);
}

void TestCatalog::boxFitsHalfTheScreen()
{
    QFETCH(int, number);
    CatalogMessageBox box(*catalogMessage(CatalogId(number)));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    const QRect screen = box.screen()->availableGeometry();
    const int half = screen.width() / 2;
    auto *text = box.findChild<QLabel *>(QStringLiteral("text"));
    auto *icon = box.findChild<QLabel *>(QStringLiteral("icon"));
    QVERIFY(text && icon);

    // The text wraps at half the screen's width; the box adds only the icon and the margins.
    QVERIFY2(text->width() <= half, qPrintable(QString::number(text->width())));
    const QMargins margins = box.layout()->contentsMargins();
    const int spacing = box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing);
    QVERIFY(box.width() <= half + icon->width() + 3 * spacing + margins.left() + margins.right());

    // Nothing of the text is clipped: wrapped at the label's width, it fits the label.
    const QRect needed = text->fontMetrics().boundingRect(
        QRect(0, 0, text->width(), 100000), Qt::TextWordWrap | Qt::AlignLeft, text->text());
    QVERIFY(needed.width() <= text->width());
    QVERIFY(needed.height() <= text->height());
    QVERIFY(text->geometry().bottom() < box.height());

    // Centred on the screen, and wholly on it.
    // (The box is placed before the window manager frames it, so the frame may shift it by up to
    // its own thickness.)
    const QRect frame = box.frameGeometry();
    const QPoint off = frame.center() - screen.center();
    QVERIFY2(qAbs(off.x()) <= frame.width() - box.width() + 1 &&
                 qAbs(off.y()) <= frame.height() - box.height() + 1,
             qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));
    QVERIFY(screen.contains(box.frameGeometry()));
}

QTEST_MAIN(TestCatalog)
#include "tst_catalog.moc"
