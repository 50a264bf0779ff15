/*
 * Tests the Windows temporary-file helpers: reading the system temporary folder, creating uniquely
 * named folders with a random or injected suffix, creating new files that never reuse an existing
 * path, and drawing random suffixes. Error cases are checked through the text that
 * describe_io_error produces, which must end with the quoted path. Each fixture test works in its
 * own scratch folder, and where the system folder is read, TMP is pointed at that scratch folder.
 */
#include "platform/archive/temporary_files.hpp"
#include "platform/os/path_text.hpp"
#include "platform/win32/os_error_text.hpp"
#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"
#include "test_support.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>

namespace zelvo::win32 {
namespace {

namespace fs = std::filesystem;

// The path as an i/o error text shows it: between double quotes, each backslash doubled.
std::string quoted_in_error(const std::wstring& path) {
    std::string quoted = "\"";
    // The lossy conversion turns an unpaired surrogate into a replacement character, as the error
    // text does.
    for (const char c : to_utf8_lossy(path)) {
        quoted += c;
        // For example, C:\a becomes "C:\\a" in quotes.
        if (c == '\\') {
            quoted += c;
        }
    }
    return quoted + "\"";
}

class WindowsTemporaryFiles : public ::testing::Test {
protected:
    void SetUp() override { scratch_ = test::make_scratch_folder(L"zelvo-temporary"); }
    void TearDown() override { fs::remove_all(scratch_); }

    fs::path scratch_;
};

TEST_F(WindowsTemporaryFiles, TheSystemTemporaryFolderIsTheOneWindowsReports) {
    const test::ScopedEnvironmentVariable tmp(L"TMP", scratch_.wstring());
    const auto folder = system_temporary_folder();
    ASSERT_TRUE(folder.has_value()) << describe_io_error(folder.error());
    // The folder is reported with a trailing backslash.
    EXPECT_EQ(folder->native(), scratch_.wstring() + L"\\");
    EXPECT_TRUE(folder->is_absolute());
}

TEST_F(WindowsTemporaryFiles, AFolderNameThatIsNotUnicodeIsAnIoFailureWithItsPath) {
    // 0xD800 is followed by 'x' instead of a low surrogate, so the name has no valid UTF-8 form.
    const std::wstring unpaired = scratch_.wstring() + L"\\Temp\xD800x\\";
    const test::ScopedEnvironmentVariable tmp(L"TMP", unpaired);
    const auto folder = system_temporary_folder();
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().kind, IoErrorKind::invalid_filename);
    EXPECT_EQ(describe_io_error(folder.error()),
              "invalid filename at path " + quoted_in_error(unpaired));
    // The path shown in the error keeps its other characters, with the replacement character's
    // UTF-8 bytes in place of the unpaired unit.
    EXPECT_NE(describe_io_error(folder.error()).find("Temp\xEF\xBF\xBDx"), std::string::npos);
}

TEST_F(WindowsTemporaryFiles, CreatesANewFolderNamedByPrefixAndSixRandomCharacters) {
    const auto first = create_unique_folder(scratch_, "Zelvo-1.3.0-updater-");
    // Two calls with the same prefix must give two different existing folders.
    const auto second = create_unique_folder(scratch_, "Zelvo-1.3.0-updater-");
    ASSERT_TRUE(first.has_value()) << describe_io_error(first.error());
    ASSERT_TRUE(second.has_value());
    const std::regex name("Zelvo-1\\.3\\.0-updater-[A-Za-z0-9]{6}");
    EXPECT_TRUE(std::regex_match(path_text(first->filename()), name));
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(fs::is_directory(*first));
    EXPECT_EQ(first->parent_path(), scratch_);
}

TEST_F(WindowsTemporaryFiles, ClashesDrawNewNamesAndTooManyEndWithTheFixedText) {
    // The first suffix drawn then clashes with this folder.
    fs::create_directory(scratch_ / L"p-taken1");
    std::vector<std::string> suffixes = {"taken1", "fresh1"};
    std::size_t next = 0;
    const auto folder = create_unique_folder(
        scratch_, "p-", [&]() { return std::expected<std::string, IoError>(suffixes[next++]); });
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, scratch_ / L"p-fresh1");

    const auto exhausted = create_unique_folder(
        scratch_, "p-", [] { return std::expected<std::string, IoError>("taken1"); });
    ASSERT_FALSE(exhausted.has_value());
    EXPECT_EQ(describe_io_error(exhausted.error()),
              "too many temporary files exist at path " + quoted_in_error(scratch_.wstring()));
}

TEST_F(WindowsTemporaryFiles, ErrorsCarryTheSystemMessageAndTheWindowsPath) {
    // The parent folder does not exist, so creation fails with ERROR_PATH_NOT_FOUND; the error
    // names the full candidate path, including the p-AAAAAA folder.
    const fs::path missing = scratch_ / L"missing";
    const auto folder = create_unique_folder(
        missing, "p-", [] { return std::expected<std::string, IoError>("AAAAAA"); });
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().kind, IoErrorKind::not_found);
    EXPECT_EQ(describe_io_error(folder.error()),
              describe_os_error(ERROR_PATH_NOT_FOUND) + " at path " +
                  quoted_in_error((missing / L"p-AAAAAA").wstring()));
}

TEST_F(WindowsTemporaryFiles, ANewFileIsWrittenWholeAndNeverOpensAnExistingOne) {
    const fs::path existing = scratch_ / L"existing.msi";
    // The temporary stream writes and closes at the end of the statement, so the file exists
    // before create_new_file runs.
    std::ofstream(existing) << "old";
    const auto over_existing = create_new_file(existing);
    ASSERT_FALSE(over_existing.has_value());
    EXPECT_EQ(over_existing.error().kind, IoErrorKind::already_exists);
    EXPECT_EQ(describe_io_error(over_existing.error()), describe_os_error(ERROR_FILE_EXISTS) +
                                                            " at path " +
                                                            quoted_in_error(existing.wstring()));

    // A space and a non-ASCII character check that the wide path reaches the system intact.
    const fs::path path = scratch_ / L"new \u00FC.exe";
    auto file = create_new_file(path);
    ASSERT_TRUE(file.has_value()) << describe_io_error(file.error());
    const std::vector<std::uint8_t> bytes = {0x4D, 0x5A, 0x00, 0xFF};
    // write_all and close must both succeed before the bytes are read back and compared exactly.
    ASSERT_TRUE(file->write_all(bytes).has_value());
    ASSERT_TRUE(file->close().has_value());
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(written), {}), bytes);
}

TEST_F(WindowsTemporaryFiles, ANewFileDoesNotFollowALinkInItsPlace) {
    const fs::path target = scratch_ / L"target.exe";
    const fs::path link = scratch_ / L"link.exe";
    // The link points to a target that does not exist. Creating links can fail without privileges,
    // in which case the test is skipped.
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), 0) ||
        !fs::is_symlink(fs::symlink_status(link))) {
        GTEST_SKIP() << "symbolic links cannot be made here";
    }
    // Creation must fail and must not create the target through the link.
    EXPECT_FALSE(create_new_file(link).has_value());
    EXPECT_FALSE(fs::exists(target));
}

TEST(WindowsRandomNames, SuffixesUseTheNameAlphabet) {
    const std::regex suffix("[A-Za-z0-9]{6}");
    // One hundred draws, each required to be exactly six letters or digits.
    for (int round = 0; round < 100; ++round) {
        const auto drawn = random_name_suffix();
        ASSERT_TRUE(drawn.has_value()) << describe_io_error(drawn.error());
        EXPECT_TRUE(std::regex_match(*drawn, suffix)) << *drawn;
    }
}

} // namespace
} // namespace zelvo::win32
