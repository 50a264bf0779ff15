/*
 * Checks system_temporary_folder in two ways: with the real environment it must be an existing
 * absolute folder, and with TMP pointed at a new scratch folder it must be that folder with a
 * trailing backslash.
 */
#include "platform/win32/temporary_folder.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

namespace zelvo::win32 {
namespace {

TEST(SystemTemporaryFolder, IsAnExistingAbsoluteFolder) {
    const auto folder = system_temporary_folder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->is_absolute()) << folder->string();
    EXPECT_TRUE(std::filesystem::is_directory(*folder)) << folder->string();
}

TEST(SystemTemporaryFolder, IsTheFolderThatWindowsReportsForTheUser) {
    const auto scratch = testing::make_scratch_folder(L"zelvo-tmp");
    // TMP is restored only when tmp leaves scope, after the folder below has been removed.
    const testing::ScopedEnvironmentVariable tmp(L"TMP", scratch.wstring());
    const auto folder = system_temporary_folder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->wstring(), scratch.wstring() + L"\\");
    // The folder is still empty, so a plain remove deletes it.
    std::filesystem::remove(scratch);
}

} // namespace
} // namespace zelvo::win32
