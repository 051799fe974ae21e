#include "platform/resource_pages.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QTest>

#include <unistd.h>

namespace {

// How many pages of `span` this process has mapped (the present bit of /proc/self/pagemap,
// readable by every process for its own pages).
int mappedPages(const ResourceSpan &span)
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

} // namespace

class TestResourcePages : public QObject
{
    Q_OBJECT
private slots:
    void releasedPagesLeaveAndComeBackUnchanged();
};

void TestResourcePages::releasedPagesLeaveAndComeBackUnchanged()
{
    const ResourceSpan span = builtInResourceSpan();
    // The built-in pictures and sounds are megabytes; Qt's own resources lie elsewhere.
    QVERIFY(span.size() > 1024 * 1024);
    QVERIFY(span.size() < 64 * 1024 * 1024);

    const QByteArray before = digestOfEveryFile(); // maps every page of the span
    const int mapped = mappedPages(span);
    QVERIFY(mapped > 0);

    const qint64 released = releaseResourcePages(span);
    QVERIFY(released > span.size() - 2 * ::sysconf(_SC_PAGESIZE));
    // The segment also holds this test's own constants: the few pages it reads on the way back
    // map again, a small part of what reading every file had mapped.
    QVERIFY2(mappedPages(span) < mapped / 10,
             qPrintable(QStringLiteral("%1 of %2").arg(mappedPages(span)).arg(mapped)));

    QCOMPARE(digestOfEveryFile(), before);
    QVERIFY(mappedPages(span) > 0);
}

QTEST_GUILESS_MAIN(TestResourcePages)
#include "tst_resource_pages.moc"
