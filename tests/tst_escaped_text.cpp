/*
 * Runs the codec through tables of rows, one test call per row. The first table feeds fixed
 * escaped text to unescape and expects either the exact result or a refusal; the second pairs
 * plain text with its escaped form and checks both directions. Each row carries a Format value,
 * which escapesOf turns into the escape set handed to the codec.
 */
#include "core/storage/escaped_text.h"

#include <QTest>

// The one backslash codec behind the command protocol and the snoozes file: each format reads
// exactly the escapes it writes and refuses the others.
class TestEscapedText : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyItsOwnEscapes_data();
    void readsOnlyItsOwnEscapes();
    void writesWhatItReads_data();
    void writesWhatItReads();
};

namespace {

enum class Format { CommandProtocol, SnoozeFile };

EscapedText::Escapes escapesOf(Format format)
{
    return format == Format::CommandProtocol
               ? EscapedText::Escapes(EscapedText::CommandProtocolEscapes)
               : EscapedText::Escapes(EscapedText::SnoozeFileEscapes);
}

} // namespace

void TestEscapedText::readsOnlyItsOwnEscapes_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("written");
    // What the written text reads as; a null string where the text is refused.
    QTest::addColumn<QString>("read");

    // Default-constructed and so null, while the QStringLiteral("") of the "empty" row is empty
    // but not null. Writing QString() there would turn a successful empty read into an expected
    // refusal.
    const QString refused;
    struct Case {
        const char *name;
        QString written;
        QString command;
        QString snooze;
    };
    // In "escaped backslash before n" the text is a, two backslashes, n, b and must read as a, one
    // backslash, n, b: the pair is consumed together, so its second half cannot start a line feed
    // escape.
    const Case cases[] = {
        {"plain text", QStringLiteral("a=b ünï 茶"), QStringLiteral("a=b ünï 茶"),
         QStringLiteral("a=b ünï 茶")},
        {"empty", QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {"backslash", QStringLiteral("a\\\\b"), QStringLiteral("a\\b"), QStringLiteral("a\\b")},
        {"line feed", QStringLiteral("a\\nb"), QStringLiteral("a\nb"), QStringLiteral("a\nb")},
        {"escaped backslash before n", QStringLiteral("a\\\\nb"), QStringLiteral("a\\nb"),
         QStringLiteral("a\\nb")},
        {"tab", QStringLiteral("a\\tb"), refused, QStringLiteral("a\tb")},
        {"carriage return", QStringLiteral("a\\rb"), refused, QStringLiteral("a\rb")},
        {"raw tab kept", QStringLiteral("a\tb"), QStringLiteral("a\tb"), QStringLiteral("a\tb")},
        {"unknown letter", QStringLiteral("a\\xb"), refused, refused},
        {"upper-case N", QStringLiteral("a\\Nb"), refused, refused},
        {"backslash at the end", QStringLiteral("ab\\"), refused, refused},
        {"lone backslash", QStringLiteral("\\"), refused, refused},
        {"odd backslashes at the end", QStringLiteral("a\\\\\\"), refused, refused},
    };
    // Each case becomes two rows, one per format; the prefix keeps their names apart.
    for (const Case &c : cases) {
        QTest::addRow("command protocol: %s", c.name)
            << Format::CommandProtocol << c.written << c.command;
        QTest::addRow("snoozes file: %s", c.name) << Format::SnoozeFile << c.written << c.snooze;
    }
}

void TestEscapedText::readsOnlyItsOwnEscapes()
{
    QFETCH(Format, format);
    QFETCH(QString, written);
    QFETCH(QString, read);

    const std::optional<QString> got = EscapedText::unescape(written, escapesOf(format));
    if (read.isNull()) {
        QVERIFY2(!got, qPrintable(QStringLiteral("read as \"%1\"").arg(got.value_or(QString()))));
        return;
    }
    // Ends the test on an empty optional before it is dereferenced.
    QVERIFY(got);
    QCOMPARE(*got, read);
}

void TestEscapedText::writesWhatItReads_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");

    // Holds a tab and a carriage return, which the command protocol leaves raw and the snoozes
    // file escapes, and ends in a backslash, which must come out doubled.
    const QString awkward = QStringLiteral("1\\2\n3\t4\r\n\\n\\");
    QTest::newRow("command protocol")
        << Format::CommandProtocol << awkward << QStringLiteral("1\\\\2\\n3\t4\r\\n\\\\n\\\\");
    QTest::newRow("snoozes file") << Format::SnoozeFile << awkward
                                  << QStringLiteral("1\\\\2\\n3\\t4\\r\\n\\\\n\\\\");
    QTest::newRow("command protocol, nothing to escape")
        << Format::CommandProtocol << QStringLiteral("ünï 茶") << QStringLiteral("ünï 茶");
}

void TestEscapedText::writesWhatItReads()
{
    QFETCH(Format, format);
    QFETCH(QString, text);
    QFETCH(QString, written);

    // Each direction is compared with the literal, not with the other's result, so a mistake
    // shared by escape and unescape still shows.
    QCOMPARE(EscapedText::escape(text, escapesOf(format)), written);
    QCOMPARE(EscapedText::unescape(written, escapesOf(format)), std::optional<QString>(text));
}

QTEST_GUILESS_MAIN(TestEscapedText)
#include "tst_escaped_text.moc"
