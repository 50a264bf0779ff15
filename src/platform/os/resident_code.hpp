#pragma once

#include <cstddef>
#include <cstdint>
#include <link.h>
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

// The page-aligned ranges of a loaded object's segments that are not writable (its code and
// read-only data), from its program headers as the dynamic linker reports them. The dynamic
// linker leaves them as the file holds them, unless the object has text relocations.
std::vector<AddressRange> read_only_segments(std::uintptr_t load_address,
                                             std::span<const ElfW(Phdr)> headers,
                                             std::size_t page_size);

// Whether the object's dynamic section asks for text relocations, which modify its code pages.
bool has_text_relocations(std::uintptr_t load_address, std::span<const ElfW(Phdr)> headers);

// Takes the resident pages of the read-only segments of the loaded libraries whose file name
// starts with one of `file_prefixes` out of this process's resident set; the kernel reads them
// again from the file (mostly from its cache) when they are next used. For libraries that a run
// needs only for a while.
void release_library_code(std::span<const std::string_view> file_prefixes);

} // namespace zelvo::os
