#include "resource_pages.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QResource>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcMemory, "chronelle.memory")

ResourceSpan builtInResourceSpan()
{
    // The module this code is linked into holds the built-in files; Qt's libraries register
    // resources of their own, which lie in other mappings and are not ours to release.
    Dl_info self;
    if (::dladdr(reinterpret_cast<void *>(&builtInResourceSpan), &self) == 0)
        return {};
    ResourceSpan span;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QResource file(it.next());
        const uchar *data = file.data();
        Dl_info where;
        if (!data || ::dladdr(data, &where) == 0 || where.dli_fbase != self.dli_fbase)
            continue;
        const uchar *end = data + file.size();
        span.begin = span.begin ? std::min(span.begin, data) : data;
        span.end = std::max(span.end, end);
    }
    return span;
}

qint64 releaseResourcePages(const ResourceSpan &span)
{
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(span.begin) + page - 1) & ~(page - 1);
    const quintptr last = quintptr(span.end) & ~(page - 1);
    if (!span.begin || last <= first)
        return 0;
    // Read-only pages of the executable file: dropping them discards nothing that cannot be read
    // again, and the next access maps them anew.
    if (::madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED) != 0) {
        qCWarning(lcMemory) << "cannot release the built-in files' pages:" << std::strerror(errno);
        return -1;
    }
    return qint64(last - first);
}
