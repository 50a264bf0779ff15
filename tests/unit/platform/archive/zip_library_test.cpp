#include "archive_test_support.hpp"
#include "library_sonames.hpp"
#include "platform/archive/zip_extraction.hpp"
#include "platform/archive/zip_library.hpp"
#include "support/library_soname.hpp"
#include "support/mapped_libraries.hpp"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace zelvo {
namespace {

using test::library_is_mapped;

constexpr std::string_view zip_file_name = "libzip.so";
constexpr std::string_view crypto_file_name = "libcrypto.so";

// libzip and the crypto library it brings are not loaded when the program starts, only when the
// first archive is read. The check runs in a freshly started copy of this test program, so no
// earlier test has read one.
TEST(ZipLibraryTest, IsLoadedByTheFirstArchiveNotAtStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool at_start =
                library_is_mapped(zip_file_name) || library_is_mapped(crypto_file_name);
            const test::ScratchFolder scratch;
            test::write_file(scratch.path() / "input" / "setup.exe", "setup\n");
            const auto archive =
                test::zip_with_tool(scratch.path() / "input", {"-0"}, {"setup.exe"});
            const bool extracted = extract_zip_archive(archive, scratch.path()).has_value();
            std::fprintf(stderr, "at start %d, after reading %d, extracted %d\n", at_start,
                         library_is_mapped(zip_file_name), extracted);
            std::exit(EXIT_SUCCESS);
        },
        testing::ExitedWithCode(EXIT_SUCCESS), "at start 0, after reading 1, extracted 1");
}

// The build opens libzip by the soname of the file that pkg-config names, the library whose
// headers it compiles against, and that library is new enough.
TEST(ZipLibraryTest, OpensTheSonameOfTheLibraryTheBuildFound) {
    EXPECT_EQ(std::string(build_config::zip_soname), test::pkg_config_soname("libzip", "zip"));
    EXPECT_NE(zip_library(), nullptr);
}

} // namespace
} // namespace zelvo
