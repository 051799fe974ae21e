#include "resource_pages.h"

#include <QDirIterator>
#include <QLoggingCategory>
#include <QResource>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcMemory, "chronelle.memory")

namespace {

// Where the module `base` (as dladdr gives it) lies in memory: from its lowest to its highest
// loaded segment.
struct ModuleRange {
    quintptr base = 0, begin = 0, end = 0;
};

int findModule(dl_phdr_info *info, size_t, void *data)
{
    auto *range = static_cast<ModuleRange *>(data);
    if (info->dlpi_addr != range->base)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD)
            continue;
        const quintptr start = info->dlpi_addr + segment.p_vaddr;
        range->begin = range->begin ? std::min(range->begin, start) : start;
        range->end = std::max(range->end, quintptr(start + segment.p_memsz));
    }
    return 1;
}

} // namespace

ResourceSpan builtInResourceSpan()
{
    // The module this code is linked into holds the built-in files; Qt's libraries register
    // resources of their own, which lie in other mappings and are not ours to release. One look
    // at the module's segments, then a comparison per file (a dladdr per file costs milliseconds).
    Dl_info self;
    if (::dladdr(reinterpret_cast<void *>(&builtInResourceSpan), &self) == 0)
        return {};
    ModuleRange module;
    module.base = quintptr(self.dli_fbase);
    // An executable built as PIE reports its load address as dlpi_addr; one that is not reports
    // 0 there while dladdr gives its ELF header's address.
    if (::dl_iterate_phdr(findModule, &module) == 0) {
        module.base = 0;
        ::dl_iterate_phdr(findModule, &module);
    }
    if (module.end <= module.begin)
        return {};
    ResourceSpan span;
    QDirIterator it(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QResource file(it.next());
        const uchar *data = file.data();
        if (!data || quintptr(data) < module.begin || quintptr(data) >= module.end)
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
