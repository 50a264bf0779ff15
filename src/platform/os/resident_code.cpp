/*
 * Removes the resident pages of the read-only segments of selected loaded libraries from memory.
 * release_library_code walks every loaded object with dl_iterate_phdr. For each one,
 * collect_read_only_segments keeps it only if its file name matches a prefix and it has no text
 * relocations. It then appends that object's page-rounded, non-writable load segments to the
 * shared LibrarySearch. Once the walk is done, each collected range is advised MADV_DONTNEED.
 */
#include "platform/os/resident_code.hpp"

#include <algorithm>
#include <iterator>
#include <sys/mman.h>
#include <unistd.h>

namespace zelvo::os {
namespace {

// Only the part after the last slash is compared; a path with no slash is compared as a whole.
bool has_wanted_name(std::string_view path, std::span<const std::string_view> file_prefixes) {
    const auto slash = path.rfind('/');
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::ranges::any_of(
        file_prefixes, [name](std::string_view prefix) { return name.starts_with(prefix); });
}

// Carries the inputs and the collected ranges through dl_iterate_phdr's untyped data pointer.
struct LibrarySearch {
    std::span<const std::string_view> file_prefixes;
    std::size_t page_size = 0;
    std::vector<AddressRange> ranges;
};

int collect_read_only_segments(dl_phdr_info* info, std::size_t, void* data) {
    auto& search = *static_cast<LibrarySearch*>(data);
    if (info->dlpi_name == nullptr || !has_wanted_name(info->dlpi_name, search.file_prefixes)) {
        // Returning zero keeps dl_iterate_phdr going; a nonzero value would stop the walk.
        return 0;
    }
    const std::span<const ElfW(Phdr)> headers(info->dlpi_phdr, info->dlpi_phnum);
    // Dropping pages that relocation has patched would reload the file's unpatched bytes, so such
    // objects are skipped entirely.
    if (has_text_relocations(info->dlpi_addr, headers)) {
        return 0;
    }
    std::ranges::copy(read_only_segments(info->dlpi_addr, headers, search.page_size),
                      std::back_inserter(search.ranges));
    return 0;
}

} // namespace

std::vector<AddressRange> read_only_segments(std::uintptr_t load_address,
                                             std::span<const ElfW(Phdr)> headers,
                                             std::size_t page_size) {
    std::vector<AddressRange> ranges;
    for (const auto& header : headers) {
        // Only loadable segments that are not writable and not empty are kept.
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W) != 0 || header.p_memsz == 0) {
            continue;
        }
        // The start is rounded down and the end rounded up to whole pages. With a 4096-byte page,
        // p_vaddr 0x1234 and p_memsz 0x100 give start 0x1000 and end 0x2000 above the load
        // address, a length of 4096.
        const std::uintptr_t start = (load_address + header.p_vaddr) / page_size * page_size;
        const std::uintptr_t end =
            (load_address + header.p_vaddr + header.p_memsz + page_size - 1) / page_size *
            page_size;
        ranges.push_back({start, static_cast<std::size_t>(end - start)});
    }
    return ranges;
}

bool has_text_relocations(std::uintptr_t load_address, std::span<const ElfW(Phdr)> headers) {
    // Only the first PT_DYNAMIC header is used. An object without one has no dynamic section and
    // is treated as having no text relocations.
    const auto dynamic = std::ranges::find(headers, PT_DYNAMIC, &ElfW(Phdr)::p_type);
    if (dynamic == headers.end()) {
        return false;
    }
    // The dynamic section's address is relative to the load address, and its entries run until
    // DT_NULL.
    for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(load_address + dynamic->p_vaddr);
         entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_TEXTREL ||
            (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL) != 0)) {
            return true;
        }
    }
    return false;
}

void release_library_code(std::span<const std::string_view> file_prefixes) {
    LibrarySearch search{file_prefixes, static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), {}};
    dl_iterate_phdr(collect_read_only_segments, &search);
    for (const auto& range : search.ranges) {
        madvise(reinterpret_cast<void*>(range.start), range.length, MADV_DONTNEED);
    }
}

} // namespace zelvo::os
