/*
 * Checks safe_entry_components, which splits an archive entry name at '/' or '\\', drops empty and
 * "." components, and refuses empty names, rooted names, drive-letter names and any ".."
 * component. It also checks is_folder_entry_name, which recognises a folder entry by its trailing
 * separator.
 */
#include "platform/archive/zip_entry_path.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

using Components = std::vector<std::string>;

struct SafeCase {
    const char* name;
    Components components;
};

TEST(ZipEntryPathTest, PlacesRelativeNamesUnderTheFolder) {
    // Only a whole ".." component counts, so "..setup.exe" passes. "./" is accepted and gives no
    // components, unlike the empty name.
    const SafeCase cases[] = {
        {"setup.exe", {"setup.exe"}},
        {"tools/helper.exe", {"tools", "helper.exe"}},
        {"tools/", {"tools"}},
        {"./setup.exe", {"setup.exe"}},
        {"a//b/./c.msi", {"a", "b", "c.msi"}},
        {"dir\\inner.exe", {"dir", "inner.exe"}},
        {"..setup.exe", {"..setup.exe"}},
        {"setup..exe", {"setup..exe"}},
        {"./", {}},
    };
    for (const auto& [name, components] : cases) {
        const auto placed = safe_entry_components(name);
        ASSERT_TRUE(placed.has_value()) << name;
        EXPECT_EQ(*placed, components) << name;
    }
}

TEST(ZipEntryPathTest, RefusesNamesThatLeaveTheFolder) {
    // "a/../b.exe" is refused even though it stays inside the folder, because any ".." component
    // is refused.
    for (const char* name :
         {"", "/etc/evil.exe", "\\evil.exe", "C:/evil.exe", "c:evil.exe", "..", "../evil.exe",
          "a/../../evil.exe", "a/../b.exe", "..\\evil.exe", "a\\..\\..\\evil.exe", "a/.."}) {
        EXPECT_FALSE(safe_entry_components(name).has_value()) << name;
    }
}

TEST(ZipEntryPathTest, RecognisesFolderEntries) {
    EXPECT_TRUE(is_folder_entry_name("tools/"));
    EXPECT_TRUE(is_folder_entry_name("tools\\"));
    EXPECT_FALSE(is_folder_entry_name("tools"));
    // An empty name is not a folder entry.
    EXPECT_FALSE(is_folder_entry_name(""));
}

} // namespace
} // namespace zelvo
