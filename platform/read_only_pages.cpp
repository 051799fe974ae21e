#include "read_only_pages.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcMemory, "chronelle.memory")

namespace {

// A byte of this module's read-only data: the segments are looked for in its module.
constexpr char ModuleMarker[] = "read-only pages";

struct SegmentSearch {
    quintptr inside = 0;
    bool withCode = true;
    QList<PageSpan> spans;
};

// A debugger's breakpoints live in private copies of the code pages, which a release would
// discard: code is left alone while the program is traced.
bool traced()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    }
    return false;
}

int findReadOnlySegments(dl_phdr_info *info, size_t, void *data)
{
    auto *search = static_cast<SegmentSearch *>(data);
    QList<PageSpan> spans;
    bool ours = false;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0 ||
            ((segment.p_flags & PF_X) != 0 && !search->withCode))
            continue;
        const quintptr start = info->dlpi_addr + segment.p_vaddr;
        const quintptr end = start + segment.p_memsz;
        ours = ours || (search->inside >= start && search->inside < end);
        spans.append(
            PageSpan{reinterpret_cast<const uchar *>(start), reinterpret_cast<const uchar *>(end)});
    }
    if (!ours)
        return 0;
    search->spans = spans;
    return 1;
}

} // namespace

QList<PageSpan> readOnlySegments()
{
    // One look at the module's segments. (Qt's libraries keep their own resources in their own
    // mappings, which are not this program's to release.)
    SegmentSearch search;
    search.inside = quintptr(&ModuleMarker[0]);
    search.withCode = !traced();
    ::dl_iterate_phdr(findReadOnlySegments, &search);
    return search.spans;
}

qint64 releasePages(const PageSpan &span)
{
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(span.begin) + page - 1) & ~(page - 1);
    const quintptr last = quintptr(span.end) & ~(page - 1);
    if (!span.begin || last <= first)
        return 0;
    // Pages of the executable file never written: dropping them discards nothing that cannot be
    // read again, and the next access maps them anew.
    if (::madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED) != 0) {
        qCWarning(lcMemory) << "cannot release read-only pages:" << std::strerror(errno);
        return -1;
    }
    return qint64(last - first);
}
