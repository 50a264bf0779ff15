/*
 * Exercises extract_zip_archive on archives built by the test helpers, either with the zip tool
 * from files in a scratch input folder or with a Python script from name and content pairs. Each
 * test gets a fresh ScratchFolder, and the fixture creates its input and output subfolders before
 * the body runs. Extraction targets output unless a test passes its own folder. The tests cover
 * stored entries and the owner execute bit, refusal of compressed, encrypted and symbolic-link
 * entries, damaged archives, names that leave the folder, and a destination that cannot be
 * written. Each checks both the returned ZipError and what lands on disk.
 */
#include "archive_test_support.hpp"
#include "platform/archive/zip_extraction.hpp"

#include <algorithm>
#include <gtest/gtest.h>

namespace zelvo {
namespace {

namespace fs = std::filesystem;

class ZipExtractionTest : public ::testing::Test {
protected:
    // Both subfolders are created up front because tests write their inputs under input() and
    // extract into output(). A missing destination is reported as an i/o error, as the last test
    // shows.
    ZipExtractionTest() {
        fs::create_directories(input());
        fs::create_directories(output());
    }

    fs::path input() const { return scratch_.path() / "input"; }
    fs::path output() const { return scratch_.path() / "output"; }
    const fs::path& scratch() const { return scratch_.path(); }

    // Every test extracts into the same output() folder, and the ZipError comes back as the
    // extractor returned it.
    std::expected<void, ZipError> extract(const std::vector<std::uint8_t>& archive) const {
        return extract_zip_archive(archive, output());
    }

private:
    test::ScratchFolder scratch_;
};

// fs::status follows symbolic links, so this reads the permissions of the file the path resolves
// to.
bool owner_executable(const fs::path& path) {
    return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// The -0 option stores entries without compression, and -r packs the tools folder so its file
// keeps the tools/ prefix. Modes 0755 and 0644 on the inputs let the test check that only
// setup.exe comes out with the owner execute bit.
TEST_F(ZipExtractionTest, ExtractsStoredEntriesWithTheirFoldersAndOwnerExecuteBit) {
    test::write_file(input() / "setup.exe", "#!/bin/sh\nexit 0\n", 0755);
    test::write_file(input() / "readme.txt", "read me\n", 0644);
    test::write_file(input() / "tools" / "helper.exe", "helper\n", 0644);
    const auto archive =
        test::zip_with_tool(input(), {"-0", "-r"}, {"setup.exe", "readme.txt", "tools"});

    ASSERT_TRUE(extract(archive).has_value());

    EXPECT_EQ(test::read_file(output() / "setup.exe"), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(test::read_file(output() / "readme.txt"), "read me\n");
    EXPECT_EQ(test::read_file(output() / "tools" / "helper.exe"), "helper\n");
    EXPECT_TRUE(owner_executable(output() / "setup.exe"));
    EXPECT_FALSE(owner_executable(output() / "readme.txt"));
    EXPECT_FALSE(owner_executable(output() / "tools" / "helper.exe"));
}

// A label used in failure messages, the zip tool options for the case, and the full description
// the error must produce.
struct RefusedArchiveCase {
    const char* label;
    std::initializer_list<std::string> options;
    const char* text;
};

// 8192 copies of one letter compress well, so without -0 the tool deflates the entry, and -P adds
// a password. Stored and deflated entries with a password are both reported as needing a password
// rather than as compressed.
TEST_F(ZipExtractionTest, RefusesCompressedAndEncryptedEntries) {
    test::write_file(input() / "setup.exe", std::string(8192, 'A'));
    const RefusedArchiveCase cases[] = {
        {"deflated", {}, "unsupported Zip archive: Compression method not supported"},
        {"encrypted, stored",
         {"-0", "-P", "secret"},
         "unsupported Zip archive: Password required to decrypt file"},
        {"encrypted, deflated",
         {"-P", "secret"},
         "unsupported Zip archive: Password required to decrypt file"},
    };
    // All cases share one output folder, so the exists check also shows that no earlier case left
    // setup.exe behind.
    for (const auto& [label, options, text] : cases) {
        const auto archive = test::zip_with_tool(input(), options, {"setup.exe"});
        const auto extracted = extract(archive);
        ASSERT_FALSE(extracted.has_value()) << label;
        EXPECT_EQ(extracted.error().kind, ZipError::Kind::unsupported) << label;
        EXPECT_EQ(describe_zip_error(extracted.error()), text) << label;
        EXPECT_FALSE(fs::exists(output() / "setup.exe")) << label;
    }
}

TEST_F(ZipExtractionTest, ReportsDamagedArchivesWithTheReadersReason) {
    const std::string payload = "payload-data-of-the-installer";
    test::write_file(input() / "setup.exe", payload);
    const auto archive = test::zip_with_tool(input(), {"-0"}, {"setup.exe"});

    // Four leading bytes followed by 196 bytes of 0xEE, 200 bytes in all.
    std::vector<std::uint8_t> garbage = {0x50, 0x4B, 0x03, 0x04};
    garbage.resize(200, 0xEE);
    // Only the first 40 bytes of a valid archive, so everything after them is missing.
    const std::vector<std::uint8_t> truncated(archive.begin(), archive.begin() + 40);
    std::vector<std::uint8_t> changed_data = archive;
    // A stored entry keeps its payload bytes verbatim, so the search finds them in the archive.
    // XOR with 0x20 flips one bit of the first payload byte, leaving sizes and layout intact while
    // the content differs from what the archive recorded.
    const auto at =
        std::search(changed_data.begin(), changed_data.end(), payload.begin(), payload.end());
    ASSERT_NE(at, changed_data.end());
    *at ^= 0x20;

    // Each damage must fail as invalid, and the reader's reason must fill the detail that follows
    // the fixed prefix.
    for (const auto& damaged : {garbage, truncated, changed_data}) {
        const auto extracted = extract(damaged);
        ASSERT_FALSE(extracted.has_value());
        EXPECT_EQ(extracted.error().kind, ZipError::Kind::invalid);
        EXPECT_FALSE(extracted.error().detail.empty());
        EXPECT_TRUE(describe_zip_error(extracted.error()).starts_with("invalid Zip archive: "))
            << describe_zip_error(extracted.error());
    }
}

TEST_F(ZipExtractionTest, RefusesSymbolicLinkEntries) {
    test::write_file(input() / "target.exe", "target\n");
    fs::create_symlink("/bin/sh", input() / "link.exe");
    // The -y option makes the zip tool store the link itself rather than the file it points to.
    const auto archive = test::zip_with_tool(input(), {"-0", "-y"}, {"link.exe"});

    const auto extracted = extract(archive);

    ASSERT_FALSE(extracted.has_value());
    EXPECT_EQ(extracted.error().kind, ZipError::Kind::unsupported);
    // symlink_status does not follow the path, so even a dangling link at that name would count as
    // present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(output() / "link.exe")));
}

TEST_F(ZipExtractionTest, RefusesEntriesWhoseNamesLeaveTheFolderAndWritesNothingOutside) {
    const fs::path absolute_target = scratch() / "absolute" / "evil.exe";
    // The names climb out with .., use an absolute path inside the scratch folder, step up with a
    // backslash, or start with a drive letter. tools/../evil.exe would resolve inside the folder,
    // yet it is still expected to fail, so any parent step is refused.
    const std::string names[] = {
        "../evil.exe",  "tools/../../evil.exe", absolute_target.string(),
        "..\\evil.exe", "C:/evil.exe",          "tools/../evil.exe",
    };
    // The harmless setup.exe comes first and is still expected on disk with its content. The walk
    // over the whole scratch tree checks that no evil.exe was written anywhere, in input, output
    // or the absolute target's folder.
    for (const std::string& name : names) {
        const auto archive = test::zip_with_python(
            scratch(), {{"setup.exe", "fine"}, {name, "#!/bin/sh\n", 0100755}});

        const auto extracted = extract(archive);

        ASSERT_FALSE(extracted.has_value()) << name;
        EXPECT_EQ(extracted.error().kind, ZipError::Kind::invalid) << name;
        EXPECT_TRUE(describe_zip_error(extracted.error()).starts_with("invalid Zip archive: "));
        EXPECT_EQ(test::read_file(output() / "setup.exe"), "fine") << name;
        for (const auto& entry : fs::recursive_directory_iterator(scratch())) {
            EXPECT_NE(entry.path().filename(), "evil.exe") << name << ": " << entry.path();
        }
    }
}

// A leading ./, a backslash separator and a /./ step all resolve to plain paths under the output
// folder, and the backslash acts as a folder separator.
TEST_F(ZipExtractionTest, PlacesDotAndBackslashNamesInsideTheFolder) {
    const auto archive = test::zip_with_python(
        scratch(), {{"./setup.exe", "top"}, {"dir\\inner.exe", "inner"}, {"a/./b.msi", "b"}});

    ASSERT_TRUE(extract(archive).has_value());

    EXPECT_EQ(test::read_file(output() / "setup.exe"), "top");
    EXPECT_EQ(test::read_file(output() / "dir" / "inner.exe"), "inner");
    EXPECT_EQ(test::read_file(output() / "a" / "b.msi"), "b");
}

TEST_F(ZipExtractionTest, ReportsAnUnwritableFolderAsAnIoError) {
    test::write_file(input() / "setup.exe", "x");
    const auto archive = test::zip_with_tool(input(), {"-0"}, {"setup.exe"});

    // scratch()/missing is never created, so writing into it fails with the bare i/o description,
    // which carries no detail.
    const auto extracted = extract_zip_archive(archive, scratch() / "missing");

    ASSERT_FALSE(extracted.has_value());
    EXPECT_EQ(describe_zip_error(extracted.error()), "i/o error");
}

} // namespace
} // namespace zelvo
