#include "resource_pages.h"

#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcMemory, "chronelle.memory")

namespace {

// A byte of this module's read-only data: the segment that holds it holds the built-in files.
constexpr char ReadOnlyDataMarker[] = "built-in files";

struct SegmentSearch {
    quintptr inside = 0;
    ResourceSpan span;
};

int findReadOnlySegment(dl_phdr_info *info, size_t, void *data)
{
    auto *search = static_cast<SegmentSearch *>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & (PF_W | PF_X)) != 0)
            continue;
        const quintptr start = info->dlpi_addr + segment.p_vaddr;
        const quintptr end = start + segment.p_memsz;
        if (search->inside >= start && search->inside < end) {
            search->span = {reinterpret_cast<const uchar *>(start),
                            reinterpret_cast<const uchar *>(end)};
            return 1;
        }
    }
    return 0;
}

} // namespace

ResourceSpan builtInResourceSpan()
{
    // The resource compiler puts the built-in files into this module's read-only data, beside
    // its other constants (Qt's libraries keep their own resources in their own mappings). The
    // whole segment is taken: one look at the module's segments, where walking every built-in
    // file to find the exact ends took milliseconds of the clock's first seconds.
    SegmentSearch search;
    search.inside = quintptr(&ReadOnlyDataMarker[0]);
    ::dl_iterate_phdr(findReadOnlySegment, &search);
    return search.span;
}

qint64 releaseResourcePages(const ResourceSpan &span)
{
    const auto page = quintptr(::sysconf(_SC_PAGESIZE));
    const quintptr first = (quintptr(span.begin) + page - 1) & ~(page - 1);
    const quintptr last = quintptr(span.end) & ~(page - 1);
    if (!span.begin || last <= first)
        return 0;
    // Read-only pages of the executable file, never written: dropping them discards nothing that
    // cannot be read again, and the next access maps them anew.
    if (::madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED) != 0) {
        qCWarning(lcMemory) << "cannot release the built-in files' pages:" << std::strerror(errno);
        return -1;
    }
    return qint64(last - first);
}
