#include "platform/os/resident_code.hpp"

#include <array>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <link.h>
#include <string>

namespace zelvo {
namespace {

constexpr std::size_t page = 0x1000;
constexpr std::uintptr_t base = 0x7f0000000000;

ElfW(Phdr) segment(ElfW(Word) type, ElfW(Word) flags, ElfW(Addr) address, ElfW(Xword) size) {
    ElfW(Phdr) header{};
    header.p_type = type;
    header.p_flags = flags;
    header.p_vaddr = address;
    header.p_memsz = size;
    return header;
}

// A library laid out as the linker writes one: headers and read-only data, code, more read-only
// data, then the writable segment whose start the dynamic linker makes read-only once it has
// relocated it. Only the segments that are not writable count, widened to whole pages.
TEST(ResidentCode, ReadOnlySegmentsAreTheNonWritableLoadSegments) {
    const std::vector<ElfW(Phdr)> headers = {
        segment(PT_PHDR, PF_R, 0x40, 0x2a0),
        segment(PT_LOAD, PF_R, 0x0, 0x3f20),
        segment(PT_LOAD, PF_R | PF_X, 0x4000, 0x10a31),
        segment(PT_LOAD, PF_R, 0x15000, 0x2000),
        segment(PT_LOAD, PF_R | PF_W, 0x17e10, 0x1310),
        segment(PT_GNU_RELRO, PF_R, 0x17e10, 0x1f0),
        segment(PT_DYNAMIC, PF_R | PF_W, 0x18000, 0x200),
        segment(PT_LOAD, PF_R, 0x1a000, 0),
    };
    const std::vector<os::AddressRange> expected = {
        {base, 0x4000}, {base + 0x4000, 0x11000}, {base + 0x15000, 0x2000}};
    EXPECT_EQ(os::read_only_segments(base, headers, page), expected);
    EXPECT_TRUE(os::read_only_segments(base, {}, page).empty());
}

// Text relocations, named by their own entry or by a flag, modify the code pages.
TEST(ResidentCode, TextRelocationsAreReadFromTheDynamicSection) {
    const auto has_text_relocations = [](std::vector<ElfW(Dyn)> entries) {
        entries.push_back({DT_NULL, {0}});
        const std::vector<ElfW(Phdr)> headers = {
            segment(PT_LOAD, PF_R, 0x0, 0x1000),
            segment(PT_DYNAMIC, PF_R | PF_W, 0x0, entries.size() * sizeof(ElfW(Dyn)))};
        return os::has_text_relocations(reinterpret_cast<std::uintptr_t>(entries.data()), headers);
    };
    EXPECT_FALSE(has_text_relocations({}));
    EXPECT_FALSE(has_text_relocations({{DT_FLAGS, {DF_BIND_NOW}}, {DT_FLAGS_1, {DF_1_NOW}}}));
    EXPECT_TRUE(has_text_relocations({{DT_TEXTREL, {0}}}));
    EXPECT_TRUE(has_text_relocations({{DT_FLAGS, {DF_BIND_NOW | DF_TEXTREL}}}));
    EXPECT_FALSE(os::has_text_relocations(0, std::vector{segment(PT_LOAD, PF_R, 0x0, 0x1000)}));
}

// The resident size of a library's code (its executable mappings).
std::size_t resident_code_kib(std::string_view library) {
    std::ifstream file("/proc/self/smaps");
    std::size_t total = 0;
    bool counting = false;
    for (std::string line; std::getline(file, line);) {
        if (!line.substr(0, line.find(' ')).ends_with(':')) {
            const auto permissions = line.substr(line.find(' ') + 1, 4);
            counting = line.find(library) != std::string::npos && permissions == "r-xp";
            continue;
        }
        if (counting && line.starts_with("Rss:")) {
            total += std::stoul(line.substr(4));
        }
    }
    return total;
}

// Released code leaves the resident set and still runs when it is called again.
TEST(ResidentCode, ReleasedLibraryCodeLeavesAndStillRuns) {
    constexpr std::string_view library = "libfmt.so";
    EXPECT_EQ(fmt::format("{:>6.2f}|{}", 3.14159, "x"), "  3.14|x");
    ASSERT_GT(resident_code_kib(library), 0U) << "the test needs fmt as a shared library";

    const std::array<std::string_view, 1> released = {library};
    os::release_library_code(released);
    const std::size_t after = resident_code_kib(library);

    EXPECT_EQ(fmt::format("{:>6.2f}|{}", 2.71828, "y"), "  2.72|y");
    EXPECT_EQ(after, 0U);
}

} // namespace
} // namespace zelvo
