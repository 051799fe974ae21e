#include "app/dialog_launcher.h"
#include "core/app_state.h"
#include "core/catalog_messages.h"
#include "core/message_sink.h"
#include "core/password.h"
#include "core/product.h"
#include "core/state_folder.h"
#include "core/tips.h"
#include "dialogs/about_dialog.h"
#include "dialogs/catalog_message_box.h"
#include "dialogs/link_label.h"
#include "dialogs/password_dialog.h"
#include "dialogs/themes_dialog.h"
#include "dialogs/tip_dialog.h"
#include "fakes/window_fakes.h"
#include "fixtures/full_disk.h"
#include "platform/window_states.h"
#include "reminder/task_editor.h"
#include "ui/find_window.h"
#include "ui/theme_engine.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>

using Attempt = QStringList; // what is typed into the old, new and confirmation fields

class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void passwordModes_data();
    void passwordModes();
    void passwordChecks_data();
    void passwordChecks();
    void passwordFieldsHideTheText();
    void launcherPassword_data();
    void launcherPassword();
    void unreadablePassword_data();
    void unreadablePassword();
    void launcherOneAtATime_data();
    void launcherOneAtATime();
    void themes_data();
    void themes();
    void themesCancelled_data();
    void themesCancelled();
    void themesStartFromTheEngine();
    void tips_data();
    void tips();
    void tipsCheckBox();
    void tipsReadOnce();
    void tipWindowGoneWhileReading();
    void shippedTipsFit();
    void about();
    void aboutLink();
    void keyboardAndNames_data();
    void keyboardAndNames();
    void nothingClipped_data();
    void nothingClipped();
};

namespace {

const QString Right = QStringLiteral("Secret7");

// A stored line for `plain`, cheap to check.
QString storedFor(const QString &plain)
{
    return encodePassword(plain, PasswordCost::minimum()).value_or(QString());
}

// A stored line for `plain` that asks for 1 GiB of memory: nothing this program writes.
QString costlyLineFor(const QString &plain)
{
    return storedFor(plain).replace(12, 10, QStringLiteral("1073741824"));
}

QLineEdit *field(QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}

template <class T = QWidget> T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// Types an attempt and presses OK; returns once the check (hashing off the GUI thread) is done.
bool tryPassword(PasswordDialog &dialog, const Attempt &attempt)
{
    const char *names[] = {"oldEdit", "newEdit", "confirmEdit"};
    for (int i = 0; i < 3; ++i)
        field(&dialog, names[i])->setText(attempt.value(i));
    QTest::mouseClick(child<QPushButton>(&dialog, "okButton"), Qt::LeftButton);
    // A dialog that deletes itself when closed may be gone once the check is done.
    const QPointer<PasswordDialog> open = &dialog;
    return QTest::qWaitFor([&open] { return !open || !open->isChecking(); }, 20000);
}

// The one dialog open now, or nullptr.
QDialog *openDialog()
{
    const QList<QDialog *> open = findWindows<QDialog>();
    return open.size() == 1 ? open.first() : nullptr;
}

// A state folder of its own, with the shipped documents beside it.
struct Program {
    QTemporaryDir dir;
    AppState state;
    ThemeEngine engine;
    RecordingShell shell;
    FakePrompter prompter;
    DialogLauncher launcher{state, engine, shell, prompter};

    Program()
    {
        state.data.AppPath = dir.path() + QStringLiteral("/state/");
        state.data.ShippedPath = dir.path() + QLatin1Char('/');
    }
    QString passwordFile() const { return state.data.AppPath + QLatin1String(PasswordFileName); }
    void storePassword(const QString &plain)
    {
        QVERIFY(writePassword(state.data.AppPath, storedFor(plain)));
    }
};

// Preview messages that go nowhere.
class NoMessages : public IMessageSink
{
public:
    void showMessageWindow(const QString &, const QString &, quint8, quint8, bool, qint32) override
    {
    }
};

// One of each dialog, for the checks that every dialog must pass.
struct Dialogs {
    FakePrompter prompter;
    RecordingShell shell;
    RecordingSound sound;
    NoMessages messages;
    ThemeEngine engine;
    ThemeEngine *themes = &engine; // the engine the themes dialog changes
    Config config;
    const AppPaths paths;

    // "password" (change mode), "password ask", "themes", "tip", "about", "task editor" or
    // "message <number>".
    std::unique_ptr<QDialog> make(const QString &kind)
    {
        if (kind == QLatin1String("task editor")) {
            auto editor = std::make_unique<TaskEditor>(sound, messages);
            Task task;
            task.TaskName = QStringLiteral("Water the plants");
            task.Year = 2026;
            task.Month = 12;
            task.Day = 16;
            task.Action = TaskAction::Run;
            task.RunMsgOn = 1;
            editor->setTask(task);
            return editor;
        }
        if (kind.startsWith(QLatin1String("password"))) {
            auto password = std::make_unique<PasswordDialog>(prompter);
            password->setChangeMode(kind == QLatin1String("password"));
            if (kind == QLatin1String("password unreadable")) {
                password->setPassword(costlyLineFor(Right));
                password->setPasswordFile(QStringLiteral(
                    "/home/a-rather-long-user-name/.local/share/chronelle/Params1.cfg"));
            } else {
                password->setPassword(storedFor(Right));
            }
            return password;
        }
        if (kind.startsWith(QLatin1String("message ")))
            return std::make_unique<CatalogMessageBox>(
                catalogMessage(CatalogId(kind.section(QLatin1Char(' '), 1).toInt())).value());
        if (kind == QLatin1String("themes"))
            return std::make_unique<ThemesDialog>(*themes, config);
        if (kind == QLatin1String("tip"))
            return std::make_unique<TipDialog>(config, QStringLiteral(SHIPPED_TIPS));
        return std::make_unique<AboutDialog>(shell, paths, prompter);
    }
};

// The program's look put on the application, taken off again however the test ends.
// The desktop's font is larger than the dialogs' own 11 pixels, as on most desktops, so a control
// that falls back to it shows whatever the test machine's default font is.
struct AppliedLook {
    ThemeEngine engine;
    const QFont desktopFont = QApplication::font();

    AppliedLook()
    {
        QFont larger = desktopFont;
        larger.setPixelSize(15);
        QApplication::setFont(larger);
    }
    ~AppliedLook()
    {
        engine.attach(nullptr);
        qApp->setStyleSheet(QString());
        QApplication::setFont(desktopFont);
    }
};

// The first text of `dialog` that its control cuts off, described; empty when every one fits.
// A label needs its text's advance and line height (a word-wrapped one the height of its text
// wrapped at its width); a button its size hint's width and a line's height.
QString clippedText(QWidget *dialog)
{
    auto describe = [](const QWidget *w, const QString &text, QSize needed, QSize room) {
        return QStringLiteral("%1 \"%2\" needs %3 x %4 in %5 x %6")
            .arg(w->objectName(), text)
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    };
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QRect room = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        const QSize needed =
            label->wordWrap()
                ? QSize(0,
                        label->heightForWidth(label->width()) - (label->height() - room.height()))
                : QSize(metrics.horizontalAdvance(label->text()),
                        metrics.height() * int(label->text().count(QLatin1Char('\n')) + 1));
        // A line's descent may reach a pixel or two past a label cut to the line's ink.
        if (needed.width() > room.width() || needed.height() > room.height() + 2)
            return describe(label, label->text(), needed, room.size());
    }
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        const QSize needed(button->sizeHint().width(), button->fontMetrics().height());
        if (needed.width() > button->width() || needed.height() > button->height())
            return describe(button, button->text(), needed, button->size());
    }
    return {};
}

} // namespace

void TestDialogs::passwordModes_data()
{
    QTest::addColumn<bool>("changeMode");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("oldCaption");
    QTest::addColumn<bool>("oldEnabled");
    QTest::addColumn<int>("height");

    const QString leave = QStringLiteral("Leave it blank to cancel password protection.");
    QTest::newRow("ask") << false << Right
                         << QStringLiteral("Please type your password below to continue.")
                         << QStringLiteral("Your password") << true << 167 - 47;
    QTest::newRow("change") << true << Right << leave << QStringLiteral("Old password") << true
                            << 167;
    QTest::newRow("set, nothing stored")
        << true << QString() << leave << QStringLiteral("Old password") << false << 167;
}

// Ask mode keeps the description, one field and the buttons, 47 pixels higher up; change mode
// with nothing stored has no old password to type.
void TestDialogs::passwordModes()
{
    QFETCH(bool, changeMode);
    QFETCH(QString, stored);
    QFETCH(QString, description);
    QFETCH(QString, oldCaption);
    QFETCH(bool, oldEnabled);
    QFETCH(int, height);

    FakePrompter prompter;
    PasswordDialog dialog(prompter);
    dialog.setChangeMode(changeMode);
    dialog.setPassword(stored.isEmpty() ? QString() : storedFor(stored));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Password"));
    QCOMPARE(child<QLabel>(&dialog, "descriptionLabel")->text(), description);
    QCOMPARE(child<QLabel>(&dialog, "oldLabel")->text(), oldCaption);
    QCOMPARE(field(&dialog, "oldEdit")->isEnabled(), oldEnabled);
    for (const char *name : {"newLabel", "newEdit", "confirmLabel", "confirmEdit"})
        QCOMPARE(child(&dialog, name)->isVisible(), changeMode);
    QCOMPARE(dialog.height(), height);
    auto *ok = child<QPushButton>(&dialog, "okButton");
    QCOMPARE(ok->y() + ok->height() + 14, height);
    QVERIFY(ok->isDefault());
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget *>(field(&dialog, oldEnabled ? "oldEdit" : "newEdit")));
}

// The checks in their order, with what each leaves behind: which messages came, how many wrong
// passwords counted, whether the dialog is still open, and what the fields still hold.
void TestDialogs::passwordChecks_data()
{
    QTest::addColumn<bool>("changeMode");
    QTest::addColumn<QString>("stored"); // the password on file; empty for none
    QTest::addColumn<QList<Attempt>>("attempts");
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<int>("failures");
    QTest::addColumn<QString>("end");         // "open", "accepted" or "rejected"
    QTest::addColumn<QStringList>("fields");  // when open: old, new, confirmation
    QTest::addColumn<QString>("newPassword"); // when accepted in change mode

    const QString open = QStringLiteral("open"), accepted = QStringLiteral("accepted"),
                  rejected = QStringLiteral("rejected");
    const QString fresh = QStringLiteral("Newpass1");
    const Attempt wrong{QStringLiteral("secret7")}; // a case change is wrong

    QTest::newRow("ask: right") << false << Right << QList<Attempt>{{Right}} << QList<int>{} << 0
                                << accepted << QStringList() << QString();
    QTest::newRow("ask: case differs") << false << Right << QList<Attempt>{wrong} << QList<int>{5}
                                       << 1 << open << QStringList{{}, {}, {}} << QString();
    QTest::newRow("ask: third wrong closes")
        << false << Right << QList<Attempt>{wrong, wrong, wrong} << QList<int>{5, 5, 5} << 3
        << rejected << QStringList() << QString();
    QTest::newRow("ask: right after two wrong")
        << false << Right << QList<Attempt>{wrong, wrong, {Right}} << QList<int>{5, 5} << 2
        << accepted << QStringList() << QString();

    QTest::newRow("wrong old: counts, clears only the old field")
        << true << Right << QList<Attempt>{{wrong[0], fresh, fresh}} << QList<int>{2} << 1 << open
        << QStringList{{}, fresh, fresh} << QString();
    QTest::newRow("third wrong old closes")
        << true << Right
        << QList<Attempt>{{wrong[0], fresh, fresh}, {wrong[0], fresh, fresh}, {wrong[0]}}
        << QList<int>{2, 2, 2} << 3 << rejected << QStringList() << QString();
    QTest::newRow("old checked before the confirmation")
        << true << Right << QList<Attempt>{{wrong[0], fresh, QStringLiteral("other1")}}
        << QList<int>{2} << 1 << open << QStringList{{}, fresh, QStringLiteral("other1")}
        << QString();
    QTest::newRow("mismatch: clears both new fields, does not count")
        << true << Right
        << QList<Attempt>{{Right, fresh, QStringLiteral("Newpass2")},
                          {Right, fresh, QStringLiteral("Newpass2")},
                          {Right, fresh, QStringLiteral("Newpass2")}}
        << QList<int>{3, 3, 3} << 0 << open << QStringList{Right, {}, {}} << QString();
    QTest::newRow("confirmation checked before the length")
        << true << Right << QList<Attempt>{{Right, QStringLiteral("abc"), QStringLiteral("abd")}}
        << QList<int>{3} << 0 << open << QStringList{Right, {}, {}} << QString();
    QTest::newRow("five characters: too short, does not count")
        << true << Right
        << QList<Attempt>{{Right, QStringLiteral("abcde"), QStringLiteral("abcde")}}
        << QList<int>{9} << 0 << open << QStringList{Right, {}, {}} << QString();

    QTest::newRow("set: nothing stored, six characters")
        << true << QString()
        << QList<Attempt>{{QString(), QStringLiteral("abcdef"), QStringLiteral("abcdef")}}
        << QList<int>{} << 0 << accepted << QStringList() << QStringLiteral("abcdef");
    QTest::newRow("change: twenty characters")
        << true << Right
        << QList<Attempt>{{Right, QStringLiteral("abcdefghij0123456789"),
                           QStringLiteral("abcdefghij0123456789")}}
        << QList<int>{} << 0 << accepted << QStringList() << QStringLiteral("abcdefghij0123456789");
    QTest::newRow("remove: both new fields blank")
        << true << Right << QList<Attempt>{{Right}} << QList<int>{} << 0 << accepted
        << QStringList() << QString();
}

void TestDialogs::passwordChecks()
{
    QFETCH(bool, changeMode);
    QFETCH(QString, stored);
    QFETCH(QList<Attempt>, attempts);
    QFETCH(QList<int>, messages);
    QFETCH(int, failures);
    QFETCH(QString, end);
    QFETCH(QStringList, fields);
    QFETCH(QString, newPassword);

    FakePrompter prompter;
    PasswordDialog dialog(prompter);
    dialog.setChangeMode(changeMode);
    dialog.setPassword(stored.isEmpty() ? QString() : storedFor(stored));
    dialog.show();
    for (const Attempt &attempt : attempts)
        QVERIFY(tryPassword(dialog, attempt));

    QCOMPARE(prompter.asked, messages);
    QCOMPARE(dialog.failures(), failures);
    QCOMPARE(dialog.isVisible(), end == QLatin1String("open"));
    if (end == QLatin1String("open")) {
        QCOMPARE((QStringList{field(&dialog, "oldEdit")->text(), field(&dialog, "newEdit")->text(),
                              field(&dialog, "confirmEdit")->text()}),
                 fields);
        return;
    }
    QCOMPARE(dialog.result(),
             end == QLatin1String("accepted") ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (changeMode && end == QLatin1String("accepted")) {
        QCOMPARE(dialog.password().isEmpty(), newPassword.isEmpty());
        QVERIFY(passwordMatches(newPassword, dialog.password()));
    }
}

// At most 20 characters, shown masked, and never handed to assistive technology.
void TestDialogs::passwordFieldsHideTheText()
{
    FakePrompter prompter;
    PasswordDialog dialog(prompter);
    dialog.setChangeMode(true);
    dialog.setPassword(storedFor(Right));
    dialog.show();
    const QString typed = QStringLiteral("abcdefghij0123456789X");
    for (const char *name : {"oldEdit", "newEdit", "confirmEdit"}) {
        QLineEdit *edit = field(&dialog, name);
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed.left(20));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible);
        QVERIFY(!accessible->text(QAccessible::Value).contains(QLatin1String("abc")));
        if (QAccessibleTextInterface *text = accessible->textInterface())
            QVERIFY(!text->text(0, text->characterCount()).contains(QLatin1String("abc")));
        QVERIFY(edit->displayText() != edit->text());
    }
}

// What the launcher does around the dialog: no question when no password is stored, the file
// written after a change, and the message that says how it went.
void TestDialogs::launcherPassword_data()
{
    QTest::addColumn<bool>("changeMode");
    QTest::addColumn<QString>("stored");
    // "private", "shared" (others may write: refused) or "full" (the disk is full while the
    // dialog is answered)
    QTest::addColumn<QString>("folder");
    QTest::addColumn<Attempt>("attempt"); // null: the dialog is cancelled
    QTest::addColumn<QString>("dialog");  // the dialog that opened; empty for none
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<int>>("messages");
    QTest::addColumn<QString>("onFile"); // the password that then checks against the file
    // A failed write: what the error box says first and last, around the file's name and why
    QTest::addColumn<QStringList>("notStored");

    const QString priv = QStringLiteral("private"), pd = QStringLiteral("PasswordDialog");
    const QString fresh = QStringLiteral("Newpass1");
    const QString full = QStringLiteral("full");
    QTest::newRow("ask, nothing stored: no question")
        << false << QString() << priv << Attempt() << QString() << true << QList<int>{} << QString()
        << QStringList();
    QTest::newRow("ask, right password") << false << Right << priv << Attempt{Right} << pd << true
                                         << QList<int>{} << Right << QStringList();
    QTest::newRow("ask, cancelled") << false << Right << priv << Attempt() << pd << false
                                    << QList<int>{} << Right << QStringList();
    QTest::newRow("set") << true << QString() << priv << Attempt{QString(), fresh, fresh} << pd
                         << true << QList<int>{6} << fresh << QStringList();
    QTest::newRow("change") << true << Right << priv << Attempt{Right, fresh, fresh} << pd << true
                            << QList<int>{6} << fresh << QStringList();
    QTest::newRow("remove") << true << Right << priv << Attempt{Right} << pd << true
                            << QList<int>{8} << QString() << QStringList();
    QTest::newRow("change, cancelled: nothing written")
        << true << Right << priv << Attempt() << pd << false << QList<int>{} << Right
        << QStringList();
    // A failed write says so first, then which file and why, then what still holds; not the
    // catalogue's "unexpected error" that asks to reinstall the program.
    const QStringList notChanged{QStringLiteral("Your password is not changed"),
                                 QStringLiteral("Your old password still holds.")};
    QTest::newRow("change, the folder refused")
        << true << Right << QStringLiteral("shared") << Attempt{Right, fresh, fresh} << pd << true
        << QList<int>{} << Right << notChanged;
    QTest::newRow("change on a full disk") << true << Right << full << Attempt{Right, fresh, fresh}
                                           << pd << true << QList<int>{} << Right << notChanged;
    QTest::newRow("remove on a full disk")
        << true << Right << full << Attempt{Right} << pd << true << QList<int>{} << Right
        << QStringList{QStringLiteral("Password protection is not canceled"),
                       QStringLiteral("Your password still holds.")};
    QTest::newRow("set on a full disk")
        << true << QString() << full << Attempt{QString(), fresh, fresh} << pd << true
        << QList<int>{} << QString()
        << QStringList{QStringLiteral("No password is set"),
                       QStringLiteral("The setup window stays without a password.")};
}

void TestDialogs::launcherPassword()
{
    QFETCH(bool, changeMode);
    QFETCH(QString, stored);
    QFETCH(QString, folder);
    QFETCH(Attempt, attempt);
    QFETCH(QString, dialog);
    QFETCH(bool, result);
    QFETCH(QList<int>, messages);
    QFETCH(QString, onFile);
    QFETCH(QStringList, notStored);

    Program program;
    if (!stored.isEmpty())
        program.storePassword(stored);
    if (folder == QLatin1String("shared"))
        QVERIFY(::chmod(QFile::encodeName(program.state.data.AppPath).constData(), 0777) == 0);
    std::optional<FullDisk> fullDisk;
    if (folder == QLatin1String("full"))
        fullDisk.emplace();

    QList<bool> answers;
    program.launcher.askPassword(changeMode, nullptr, [&answers](bool given) { answers << given; });
    // The call has returned: with a dialog open and unanswered, or answered at once without one.
    QDialog *open = openDialog();
    QCOMPARE(open ? QString::fromLatin1(open->metaObject()->className()) : QString(), dialog);
    if (open) {
        QVERIFY(answers.isEmpty());
        // From the tray: it blocks nothing, and has the keyboard.
        QCOMPARE(open->windowModality(), Qt::NonModal);
        QVERIFY(QTest::qWaitForWindowActive(open));
        if (attempt.isEmpty())
            open->close();
        else
            QVERIFY(tryPassword(*qobject_cast<PasswordDialog *>(open), attempt));
    }
    QTRY_COMPARE(answers, QList<bool>{result});
    fullDisk.reset();
    QCOMPARE(program.prompter.asked, messages);
    // The catalogue's messages add nothing under their text.
    for (const QString &detail : std::as_const(program.prompter.details))
        QVERIFY2(detail.isEmpty(), qPrintable(detail));
    const QList<CatalogMessageBox *> boxes = findWindows<CatalogMessageBox>();
    QCOMPARE(boxes.size(), notStored.isEmpty() ? 0 : 1);
    if (!notStored.isEmpty()) {
        CatalogMessageBox *box = boxes.first();
        QCOMPARE(box->windowTitle(), QStringLiteral("Error"));
        const QString text = child<QLabel>(box, "text")->text();
        QVERIFY2(text.startsWith(notStored.first()) && text.endsWith(notStored.last()),
                 qPrintable(text));
        QVERIFY2(text.contains(program.passwordFile()), qPrintable(text));
        const QString why = folder == QLatin1String("full")
                                ? QString::fromLocal8Bit(strerror(EFBIG))
                                : QStringLiteral("other users");
        QVERIFY2(text.contains(why), qPrintable(text));
        QTest::mouseClick(box->findChild<QPushButton *>(), Qt::LeftButton);
    }
    const QString line = readPassword(program.state.data.AppPath);
    QCOMPARE(line.isEmpty(), onFile.isEmpty());
    QVERIFY(passwordMatches(onFile, line));
    QTRY_VERIFY(findWindows<QDialog>().isEmpty());
}

// A stored line no password can open (damaged, or asking for more than this program's cost) is
// said so in either mode, with the file to delete, instead of a field to type into; OK and
// Cancel close the dialog without success, and nothing is written.
void TestDialogs::unreadablePassword_data()
{
    QTest::addColumn<bool>("changeMode");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("pressOk"); // else Esc

    const QString damaged = storedFor(Right).replace(22, 3, QStringLiteral("256"));
    QTest::newRow("ask, damaged digits") << false << damaged << true;
    QTest::newRow("ask, 1 GiB of memory") << false << costlyLineFor(Right) << true;
    QTest::newRow("ask, an old-style code, Esc") << false << QStringLiteral("4711") << false;
    QTest::newRow("change, damaged digits") << true << damaged << true;
    QTest::newRow("change, 1 GiB of memory, Esc") << true << costlyLineFor(Right) << false;
}

void TestDialogs::unreadablePassword()
{
    QFETCH(bool, changeMode);
    QFETCH(QString, line);
    QFETCH(bool, pressOk);

    Program program;
    QVERIFY(makePrivateFolder(program.state.data.AppPath, nullptr));
    QFile file(program.passwordFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(line.toLatin1() + "\r\n");
    file.close();

    QList<bool> answers;
    program.launcher.askPassword(changeMode, nullptr, [&answers](bool given) { answers << given; });
    auto *dialog = qobject_cast<PasswordDialog *>(openDialog());
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // The file's name whole, on a line of its own that is wide enough for it.
    auto *description = child<QLabel>(dialog, "descriptionLabel");
    QCOMPARE(description->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
             QStringLiteral("The stored password cannot be read. Delete %1 to remove it.")
                 .arg(program.passwordFile()));
    QVERIFY(description->text().split(QLatin1Char('\n')).contains(program.passwordFile()));
    QVERIFY(description->contentsRect().width() >=
            description->fontMetrics().horizontalAdvance(program.passwordFile()));
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        QVERIFY2(!edit->isVisible(), qPrintable(edit->objectName()));
    auto *ok = child<QPushButton>(dialog, "okButton");
    QVERIFY(ok->isVisible() && ok->isDefault());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ok));
    QVERIFY(dialog->rect().contains(ok->geometry()));

    if (pressOk)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_COMPARE(answers, QList<bool>{false});
    QVERIFY(program.prompter.asked.isEmpty());
    QTRY_VERIFY(findWindows<QDialog>().isEmpty());
    QCOMPARE(readPassword(program.state.data.AppPath), line);
}

// A request for a dialog that is already open does nothing (and the password question answers
// no), however the first one was opened. Over a window a dialog blocks that window alone.
void TestDialogs::launcherOneAtATime_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("overWindow");
    for (const char *kind : {"password", "themes", "tip", "about"}) {
        QTest::addRow("%s from the tray", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s over a window", kind) << QString::fromLatin1(kind) << true;
    }
}

void TestDialogs::launcherOneAtATime()
{
    QFETCH(QString, kind);
    QFETCH(bool, overWindow);
    Program program;
    QWidget window;
    window.show();
    QWidget *parent = overWindow ? &window : nullptr;
    QList<bool> answers;
    auto open = [&] {
        if (kind == QLatin1String("password"))
            program.launcher.askPassword(true, parent,
                                         [&answers](bool given) { answers << given; });
        else if (kind == QLatin1String("themes"))
            program.launcher.showThemes(parent);
        else if (kind == QLatin1String("tip"))
            program.launcher.showTipOfDay(parent, [&answers] { answers << true; });
        else
            program.launcher.showAbout(parent);
    };
    open();
    // The first tip dialog opens once the tips file has been read, off the GUI thread.
    QDialog *first = nullptr;
    QTRY_VERIFY((first = openDialog()));
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QCOMPARE(first->windowModality(), overWindow ? Qt::WindowModal : Qt::NonModal);
    QVERIFY(answers.isEmpty());

    open();
    QCOMPARE(findWindows<QDialog>(), QList<QDialog *>{first});
    // A refused password question answers no; a refused tip lets the caller go on at once.
    if (kind == QLatin1String("password"))
        QCOMPARE(answers, QList<bool>{false});
    if (kind == QLatin1String("tip"))
        QCOMPARE(answers, QList<bool>{true});
    // No password is stored: "Setup Program" may go on whatever dialog is open.
    bool nothingToAsk = false;
    program.launcher.askPassword(false, nullptr, [&](bool given) { nothingToAsk = given; });
    QVERIFY(nothingToAsk);

    // Closed, it deletes itself: the next request opens it again.
    first->close();
    QTRY_VERIFY(findWindows<QDialog>().isEmpty());
    open();
    QVERIFY(openDialog());
    delete openDialog();
}

void TestDialogs::themes_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key"); // pressed on the control
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("hue");
    QTest::addColumn<int>("brightness");

    // The engine starts at Flat (3) with hue 10 and brightness -10.
    QTest::newRow("XP picked") << QStringLiteral("themeSwitcher") << int(Qt::Key_End) << 4 << 10
                               << -10;
    QTest::newRow("Luna picked") << QStringLiteral("themeSwitcher") << int(Qt::Key_Home) << 0 << 10
                                 << -10;
    QTest::newRow("Lines picked") << QStringLiteral("themeSwitcher") << int(Qt::Key_Up) << 2 << 10
                                  << -10;
    QTest::newRow("hue to -100") << QStringLiteral("hueSlider") << int(Qt::Key_Home) << 3 << -100
                                 << -10;
    QTest::newRow("hue one step") << QStringLiteral("hueSlider") << int(Qt::Key_Right) << 3 << 11
                                  << -10;
    QTest::newRow("brightness to +100")
        << QStringLiteral("brightnessSlider") << int(Qt::Key_End) << 3 << 10 << 100;
    QTest::newRow("brightness one step")
        << QStringLiteral("brightnessSlider") << int(Qt::Key_Left) << 3 << 10 << -11;
}

// Each change goes to the engine and into the live settings at once; OK keeps it.
void TestDialogs::themes()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, theme);
    QFETCH(int, hue);
    QFETCH(int, brightness);

    ThemeEngine engine;
    engine.setThemeClass(ThemeEngine::Flat);
    engine.setDeltaHue(10);
    engine.setDeltaBrightness(-10);
    Config config;
    config.ThemeIndex = 3;
    config.DeltaHue = 10;
    config.DeltaBrightness = -10;

    ThemesDialog dialog(engine, config);
    dialog.show();
    QWidget *target = dialog.findChild<QWidget *>(control);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(engine.themeClass(), theme);
    QCOMPARE(int(config.ThemeIndex), theme);
    QCOMPARE(engine.deltaHue(), hue);
    QCOMPARE(config.DeltaHue, hue);
    QCOMPARE(engine.deltaBrightness(), brightness);
    QCOMPARE(config.DeltaBrightness, brightness);

    QTest::mouseClick(child<QPushButton>(&dialog, "okButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(engine.themeClass(), theme);
    QCOMPARE(int(config.ThemeIndex), theme);
    QCOMPARE(config.DeltaHue, hue);
    QCOMPARE(config.DeltaBrightness, brightness);
}

void TestDialogs::themesCancelled_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("kept");

    QTest::newRow("Esc") << QStringLiteral("escape") << false;
    QTest::newRow("the frame's close button") << QStringLiteral("frame") << false;
    QTest::newRow("OK") << QStringLiteral("ok") << true;
}

// A cancel puts back the look on the screen and the settings the next save writes, as the
// dialog found them, whatever was changed meanwhile; OK keeps every change.
void TestDialogs::themesCancelled()
{
    QFETCH(QString, way);
    QFETCH(bool, kept);

    ThemeEngine engine;
    engine.setThemeClass(ThemeEngine::Flat);
    engine.setDeltaHue(10);
    engine.setDeltaBrightness(-10);
    const QPalette found = engine.palette();
    Config config;
    config.ThemeIndex = 3;
    config.DeltaHue = 10;
    config.DeltaBrightness = -10;
    config.TipIndex = 7; // a setting the dialog has nothing to do with

    ThemesDialog dialog(engine, config);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QComboBox>(&dialog, "themeSwitcher")->setCurrentIndex(ThemeEngine::XP);
    child<QSlider>(&dialog, "hueSlider")->setValue(-40);
    child<QSlider>(&dialog, "brightnessSlider")->setValue(60);
    QCOMPARE(config.DeltaHue, -40);
    QVERIFY(engine.palette() != found);

    if (way == "escape")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else if (way == "frame")
        dialog.windowHandle()->close();
    else
        QTest::mouseClick(child<QPushButton>(&dialog, "okButton"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(kept ? QDialog::Accepted : QDialog::Rejected));

    QCOMPARE(engine.themeClass(), kept ? int(ThemeEngine::XP) : int(ThemeEngine::Flat));
    QCOMPARE(engine.deltaHue(), kept ? -40 : 10);
    QCOMPARE(engine.deltaBrightness(), kept ? 60 : -10);
    QCOMPARE(engine.palette() == found, !kept);
    QCOMPARE(int(config.ThemeIndex), kept ? int(ThemeEngine::XP) : 3);
    QCOMPARE(config.DeltaHue, kept ? -40 : 10);
    QCOMPARE(config.DeltaBrightness, kept ? 60 : -10);
    QCOMPARE(int(config.TipIndex), 7);
}

// The dialog shows the engine's current look and, opened and closed, changes nothing.
void TestDialogs::themesStartFromTheEngine()
{
    ThemeEngine engine;
    engine.setThemeClass(ThemeEngine::XP);
    engine.setDeltaHue(-36);
    engine.setDeltaBrightness(48);
    Config config; // deliberately different from the engine
    ThemesDialog dialog(engine, config);
    dialog.show();
    QCOMPARE(child<QComboBox>(&dialog, "themeSwitcher")->currentIndex(), 4);
    QCOMPARE(child<QComboBox>(&dialog, "themeSwitcher")->count(), ThemeEngine::ThemeCount);
    QCOMPARE(child<QSlider>(&dialog, "hueSlider")->value(), -36);
    QCOMPARE(child<QSlider>(&dialog, "brightnessSlider")->value(), 48);
    for (const char *name : {"hueSlider", "brightnessSlider"}) {
        auto *slider = child<QSlider>(&dialog, name);
        QCOMPARE(slider->minimum(), -100);
        QCOMPARE(slider->maximum(), 100);
        QCOMPARE(slider->tickInterval(), 4);
    }
    QTest::mouseClick(child<QPushButton>(&dialog, "okButton"), Qt::LeftButton);
    QCOMPARE(config, Config());
}

void TestDialogs::tips_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<int>("storedIndex");
    QTest::addColumn<QString>("steps"); // after opening: p Previous, n Next
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    QByteArray numbered;
    for (int i = 1; i <= 31; ++i)
        numbered += QStringLiteral("Tip %1#Text %1\r\n").arg(i).toLatin1();
    const QByteArray odd("Keys#Press # twice#now\nA line without a hash\n\n");

    QTest::newRow("31 tips, last shown before")
        << numbered << 30 << QString() << QStringLiteral("1 of 31. Tip 1")
        << QStringLiteral("Text 1") << 0;
    QTest::newRow("31 tips, first shown before")
        << numbered << 0 << QString() << QStringLiteral("2 of 31. Tip 2")
        << QStringLiteral("Text 2") << 1;
    QTest::newRow("Previous from the first")
        << numbered << 30 << QStringLiteral("p") << QStringLiteral("31 of 31. Tip 31")
        << QStringLiteral("Text 31") << 30;
    QTest::newRow("Next from the last")
        << numbered << 29 << QStringLiteral("n") << QStringLiteral("1 of 31. Tip 1")
        << QStringLiteral("Text 1") << 0;
    QTest::newRow("there and back")
        << numbered << 4 << QStringLiteral("nnp") << QStringLiteral("7 of 31. Tip 7")
        << QStringLiteral("Text 7") << 6;
    QTest::newRow("stored index past the end")
        << numbered << 57 << QString() << QStringLiteral("1 of 31. Tip 1")
        << QStringLiteral("Text 1") << 0;
    QTest::newRow("stored index far below")
        << numbered << -9 << QStringLiteral("p") << QStringLiteral("31 of 31. Tip 31")
        << QStringLiteral("Text 31") << 30;
    QTest::newRow("two #") << odd << -1 << QString() << QStringLiteral("1 of 3. Keys")
                           << QStringLiteral("Press # twice#now") << 0;
    QTest::newRow("no #") << odd << 0 << QString() << QStringLiteral("2 of 3. ")
                          << QStringLiteral("A line without a hash") << 1;
    QTest::newRow("empty line") << odd << 1 << QString() << QStringLiteral("3 of 3. ") << QString()
                                << 2;
    QTest::newRow("missing file") << QByteArray() << 12 << QString()
                                  << QStringLiteral("1 of 1. Error")
                                  << QStringLiteral("Please try again or reinstall this program.")
                                  << 0;
}

// Opening shows the tip after the one shown last; Previous and Next go round. The index shown is
// kept in the live settings.
void TestDialogs::tips()
{
    QFETCH(QByteArray, file);
    QFETCH(int, storedIndex);
    QFETCH(QString, steps);
    QFETCH(QString, heading);
    QFETCH(QString, text);
    QFETCH(int, index);

    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(TipsFileName));
    if (!file.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    Config config;
    config.TipIndex = storedIndex;
    TipDialog dialog(config, path);
    dialog.show();
    for (const QChar step : steps)
        QTest::mouseClick(
            child<QPushButton>(&dialog, step == QLatin1Char('p') ? "previousButton" : "nextButton"),
            Qt::LeftButton);
    QCOMPARE(child<QLabel>(&dialog, "titleLabel")->text(), heading);
    QCOMPARE(child<QLabel>(&dialog, "textLabel")->text(), text);
    QCOMPARE(config.TipIndex, index);
}

// The check box shows ShowTips and sets it at once; a stored value it was only shown keeps.
void TestDialogs::tipsCheckBox()
{
    Config config;
    config.ShowTips = 2;
    TipDialog dialog(config, QStringLiteral(SHIPPED_TIPS));
    dialog.show();
    auto *check = child<QCheckBox>(&dialog, "showCheck");
    QVERIFY(check->isChecked());
    QCOMPARE(int(config.ShowTips), 2);
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(int(config.ShowTips), 0);
    QTest::keyClick(check, Qt::Key_Space);
    QCOMPARE(int(config.ShowTips), 1);
}

// The launcher reads the tips file once, off the GUI thread: the first dialog opens when the tips
// are there, and shows why a file too large was not read; later ones use the tips read then.
void TestDialogs::tipsReadOnce()
{
    Program program;
    QFile file(program.state.data.ShippedPath + QLatin1String(TipsFileName));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(1024 * 1024 + 1));
    file.close();
    int closed = 0;
    program.launcher.showTipOfDay(nullptr, [&closed] { ++closed; });
    QVERIFY(!openDialog());
    QDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog()));
    const QString refused = QStringLiteral("Tips.cfg is larger than 1 MiB and is not read.");
    QCOMPARE(child<QLabel>(dialog, "textLabel")->text(), refused);
    dialog->close();
    QTRY_VERIFY(findWindows<QDialog>().isEmpty());
    QCOMPARE(closed, 1);

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Title#A tip\n");
    file.close();
    program.launcher.showTipOfDay(nullptr);
    dialog = openDialog();
    QVERIFY(dialog);
    QCOMPARE(child<QLabel>(dialog, "textLabel")->text(), refused);
    delete dialog;
}

// A tip asked for over a window that closes while the tips are read is not opened; a request
// meanwhile is refused at once, and one after the reading opens the dialog.
void TestDialogs::tipWindowGoneWhileReading()
{
    Program program;
    auto *window = new QWidget;
    window->show();
    bool firstClosed = false, secondClosed = false;
    program.launcher.showTipOfDay(window, [&firstClosed] { firstClosed = true; });
    program.launcher.showTipOfDay(nullptr, [&secondClosed] { secondClosed = true; });
    QVERIFY(secondClosed);
    delete window;
    // Refused while the tips are read (or while a dialog is open); then it opens the only one.
    int refused = 0;
    QVERIFY(QTest::qWaitFor([&] {
        const int before = refused;
        program.launcher.showTipOfDay(nullptr, [&refused] { ++refused; });
        return refused == before;
    }));
    QCOMPARE(findWindows<QDialog>().size(), 1);
    QVERIFY(!openDialog()->parentWidget());
    QVERIFY(!firstClosed);
    delete openDialog();
}

// Every shipped tip fits its labels whole.
void TestDialogs::shippedTipsFit()
{
    const QStringList tips = loadTips(QStringLiteral(SHIPPED_TIPS));
    QCOMPARE(tips.size(), 33);
    Config config;
    TipDialog dialog(config, QStringLiteral(SHIPPED_TIPS));
    dialog.show();
    auto *title = child<QLabel>(&dialog, "titleLabel");
    auto *text = child<QLabel>(&dialog, "textLabel");
    for (int i = 0; i < tips.size(); ++i) {
        QTest::mouseClick(child<QPushButton>(&dialog, "nextButton"), Qt::LeftButton);
        const QString which =
            QStringLiteral("tip %1: %2").arg(config.TipIndex + 1).arg(tips.at(config.TipIndex));
        QVERIFY2(title->fontMetrics().horizontalAdvance(title->text()) <= title->width(),
                 qPrintable(which));
        QVERIFY2(text->heightForWidth(text->width()) <= text->height(), qPrintable(which));
    }
}

// The facts, the window's own caption, and no taskbar entry of its own; the acknowledgements
// leave it open.
void TestDialogs::about()
{
    RecordingShell shell;
    FakePrompter prompter;
    const AppPaths paths;
    AboutDialog dialog(shell, paths, prompter);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Chronelle"));
    QCOMPARE(child<QLabel>(&dialog, "versionLabel")->text(), QStringLiteral("1.0 (Build 0256)"));
    QCOMPARE(child<QLabel>(&dialog, "dateLabel")->text(), QStringLiteral("01 Sep 2002"));
    QCOMPARE(child<QLabel>(&dialog, "authorLabel")->text(), QLatin1String(Product::Author));
    QCOMPARE(child<QLabel>(&dialog, "websiteLink")->text(), QLatin1String(Product::HomePage));
    QVERIFY(skipsTaskbar(&dialog));

    QTest::mouseClick(child<QPushButton>(&dialog, "acknowledgementsButton"), Qt::LeftButton);
    QCOMPARE(prompter.asked, QList<int>{17});
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
}

// The link underlines while pointed at, and opens the home page (kind 4) by mouse or keyboard,
// leaving the dialog open.
void TestDialogs::aboutLink()
{
    RecordingShell shell;
    FakePrompter prompter;
    const AppPaths paths;
    AboutDialog dialog(shell, paths, prompter);
    dialog.show();
    auto *link = child<LinkLabel>(&dialog, "websiteLink");
    QVERIFY(!link->isUnderlined());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(link, &enter);
    QVERIFY(link->isUnderlined());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QVERIFY(!link->isUnderlined());

    const QString home = QLatin1String(Product::HomePage);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(shell.opened, QStringList{home});
    link->setFocus();
    QTest::keyClick(link, Qt::Key_Return);
    QCOMPARE(shell.opened, (QStringList{home, home}));
    QVERIFY(dialog.isVisible());
}

void TestDialogs::keyboardAndNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inTaskbar");
    QTest::newRow("password") << QStringLiteral("password") << true;
    QTest::newRow("themes") << QStringLiteral("themes") << true;
    QTest::newRow("tip") << QStringLiteral("tip") << true;
    QTest::newRow("about") << QStringLiteral("about") << false;
}

// Every control can be reached with Tab and has a name for assistive technology; every dialog
// but About has a taskbar entry of its own.
void TestDialogs::keyboardAndNames()
{
    QFETCH(QString, kind);
    QFETCH(bool, inTaskbar);

    Dialogs dialogs;
    const std::unique_ptr<QDialog> dialog = dialogs.make(kind);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
    QCOMPARE(skipsTaskbar(dialog.get()), !inTaskbar);

    QList<QWidget *> controls;
    for (QWidget *w : dialog->findChildren<QWidget *>())
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) ||
            qobject_cast<QComboBox *>(w) || qobject_cast<QSlider *>(w) ||
            qobject_cast<LinkLabel *>(w))
            controls << w;
    QVERIFY(!controls.isEmpty());
    for (QWidget *control : controls) {
        const QString name = control->objectName();
        QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(name));
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), qPrintable(name));
    }
    // Tab visits every control.
    QSet<QWidget *> visited;
    QWidget *start = QApplication::focusWidget();
    QVERIFY(start);
    for (int i = 0; i < 2 * controls.size(); ++i) {
        visited << QApplication::focusWidget();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget *control : controls)
        QVERIFY2(visited.contains(control), qPrintable(control->objectName()));
}

void TestDialogs::nothingClipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("theme");
    for (const char *kind : {"password", "password ask", "password unreadable", "themes", "tip",
                             "about", "task editor", "message 1", "message 3", "message 17"})
        for (int theme = 0; theme < ThemeEngine::ThemeCount; ++theme)
            QTest::addRow("%s, %s", kind, qPrintable(ThemeEngine::themeName(theme)))
                << QString::fromLatin1(kind) << theme;
}

// Every caption fits its control in every theme, under the application's style sheet as the
// program runs it: when the dialog opens, and after every change the themes dialog makes while it
// is open (each change puts a new style sheet on the application, which polishes every open
// window again). The dialog opens in the theme before `theme`, then the themes dialog switches
// to `theme` and moves both sliders to their ends.
void TestDialogs::nothingClipped()
{
    QFETCH(QString, kind);
    QFETCH(int, theme);
    AppliedLook applied;
    ThemeEngine &look = applied.engine;
    look.setThemeClass((theme + ThemeEngine::ThemeCount - 1) % ThemeEngine::ThemeCount);
    look.attach(qApp);
    Dialogs dialogs;
    dialogs.themes = &look;
    const std::unique_ptr<QDialog> dialog = dialogs.make(kind);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The changes are made in the themes dialog, the one under test or one beside it.
    Config config;
    std::unique_ptr<ThemesDialog> beside;
    auto *themes = qobject_cast<ThemesDialog *>(dialog.get());
    if (!themes) {
        beside = std::make_unique<ThemesDialog>(look, config);
        beside->show();
        themes = beside.get();
    }
    auto *switcher = child<QComboBox>(themes, "themeSwitcher");
    auto *hue = child<QSlider>(themes, "hueSlider");
    auto *brightness = child<QSlider>(themes, "brightnessSlider");

    const std::pair<const char *, std::function<void()>> steps[] = {
        {"opened", [] {}},
        {"theme switched", [&] { switcher->setCurrentIndex(theme); }},
        {"hue -100", [&] { hue->setValue(-100); }},
        {"hue 100", [&] { hue->setValue(100); }},
        {"brightness -100", [&] { brightness->setValue(-100); }},
        {"brightness 100", [&] { brightness->setValue(100); }},
    };
    for (const auto &[step, change] : steps) {
        change();
        QCoreApplication::processEvents();
        const QString clipped = clippedText(dialog.get());
        QVERIFY2(clipped.isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(step), clipped)));
    }
    QCOMPARE(look.themeClass(), theme);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
