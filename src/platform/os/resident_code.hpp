#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zelvo::os {

// One range of this process's address space.
struct AddressRange {
    std::uintptr_t start = 0;
    std::size_t length = 0;

    bool operator==(const AddressRange&) const = default;
};

// The mappings in a /proc/<pid>/smaps text whose file name starts with one of `file_prefixes`
// and whose pages are the file's own: not writable and without a modified (anonymous) page, as
// the dynamic linker leaves a library's code and read-only data.
std::vector<AddressRange>
unmodified_library_mappings(std::string_view smaps,
                            std::span<const std::string_view> file_prefixes);

// Takes the resident pages of those mappings of this process out of its resident set; the kernel
// reads them again from the file (mostly from its cache) when they are next used. For libraries
// that a run needs only for a while.
void release_library_code(std::span<const std::string_view> file_prefixes);

} // namespace zelvo::os
