/*
 * Checks how build_permission_authority packs a resolved permission set. It also checks how
 * resolve_command_access picks the grants that let a window and webview call a command from a
 * local or remote origin. The parameterised suite runs every call against one shared sample
 * authority, and each case lists the grants expected back, or nothing when the call is refused.
 * The wildcard table pins the matching rules that the window, webview and address patterns rely
 * on.
 */
#include "config/permission_authority.hpp"
#include "config/wildcard.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zelvo {
namespace {

TEST(PermissionAuthorityTest, EmptySetGivesAnAuthorityThatGrantsNothing) {
    const PermissionAuthority authority =
        build_permission_authority(build_permission_catalogue(), ResolvedPermissions{});
    EXPECT_EQ(authority.catalogue, build_permission_catalogue());
    // The catalogue has twelve manifests, but an empty resolved set grants nothing. The global
    // scope cache is still allocated, just empty.
    EXPECT_EQ(authority.catalogue.size(), 12U);
    EXPECT_TRUE(authority.granted_commands.empty());
    EXPECT_TRUE(authority.refused_commands.empty());
    EXPECT_TRUE(authority.scope_store.command_scopes.empty());
    EXPECT_TRUE(authority.scope_store.global_scopes.empty());
    EXPECT_TRUE(authority.scope_store.command_scope_cache.empty());
    ASSERT_NE(authority.scope_store.global_scope_cache, nullptr);
    EXPECT_TRUE(authority.scope_store.global_scope_cache->values.empty());
    EXPECT_FALSE(authority.has_app_grants);

    const CallOrigin listings{CallOrigin::Kind::remote,
                              url::parse_url("https://zelvo.example/listings").value()};
    // The catalogue allows the dialog's message command, but grants nothing by itself.
    EXPECT_FALSE(
        resolve_command_access(authority, "plugin:dialog|message", "main", "main", listings));
    // A local call is refused as well, so with no grants the outcome does not depend on the kind
    // of origin.
    EXPECT_FALSE(resolve_command_access(authority, "plugin:dialog|message", "main", "main",
                                        CallOrigin{CallOrigin::Kind::local, std::nullopt}));
}

TEST(PermissionAuthorityTest, ScopeCacheHasOneEmptyCachePerCommandScopeKey) {
    ResolvedPermissions resolved;
    resolved.command_scopes[7] = ResolvedScope{{JsonValue("a")}, {}};
    resolved.command_scopes[3] = ResolvedScope{{}, {JsonValue(1)}};
    resolved.global_scopes["fs"] = ResolvedScope{};
    resolved.has_app_grants = true;
    // An empty catalogue is accepted, and the resolved scopes and app-grant flag pass into the
    // authority unchanged.
    const PermissionAuthority authority = build_permission_authority({}, std::move(resolved));

    std::vector<std::uint64_t> keys;
    for (const auto& [key, cache] : authority.scope_store.command_scope_cache) {
        keys.push_back(key);
        ASSERT_NE(cache, nullptr);
        EXPECT_TRUE(cache->values.empty());
    }
    // One empty cache is made per command scope key. The keys come back ascending, 3 then 7,
    // although 7 was inserted first.
    EXPECT_EQ(keys, (std::vector<std::uint64_t>{3, 7}));
    EXPECT_EQ(authority.scope_store.command_scopes.at(7).allowed_values,
              std::vector<JsonValue>{JsonValue("a")});
    EXPECT_TRUE(authority.scope_store.global_scopes.contains("fs"));
    EXPECT_TRUE(authority.has_app_grants);
}

// A local grant has no scope key and an empty origin pattern, so only its window and webview
// patterns decide whether it applies.
ResolvedGrant local_grant(std::vector<std::string> windows, std::vector<std::string> webviews) {
    return ResolvedGrant{.scope_key = std::nullopt,
                         .window_patterns = std::move(windows),
                         .webview_patterns = std::move(webviews),
                         .origin = {GrantOrigin::Kind::local, ""}};
}

// A remote grant has scope key 1 and the URL pattern that a calling address has to match.
ResolvedGrant remote_grant(std::string pattern, std::vector<std::string> windows,
                           std::vector<std::string> webviews) {
    return ResolvedGrant{.scope_key = 1,
                         .window_patterns = std::move(windows),
                         .webview_patterns = std::move(webviews),
                         .origin = {GrantOrigin::Kind::remote, std::move(pattern)}};
}

const ResolvedGrant local_main = local_grant({"main"}, {});
const ResolvedGrant local_other = local_grant({"other-*"}, {});
const ResolvedGrant local_by_webview = local_grant({"settings"}, {"pane-?"});
const ResolvedGrant remote_listings = remote_grant("https://zelvo.example/*", {"*"}, {});

PermissionAuthority sample_authority() {
    ResolvedPermissions resolved;
    resolved.granted_commands["local_only"] = {local_main};
    resolved.granted_commands["two_grants"] = {local_main, local_other, local_by_webview};
    resolved.granted_commands["remote_only"] = {remote_listings};
    // refused_too is granted both locally and remotely. It also has a refusal whose address and
    // empty window list match no call in the suite.
    resolved.granted_commands["refused_too"] = {local_main, remote_listings};
    resolved.refused_commands["refused_too"] = {remote_grant("https://nowhere.invalid/", {}, {})};
    return build_permission_authority({}, std::move(resolved));
}

CallOrigin local_call() {
    return {CallOrigin::Kind::local, std::nullopt};
}

CallOrigin remote_call(const char* address) {
    return {CallOrigin::Kind::remote, url::parse_url(address).value()};
}

struct AccessCase {
    const char* name;
    const char* command;
    const char* window;
    const char* webview;
    CallOrigin origin;
    // Holds the grants resolve_command_access should return, or nullopt for a refused call.
    std::optional<std::vector<ResolvedGrant>> expected;
};

class ResolveCommandAccessTest : public testing::TestWithParam<AccessCase> {};

// A grant is returned when its origin kind matches the call and the window label matches one of
// its window patterns or the webview label matches one of its webview patterns. Every matching
// grant comes back in stored order, and no match gives nullopt. For example, window main with
// webview pane-7 selects local_main by window and local_by_webview by webview. A remote grant also
// needs the whole address, query included, to match. Any refusal for the command gives nullopt,
// even one that matches nothing.
TEST_P(ResolveCommandAccessTest, SelectsTheMatchingGrants) {
    // Built once and shared by every case in the suite, since resolving access only reads it.
    static const PermissionAuthority authority = sample_authority();
    const AccessCase& c = GetParam();
    EXPECT_EQ(resolve_command_access(authority, c.command, c.window, c.webview, c.origin),
              c.expected);
}

using Grants = std::vector<ResolvedGrant>;

// The name field becomes the gtest case name, so each name must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, ResolveCommandAccessTest,
    testing::Values(
        AccessCase{"LocalGrantLocalCall", "local_only", "main", "main", local_call(),
                   Grants{local_main}},
        AccessCase{"LocalGrantRemoteCall", "local_only", "main", "main",
                   remote_call("https://zelvo.example/listings"), std::nullopt},
        AccessCase{"OtherWindow", "local_only", "second", "second", local_call(), std::nullopt},
        AccessCase{"WindowWildcard", "two_grants", "other-1", "w", local_call(),
                   Grants{local_other}},
        AccessCase{"WebviewLabelSelectsWhenTheWindowDoesNot", "two_grants", "main", "pane-7",
                   local_call(), Grants{local_main, local_by_webview}},
        AccessCase{"QuestionMarkIsOneCharacter", "two_grants", "x", "pane-12", local_call(),
                   std::nullopt},
        AccessCase{"RemoteGrantMatchingAddress", "remote_only", "main", "main",
                   remote_call("https://zelvo.example/listings?page=2"), Grants{remote_listings}},
        AccessCase{"RemoteGrantOtherHost", "remote_only", "main", "main",
                   remote_call("https://evil.example/zelvo.example/"), std::nullopt},
        AccessCase{"RemoteGrantLocalCall", "remote_only", "main", "main", local_call(),
                   std::nullopt},
        AccessCase{"RemoteCallWithoutAddress", "remote_only", "main", "main",
                   CallOrigin{CallOrigin::Kind::remote, std::nullopt}, std::nullopt},
        AccessCase{"RefusalWins", "refused_too", "main", "main", local_call(), std::nullopt},
        AccessCase{"RefusalWinsForRemote", "refused_too", "main", "main",
                   remote_call("https://zelvo.example/listings"), std::nullopt},
        AccessCase{"UnknownCommand", "unknown", "main", "main", local_call(), std::nullopt},
        AccessCase{"NamesMatchExactly", "Local_only", "main", "main", local_call(), std::nullopt}),
    [](const testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

struct WildcardCase {
    const char* pattern;
    const char* text;
    bool matches;
};

// Patterns match the whole text: '*' takes any run of characters, empty included, and '?' exactly
// one. Other characters match only themselves, case-sensitively. So "a*b*c" needs the text to end
// in c, "?" never matches empty text, and pane-? misses pane-12.
TEST(WildcardTest, MatchesWholeTexts) {
    const WildcardCase cases[] = {
        {"", "", true},
        {"", "a", false},
        {"*", "", true},
        {"*", "main", true},
        {"**", "x", true},
        {"main", "main", true},
        {"main", "main2", false},
        {"main", "Main", false},
        {"m*n", "main", true},
        {"m*n", "mains", false},
        {"?", "", false},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*c", "abcc", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"*.example/*", "https://zelvo.example/x", true},
    };
    for (const WildcardCase& c : cases) {
        EXPECT_EQ(wildcard_match(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
    }
}

} // namespace
} // namespace zelvo
