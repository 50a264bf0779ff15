/*
 * Checks create_unique_folder, which makes a folder named from a prefix and a six-character suffix
 * inside a parent folder. A suffix comes from random_name_suffix or from an injected generator,
 * and a new suffix is drawn whenever the name is already taken. After 65536 clashing attempts it
 * gives up with an error naming the parent. Failures carry an IoErrorKind and the path that was
 * tried. create_new_file is checked to refuse an existing name or a symbolic link without touching
 * either.
 */
#include "archive_test_support.hpp"
#include "platform/archive/temporary_files.hpp"

#include <gtest/gtest.h>
#include <regex>

namespace zelvo {
namespace {

TEST(TemporaryFilesTest, CreatesAFolderNamedByPrefixAndSixRandomCharacters) {
    const test::ScratchFolder scratch;
    const auto first = create_unique_folder(scratch.path(), "Zelvo-1.3.0-updater-");
    const auto second = create_unique_folder(scratch.path(), "Zelvo-1.3.0-updater-");
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    const std::regex name("Zelvo-1\\.3\\.0-updater-[A-Za-z0-9]{6}");
    EXPECT_TRUE(std::regex_match(first->filename().string(), name)) << *first;
    EXPECT_TRUE(std::regex_match(second->filename().string(), name)) << *second;
    // Two calls with the same prefix must give different folders.
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(std::filesystem::is_empty(*first));
    EXPECT_EQ(first->parent_path(), scratch.path());
}

TEST(TemporaryFilesTest, DrawsNewNamesOnAClash) {
    const test::ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path() / "p-taken1");
    std::vector<std::string> suffixes = {"taken1", "fresh1"};
    std::size_t next = 0;
    // The injected generator hands out suffixes in order. "taken1" clashes with the folder made
    // above, so the second draw, "fresh1", is used.
    const auto folder = create_unique_folder(scratch.path(), "p-", [&]() {
        return std::expected<std::string, IoError>(suffixes[next++]);
    });
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, scratch.path() / "p-fresh1");
}

TEST(TemporaryFilesTest, GivesUpAfterAllAttemptsClash) {
    const test::ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path() / "p-AAAAAA");
    std::size_t attempts = 0;
    const auto folder = create_unique_folder(scratch.path(), "p-", [&]() {
        ++attempts;
        return std::expected<std::string, IoError>("AAAAAA");
    });
    ASSERT_FALSE(folder.has_value());
    // The generator always returns the taken suffix, so every attempt clashes and all 65536 are
    // used.
    EXPECT_EQ(attempts, 65536u);
    EXPECT_EQ(describe_io_error(folder.error()),
              "too many temporary files exist at path \"" + scratch.path().string() + "\"");
}

TEST(TemporaryFilesTest, ReportsAFolderThatCannotBeCreatedWithItsPath) {
    const test::ScratchFolder scratch;
    const auto missing_parent = scratch.path() / "missing";
    const auto folder = create_unique_folder(missing_parent, "p-");
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error().kind, IoErrorKind::not_found);
    ASSERT_TRUE(folder.error().path.has_value());
    // The error path is the folder that was tried, whose parent is the missing folder.
    EXPECT_EQ(std::filesystem::path(*folder.error().path).parent_path(), missing_parent);
}

TEST(TemporaryFilesTest, RandomSuffixesUseTheNameAlphabet) {
    const std::regex suffix("[A-Za-z0-9]{6}");
    // Draws 100 suffixes and checks each one against the six-character alphanumeric pattern.
    for (int round = 0; round < 100; ++round) {
        const auto drawn = random_name_suffix();
        ASSERT_TRUE(drawn.has_value());
        EXPECT_TRUE(std::regex_match(*drawn, suffix)) << *drawn;
    }
}

TEST(TemporaryFilesTest, NewFileRefusesAnExistingNameAndALink) {
    const test::ScratchFolder scratch;
    const auto existing = scratch.path() / "existing.msi";
    test::write_file(existing, "old");
    const auto link = scratch.path() / "link.msi";
    // The link points to a file that does not exist yet.
    std::filesystem::create_symlink(scratch.path() / "target.msi", link);

    const auto over_existing = create_new_file(existing);
    ASSERT_FALSE(over_existing.has_value());
    EXPECT_EQ(over_existing.error().kind, IoErrorKind::already_exists);
    EXPECT_EQ(over_existing.error().path, existing.string());
    // The refused call leaves the existing file's content as it was.
    EXPECT_EQ(test::read_file(existing), "old");

    EXPECT_FALSE(create_new_file(link).has_value());
    // The link is not followed, so no file appears at its target.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "target.msi"));

    EXPECT_TRUE(create_new_file(scratch.path() / "new.msi").has_value());
}

} // namespace
} // namespace zelvo
