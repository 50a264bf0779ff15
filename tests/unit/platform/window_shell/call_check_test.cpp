/*
 * Tests handle_page_call, the gate a page's invoke request passes through: the call-key check, the
 * ACL built from the context's permission authority, dispatch to a plugin, and the channel-fetch
 * command that needs no grant. PageCallTest builds an application with the updater, dialog and a
 * fake plugin, and call sends a request from the "main" labels at a chosen document address with
 * the manager's own key. A separate test covers how split_plugin_command divides a command name.
 */
#include "fake_backend.hpp"
#include "fake_plugin.hpp"
#include "platform/os/error_stream_writer.hpp"
#include "platform/window_shell/call_check.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "platform/window_shell/updater_plugin.hpp"

#include <gtest/gtest.h>

namespace zelvo::window_shell {
namespace {

using test::built_in_context;

// A loopback address that judge_call_origin treats as remote, and an address on the app's own host
// that it treats as local.
constexpr std::string_view listings = "http://127.0.0.1:27810/listings";
constexpr std::string_view own_content = "http://zelvo.localhost/index.html";

// value() throws on text that does not parse; only fixed valid addresses are used.
url::Url address(std::string_view text) {
    return std::move(url::parse_url(text).value());
}

class PageCallTest : public ::testing::Test {
protected:
    // Each build replaces the application; emplace destroys any earlier one first.
    void build(AppContext context) {
        ShellBuilder builder;
        builder.register_plugin(make_updater_plugin())
            .register_plugin(make_dialog_plugin())
            .register_plugin(test::fake_plugin("fake"));
        auto built = shell_.build(std::move(builder), std::move(context));
        ASSERT_TRUE(built) << built.error().text;
        application_.emplace(std::move(*built));
    }

    AppManager& app() { return ShellInternals::manager(application_->handle); }

    std::optional<CallAnswer> call(std::string cmd, std::string_view document,
                                   JsonValue payload = JsonValue::object(),
                                   std::vector<std::pair<std::string, std::string>> headers = {}) {
        // Request id 1 and the manager's own key, so the key check passes and the ACL decides.
        InvokeRequest request{std::move(cmd), 1, app().call_key(), std::move(headers),
                              test::json_payload(std::move(payload))};
        return handle_page_call(app(), {"main", "main", address(document)}, request);
    }

    test::FakeShell shell_;
    std::optional<Application> application_;
};

struct RefusalCase {
    std::string cmd;
    std::string_view document;
    bool has_app_grants;
    std::string expected_error;
};

TEST_F(PageCallTest, RefusesWhatNothingGrantsWithTheFixedTexts) {
    // With no grants, every command from the remote address is "not allowed by ACL", even a plugin
    // name with no command. From own content, a command outside any plugin is "not found" unless
    // app grants exist, when it becomes not allowed; plugin commands still need a grant.
    const std::vector<RefusalCase> cases{
        {"plugin:dialog|message", listings, false,
         "Command plugin:dialog|message not allowed by ACL"},
        {"plugin:dialog|confirm", listings, false,
         "Command plugin:dialog|confirm not allowed by ACL"},
        {"plugin:updater|check", own_content, false,
         "Command plugin:updater|check not allowed by ACL"},
        {"plugin:dialog", listings, false, "Command plugin:dialog not allowed by ACL"},
        {"greet", listings, false, "Command greet not allowed by ACL"},
        {"greet", own_content, false, "Command greet not found"},
        {"greet", own_content, true, "Command greet not allowed by ACL"},
    };
    for (const auto& refusal : cases) {
        AppContext context = built_in_context();
        context.permission_authority.has_app_grants = refusal.has_app_grants;
        build(std::move(context));
        const auto answer = call(refusal.cmd, refusal.document);
        // An answer being present means the request got a reply; only a wrong key gives none.
        ASSERT_TRUE(answer) << refusal.cmd;
        ASSERT_FALSE(answer->has_value()) << refusal.cmd;
        EXPECT_EQ(answer->error(), JsonValue(refusal.expected_error)) << refusal.cmd;
    }
}

TEST_F(PageCallTest, AGrantedCommandReachesItsPluginOrIsNotFound) {
    AppContext context = built_in_context();
    auto& granted = context.permission_authority.granted_commands;
    // One grant for remote documents with every wildcard set.
    const ResolvedGrant remote_grant{std::nullopt, {"*"}, {"*"}, {GrantOrigin::Kind::remote, "*"}};
    for (const auto* name : {"plugin:fake|echo", "plugin:fake|other", "plugin:absent|echo"}) {
        granted[name] = {remote_grant};
    }
    // A refusal of the same command outweighs its grant.
    context.permission_authority.refused_commands["plugin:fake|echo"] = {remote_grant};
    granted["plugin:fake|echo|x"] = {remote_grant};
    build(std::move(context));

    EXPECT_EQ(call("plugin:fake|echo", listings)->error(),
              JsonValue("Command plugin:fake|echo not allowed by ACL"));
    // For a granted but unknown command, the error names only the command part after the '|'.
    EXPECT_EQ(call("plugin:fake|other", listings)->error(), JsonValue("Command other not found"));
    EXPECT_EQ(call("plugin:absent|echo", listings)->error(), JsonValue("Command echo not found"));
    const JsonValue payload{{"message", "x"}};
    // The full name with the extra segment is granted and not refused, and echo returns the
    // payload it was given.
    EXPECT_EQ(call("plugin:fake|echo|x", listings, payload)->value(), payload);
}

TEST_F(PageCallTest, TheChannelFetchPassesTheGateWithoutAGrant) {
    build(built_in_context());
    app().channels().queue(9, JsonValue{{"chunk", 1}});
    const std::string fetch(channel_fetch_command);
    // The length is pinned so any change to the constant's text shows up here.
    ASSERT_EQ(fetch.size(), 30U);

    // No header, a non-numeric id, and 4294967296, one past the 32-bit range, all give the same
    // error.
    EXPECT_EQ(call(fetch, listings)->error(), JsonValue("missing channel id header"));
    EXPECT_EQ(call(fetch, listings, {}, {{"Zelvo-Channel-Id", "abc"}})->error(),
              JsonValue("missing channel id header"));
    EXPECT_EQ(call(fetch, listings, {}, {{"Zelvo-Channel-Id", "4294967296"}})->error(),
              JsonValue("missing channel id header"));
    // The header name is matched regardless of case, and an id with nothing queued gives "data not
    // found".
    EXPECT_EQ(call(fetch, listings, {}, {{"zelvo-channel-id", "7"}})->error(),
              JsonValue("data not found"));
    EXPECT_EQ(call(fetch, listings, {}, {{"Zelvo-Channel-Id", "9"}})->value(),
              (JsonValue{{"chunk", 1}}));
    // Queued data is handed out once; a second fetch finds nothing.
    EXPECT_EQ(call(fetch, listings, {}, {{"Zelvo-Channel-Id", "9"}})->error(),
              JsonValue("data not found"));
}

TEST_F(PageCallTest, AWrongKeyGetsNoAnswerAndOneLineWithoutKeys) {
    build(built_in_context());
    const std::string wrong_key = "0123456789abcdefghij";
    InvokeRequest request{"plugin:dialog|message", 1, wrong_key, {}, test::json_payload()};

    ::testing::internal::CaptureStderr();
    const auto answer = handle_page_call(app(), {"main", "main", address(listings)}, request);
    // The error-stream writer is drained before capture ends so its line is caught, with the wait
    // bounded by release_stall_limit.
    standard_error_writer().drain(release_stall_limit);
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(answer);
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
    EXPECT_TRUE(written.ends_with("\n"));
    // Neither the wrong key nor the real one may appear in the logged line.
    EXPECT_EQ(written.find(wrong_key), std::string::npos);
    EXPECT_EQ(written.find(app().call_key()), std::string::npos);
}

TEST(SplitPluginCommand, TakesPluginAndCommandParts) {
    struct Case {
        std::string_view name;
        std::optional<std::pair<std::string_view, std::string_view>> parts;
    };
    // The "plugin:" prefix is case-sensitive, a missing '|' gives an empty command, and text after
    // a second '|' is dropped.
    const std::vector<Case> cases{
        {"plugin:dialog|message", std::pair{"dialog", "message"}},
        {"plugin:dialog", std::pair{"dialog", ""}},
        {"plugin:a|b|c", std::pair{"a", "b"}},
        {"plugin:|", std::pair{"", ""}},
        {"greet", std::nullopt},
        {"Plugin:dialog|message", std::nullopt},
    };
    for (const auto& [name, parts] : cases) {
        const auto split = split_plugin_command(name);
        ASSERT_EQ(split.has_value(), parts.has_value()) << name;
        if (split) {
            EXPECT_EQ(split->plugin, parts->first) << name;
            EXPECT_EQ(split->command, parts->second) << name;
        }
    }
}

} // namespace
} // namespace zelvo::window_shell
