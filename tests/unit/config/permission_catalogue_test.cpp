/*
 * Checks the built-in permission catalogue: twelve manifests keyed in byte order, their entry,
 * command and default-group counts, and the naming rules the entries follow. Each non-core
 * manifest pairs an allow- and a deny- entry per command and lists allow- entries in its default
 * group. core only gathers the default groups of the other core manifests. The tests read one
 * catalogue built on first use, and the last test compares it with a fresh build. insert_replacing
 * is checked on its own map.
 */
#include "config/permission_catalogue.hpp"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zelvo {
namespace {

const PermissionCatalogue& catalogue() {
    // The function-local static is built on the first call and then shared by every test, so the
    // catalogue is built once per run.
    static const PermissionCatalogue built = build_permission_catalogue();
    return built;
}

// Gathers the allowed and refused commands of every entry. The set drops the duplicates that arise
// when an allow- and a deny- entry name the same command.
std::set<std::string> commands_of(const PermissionManifest& manifest) {
    std::set<std::string> commands;
    for (const auto& [identifier, entry] : manifest.permissions) {
        commands.insert(entry.commands_allowed.begin(), entry.commands_allowed.end());
        commands.insert(entry.commands_refused.begin(), entry.commands_refused.end());
    }
    return commands;
}

bool starts_with(const std::string& text, std::string_view prefix) {
    return text.starts_with(prefix);
}

TEST(PermissionCatalogueTest, HoldsTwelveManifestsInByteOrder) {
    std::vector<std::string> keys;
    for (const auto& [key, manifest] : catalogue()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"core", "core:app", "core:event", "core:image", "core:menu",
                                        "core:path", "core:resources", "core:tray", "core:webview",
                                        "core:window", "dialog", "updater"}));
}

struct ManifestCounts {
    const char* key;
    std::size_t entries;
    std::size_t commands;
    std::size_t members;
};

TEST(PermissionCatalogueTest, CountsPerManifestAndTotals) {
    // The columns are permission entries, distinct commands and default-group members. With one
    // allow- and one deny- entry per command, entries are twice the commands. dialog is the
    // exception, where three identifiers share one command, and so is core, which has no entries.
    const ManifestCounts expected[] = {
        {"core", 0, 0, 9},           {"core:app", 30, 15, 8},
        {"core:event", 8, 4, 4},     {"core:image", 10, 5, 5},
        {"core:menu", 44, 22, 22},   {"core:path", 16, 8, 8},
        {"core:resources", 2, 1, 1}, {"core:tray", 24, 12, 12},
        {"core:webview", 36, 18, 4}, {"core:window", 156, 78, 28},
        {"dialog", 10, 3, 3},        {"updater", 8, 4, 4},
    };
    std::size_t entries = 0;
    std::size_t commands = 0;
    std::size_t members = 0;
    for (const ManifestCounts& counts : expected) {
        const PermissionManifest& manifest = catalogue().at(counts.key);
        ASSERT_TRUE(manifest.default_group.has_value()) << counts.key;
        EXPECT_EQ(manifest.permissions.size(), counts.entries) << counts.key;
        EXPECT_EQ(commands_of(manifest).size(), counts.commands) << counts.key;
        EXPECT_EQ(manifest.default_group->members.size(), counts.members) << counts.key;
        entries += manifest.permissions.size();
        commands += commands_of(manifest).size();
        members += manifest.default_group->members.size();
    }
    // The totals are the column sums, e.g. 344 = 30 + 8 + 10 + 44 + 16 + 2 + 24 + 36 + 156 + 10 +
    // 8.
    EXPECT_EQ(entries, 344U);
    EXPECT_EQ(commands, 170U);
    EXPECT_EQ(members, 108U);
}

TEST(PermissionCatalogueTest, CoreGathersTheDefaultGroupsOfTheOtherCoreManifests) {
    const PermissionManifest& core = catalogue().at("core");
    EXPECT_TRUE(core.permissions.empty());
    EXPECT_TRUE(core.extra_groups.empty());
    ASSERT_TRUE(core.default_group.has_value());
    std::set<std::string> named;
    for (const std::string& member : core.default_group->members) {
        ASSERT_TRUE(member.ends_with(":default")) << member;
        // Strips the eight-character ":default" suffix, so "core:path:default" gives the manifest
        // key "core:path".
        const std::string key = member.substr(0, member.size() - std::string(":default").size());
        EXPECT_TRUE(starts_with(key, "core:")) << member;
        const auto manifest = catalogue().find(key);
        ASSERT_NE(manifest, catalogue().end()) << member;
        ASSERT_TRUE(manifest->second.default_group.has_value()) << member;
        EXPECT_EQ(manifest->second.default_group->identifier, "default");
        named.insert(key);
    }
    EXPECT_EQ(named.size(), 9U);
    // The members name all nine other core manifests but not in byte order: core:path comes first
    // although core:app sorts before it.
    EXPECT_EQ(core.default_group->members.front(), "core:path:default");
    EXPECT_EQ(core.default_group->members.back(), "core:tray:default");
}

TEST(PermissionCatalogueTest, DefaultGroupMembersAreAllowEntriesOfTheirManifest) {
    for (const auto& [key, manifest] : catalogue()) {
        // core is skipped because its members name whole manifests, not entries.
        if (key == "core") {
            continue;
        }
        for (const std::string& member : manifest.default_group->members) {
            EXPECT_TRUE(starts_with(member, "allow-")) << key << " " << member;
            EXPECT_TRUE(manifest.permissions.contains(member)) << key << " " << member;
        }
    }
}

TEST(PermissionCatalogueTest, GroupsAreNamedDefaultWithAnEmptyDescription) {
    for (const auto& [key, manifest] : catalogue()) {
        ASSERT_TRUE(manifest.default_group.has_value()) << key;
        EXPECT_EQ(manifest.default_group->identifier, "default") << key;
        EXPECT_EQ(manifest.default_group->description, "") << key;
        EXPECT_TRUE(manifest.extra_groups.empty()) << key;
        EXPECT_FALSE(manifest.global_scope_schema.has_value()) << key;
    }
}

TEST(PermissionCatalogueTest, AllowEntriesComeBeforeDenyEntriesInByteOrder) {
    for (const auto& [key, manifest] : catalogue()) {
        bool seen_deny = false;
        for (const auto& [identifier, entry] : manifest.permissions) {
            // Once a deny- identifier appears, every later one must be deny- too. Byte order
            // guarantees this because 'a' sorts before 'd'.
            seen_deny = seen_deny || starts_with(identifier, "deny-");
            EXPECT_TRUE(starts_with(identifier, seen_deny ? "deny-" : "allow-"))
                << key << " " << identifier;
        }
    }
    const auto position = [](const char* manifest, const char* identifier) {
        const PermissionEntries& entries = catalogue().at(manifest).permissions;
        return std::distance(entries.begin(), entries.find(identifier));
    };
    // A prefix sorts directly before its extension, so allow-emit-to follows allow-emit. "window-"
    // sorts before "windows" because '-' (0x2D) is below 's' (0x73).
    EXPECT_EQ(position("core:event", "allow-emit") + 1, position("core:event", "allow-emit-to"));
    EXPECT_LT(position("core:menu", "allow-set-as-window-menu"),
              position("core:menu", "allow-set-as-windows-menu-for-nsapp"));
}

TEST(PermissionCatalogueTest, ShellVersionCommandSortsBetweenItsNeighbours) {
    const PermissionManifest& app = catalogue().at("core:app");
    // The third default member must be an entry key whose byte-order neighbours are the two
    // identifiers below.
    const std::string& third = app.default_group->members.at(2);
    const auto entry = app.permissions.find(third);
    ASSERT_NE(entry, app.permissions.end());
    EXPECT_EQ(std::prev(entry)->first, "allow-supports-multiple-windows");
    EXPECT_EQ(std::next(entry)->first, "allow-version");
}

TEST(PermissionCatalogueTest, EachEntryNamesOneCommandByItsForm) {
    for (const auto& [key, manifest] : catalogue()) {
        for (const auto& [identifier, entry] : manifest.permissions) {
            EXPECT_EQ(identifier, entry.identifier);
            const bool allows = starts_with(identifier, "allow-");
            const std::vector<std::string>& named =
                allows ? entry.commands_allowed : entry.commands_refused;
            const std::vector<std::string>& other =
                allows ? entry.commands_refused : entry.commands_allowed;
            ASSERT_EQ(named.size(), 1U) << identifier;
            EXPECT_TRUE(other.empty()) << identifier;
            std::string form = named.front();
            std::ranges::replace(form, '_', '-');
            // Drops "allow-" (6 characters) or "deny-" (5). For example, "allow-emit-to" must name
            // a command that reads emit-to once its underscores become hyphens.
            const std::string suffix = identifier.substr(allows ? 6 : 5);
            // dialog's ask and confirm entries name the message command instead of a command named
            // after their suffix.
            if (key == "dialog" && (suffix == "ask" || suffix == "confirm")) {
                EXPECT_EQ(named.front(), "message");
            } else {
                EXPECT_EQ(suffix, form) << key << " " << identifier;
            }
        }
    }
}

TEST(PermissionCatalogueTest, EachCommandIsNamedTwiceExceptTheDialogMessage) {
    for (const auto& [key, manifest] : catalogue()) {
        std::map<std::string, std::vector<std::string>> naming;
        for (const auto& [identifier, entry] : manifest.permissions) {
            for (const std::string& command : entry.commands_allowed) {
                naming[command].push_back(identifier);
            }
            for (const std::string& command : entry.commands_refused) {
                naming[command].push_back(identifier);
            }
        }
        for (const auto& [command, identifiers] : naming) {
            if (key == "dialog" && command == "message") {
                // The identifiers appear in entry-map order: three allow- and three deny- entries
                // all name message.
                EXPECT_EQ(identifiers,
                          (std::vector<std::string>{"allow-ask", "allow-confirm", "allow-message",
                                                    "deny-ask", "deny-confirm", "deny-message"}));
            } else {
                // Every other command is named exactly twice within its manifest.
                EXPECT_EQ(identifiers.size(), 2U) << key << " " << command;
            }
        }
    }
    EXPECT_FALSE(commands_of(catalogue().at("dialog")).contains("ask"));
    EXPECT_FALSE(commands_of(catalogue().at("dialog")).contains("confirm"));
}

TEST(PermissionCatalogueTest, CommandOrderFollowsIdentifierOrder) {
    for (const auto& [key, manifest] : catalogue()) {
        std::vector<std::string> commands;
        for (const auto& [identifier, entry] : manifest.permissions) {
            // Keeps each entry's first allowed command and skips an immediate repeat. deny-
            // entries have no allowed commands and add nothing.
            if (!entry.commands_allowed.empty() &&
                (commands.empty() || commands.back() != entry.commands_allowed.front())) {
                commands.push_back(entry.commands_allowed.front());
            }
        }
        if (key == "dialog") {
            // message is dropped because the ask and confirm entries also name it, outside its own
            // sorted place.
            std::erase(commands, "message");
        }
        // Sorted commands show that turning underscores into hyphens keeps their relative order in
        // these manifests.
        EXPECT_TRUE(std::ranges::is_sorted(commands)) << key;
    }
}

TEST(PermissionCatalogueTest, OptionalPartsOfEntriesAreAbsent) {
    for (const auto& [key, manifest] : catalogue()) {
        for (const auto& [identifier, entry] : manifest.permissions) {
            EXPECT_FALSE(entry.description.has_value()) << identifier;
            EXPECT_FALSE(entry.scope_allow.has_value()) << identifier;
            EXPECT_FALSE(entry.scope_deny.has_value()) << identifier;
            EXPECT_FALSE(entry.target_platforms.has_value()) << identifier;
            EXPECT_FALSE(entry.version.has_value()) << identifier;
        }
    }
}

TEST(PermissionCatalogueTest, InsertReplacesTheValueKeepsTheKeyAndGivesBackTheOld) {
    PermissionEntries entries;
    PermissionEntry first;
    first.identifier = "allow-x";
    first.commands_allowed = {"x"};
    PermissionEntry second = first;
    second.description = "replaced";
    // Inserting a key that is not yet present gives back an empty optional.
    EXPECT_FALSE(insert_replacing(entries, "allow-x", first).has_value());
    const std::string* stored_key = &entries.begin()->first;
    const auto replaced = insert_replacing(entries, "allow-x", second);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(*replaced, first);
    ASSERT_EQ(entries.size(), 1U);
    // The key node stays the same object, so only the mapped value was replaced, and the old value
    // is returned.
    EXPECT_EQ(&entries.begin()->first, stored_key);
    EXPECT_EQ(entries.begin()->second, second);
}

TEST(PermissionCatalogueTest, BuildsTheSameCatalogueEveryTime) {
    EXPECT_EQ(build_permission_catalogue(), catalogue());
}

} // namespace
} // namespace zelvo
