#include "platform/read_only_pages.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QTest>

#include <unistd.h>

namespace {

// How many pages of `span` this process has mapped (the present bit of /proc/self/pagemap,
// readable by every process for its own pages).
int mappedPages(const PageSpan &span)
{
    QFile map(QStringLiteral("/proc/self/pagemap"));
    if (!map.open(QIODevice::ReadOnly))
        return -1;
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    int mapped = 0;
    for (quintptr p = quintptr(span.begin) / page; p <= (quintptr(span.end) - 1) / page; ++p) {
        quint64 entry = 0;
        if (!map.seek(qint64(p * 8)) || map.read(reinterpret_cast<char *>(&entry), 8) != 8)
            return -1;
        mapped += int(entry >> 63);
    }
    return mapped;
}

// A digest of every built-in file's contents, read through Qt as the program reads them.
QByteArray digestOfEveryFile()
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            digest.addData(file.readAll());
    }
    return digest.result();
}

// The segment that holds the built-in files, as the program finds it.
PageSpan builtInFilesSegment()
{
    const auto *data = QResource(QStringLiteral(":/ui/app-48.png")).data();
    for (const PageSpan &span : readOnlySegments()) {
        if (data >= span.begin && data < span.end)
            return span;
    }
    return {};
}

} // namespace

class TestReadOnlyPages : public QObject
{
    Q_OBJECT
private slots:
    void releasedPagesLeaveAndComeBackUnchanged();
    void codeRunsAfterItsPagesAreReleased();
};

void TestReadOnlyPages::releasedPagesLeaveAndComeBackUnchanged()
{
    const PageSpan span = builtInFilesSegment();
    // The built-in pictures and sounds are megabytes; Qt's own resources lie elsewhere.
    QVERIFY(span.size() > 1024 * 1024);
    QVERIFY(span.size() < 64 * 1024 * 1024);

    const QByteArray before = digestOfEveryFile(); // maps every page of the span
    const int mapped = mappedPages(span);
    QVERIFY(mapped > 0);

    const qint64 released = releasePages(span);
    QVERIFY(released > span.size() - 2 * ::sysconf(_SC_PAGESIZE));
    // The segment also holds this test's own constants: the few pages it reads on the way back
    // map again, a small part of what reading every file had mapped.
    QVERIFY2(mappedPages(span) < mapped / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(mappedPages(span)).arg(mapped)));

    QCOMPARE(digestOfEveryFile(), before);
    QVERIFY(mappedPages(span) > 0);
}

void TestReadOnlyPages::codeRunsAfterItsPagesAreReleased()
{
    // Every read-only segment released, this test's code and constants among them: what runs
    // next maps its pages again and works as before.
    const QList<PageSpan> spans = readOnlySegments();
    QVERIFY(spans.size() >= 2); // at least the code and the constants
    const QByteArray before = digestOfEveryFile();
    for (const PageSpan &span : spans)
        QVERIFY(releasePages(span) >= 0);
    QCOMPARE(digestOfEveryFile(), before);
    QCOMPARE(readOnlySegments().size(), spans.size());
}

QTEST_GUILESS_MAIN(TestReadOnlyPages)
#include "tst_read_only_pages.moc"
