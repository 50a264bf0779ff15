#include "platform/os/resident_code.hpp"

#include <array>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>

namespace zelvo {
namespace {

constexpr std::array<std::string_view, 2> wanted = {"libcurl.so", "libldap-"};

// Smaps as Linux writes it, cut to the fields that matter: each mapping's header line, its
// resident size and its anonymous (modified) pages.
constexpr std::string_view smaps_text =
    "7f0000000000-7f0000010000 r--p 00000000 08:01 11 /usr/lib/x86_64-linux-gnu/libcurl.so.4.8.0\n"
    "Rss:                  64 kB\n"
    "Anonymous:             0 kB\n"
    "7f0000010000-7f0000090000 r-xp 00010000 08:01 11 /usr/lib/x86_64-linux-gnu/libcurl.so.4.8.0\n"
    "Rss:                 512 kB\n"
    "Anonymous:             0 kB\n"
    "7f0000090000-7f0000094000 r--p 00090000 08:01 11 /usr/lib/x86_64-linux-gnu/libcurl.so.4.8.0\n"
    "Rss:                  16 kB\n"
    "Anonymous:            16 kB\n"
    "7f0000094000-7f0000096000 rw-p 00094000 08:01 11 /usr/lib/x86_64-linux-gnu/libcurl.so.4.8.0\n"
    "Rss:                   8 kB\n"
    "Anonymous:             0 kB\n"
    "7f00000a0000-7f00000b0000 r-xp 00000000 08:01 12 /usr/lib/x86_64-linux-gnu/libldap-2.5.so.0\n"
    "Rss:                  64 kB\n"
    "Anonymous:             0 kB\n"
    "7f00000b0000-7f00000c0000 r-xp 00000000 08:01 13 /usr/lib/x86_64-linux-gnu/libc.so.6\n"
    "Rss:                  64 kB\n"
    "Anonymous:             0 kB\n"
    "7f00000c0000-7f00000d0000 r-xp 00000000 08:01 14 /opt/libcurl.so.9/other.so\n"
    "Anonymous:             0 kB\n"
    "7f00000d0000-7f00000e0000 r-xp 00000000 08:01 15 /usr/lib/libcurl.so.4 (deleted)\n"
    "Rss:                  64 kB\n"
    "7f00000e0000-7f00000f0000 r--p 00000000 00:00 0 \n"
    "Anonymous:             0 kB\n"
    "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]\n"
    "Anonymous:           132 kB\n";

// Only the named libraries' mappings that hold nothing but the file's own pages: not the
// relocated read-only data, not the writable data, not other files, not a mapping whose
// anonymous pages are not reported, not memory without a file.
TEST(ResidentCode, FindsUnmodifiedMappingsOfNamedLibraries) {
    const std::vector<os::AddressRange> expected = {
        {0x7f0000000000, 0x10000}, {0x7f0000010000, 0x80000}, {0x7f00000a0000, 0x10000}};
    EXPECT_EQ(os::unmodified_library_mappings(smaps_text, wanted), expected);
    EXPECT_TRUE(os::unmodified_library_mappings("", wanted).empty());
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
