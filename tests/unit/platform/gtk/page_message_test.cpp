/*
 * Drives gtk::answer_page_message with messages evaluated in a standalone JavaScriptCore context,
 * the way WebKit hands them to the shell, against a shell built with the dialog plugin and a fake
 * echo plugin. The fixture grants plugin:fake|echo but leaves plugin:dialog|message ungranted, so
 * one command runs and the other is refused. post captures stderr around each call, bounds the
 * call with a watchdog, and checks that the shell's call key never appears in what was written.
 * The tests show that a message without the right key is dropped before its payload is read and
 * that a refused call never reads its payload. They also check that granted payloads convert to
 * JSON only within bounds, and how a channel fetch reads its header.
 */
#include "platform/gtk/page_message.hpp"
#include "platform/os/error_stream_writer.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "support/watchdog.hpp"
#include "unit/platform/window_shell/fake_backend.hpp"
#include "unit/platform/window_shell/fake_plugin.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <jsc/jsc.h>

namespace zelvo::window_shell {
namespace {

using namespace std::chrono_literals;

// The whole stderr text of one dropped message; the tests compare the full capture against it.
constexpr std::string_view key_line =
    "page call dropped: it does not carry this shell's call key\n";
// Reply text for the ungranted dialog command, naming the command as sent.
constexpr std::string_view acl_refusal = "Command plugin:dialog|message not allowed by ACL";
constexpr std::string_view beyond_bounds =
    "the call's payload is larger or nests deeper than the shell converts";
// Used as the caller's URL on every post.
constexpr std::string_view listings = "http://127.0.0.1:27810/listings";
// Far longer than any of these calls takes once its work is bounded.
constexpr auto call_limit = 60s;

// nested(depth, kind): `depth` arrays or objects around the number 1. shared(depth): depth + 1
// objects, each but the innermost holding the next one twice, 2^depth paths from the top.
constexpr std::string_view script_helpers = R"js(
  function nested(depth, kind) {
    let value = 1;
    for (let i = 0; i < depth; i++) { value = kind === "array" ? [value] : { a: value }; }
    return value;
  }
  function shared(depth) {
    let value = {};
    for (let i = 0; i < depth; i++) { value = { a: value, b: value }; }
    return value;
  }
)js";

// Payloads past the bounds of a conversion, each cheap to build.
const std::vector<std::string> payloads_past_the_bounds{
    "shared(40)",
    "new Uint8Array(2000000)",
    "new Array(2000000).fill(0)",
    R"(nested(129, "array"))",
    R"(nested(100000, "object"))",
    R"("x".repeat(9 * 1024 * 1024))",
    R"(new Array(1000).fill("y".repeat(10000)))",
    R"((() => { const o = {}; for (let i = 0; i < 200000; i++) { o["k" + i] = undefined; } return [o, o]; })())",
};

class PageMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppContext context = test::built_in_context();
        // A wildcard grant from a remote origin, added only for plugin:fake|echo so that the
        // dialog command stays refused. It must be in the context before build takes the context
        // by move.
        const ResolvedGrant remote_grant{
            std::nullopt, {"*"}, {"*"}, {GrantOrigin::Kind::remote, "*"}};
        context.permission_authority.granted_commands["plugin:fake|echo"] = {remote_grant};
        ShellBuilder builder;
        builder.register_plugin(make_dialog_plugin()).register_plugin(test::fake_plugin("fake"));
        auto built = shell_.build(std::move(builder), std::move(context));
        ASSERT_TRUE(built) << built.error().text;
        application_.emplace(std::move(*built));
        script_context_ = jsc_context_new();
        // Defines nested and shared as globals for every later script. The value the evaluation
        // returns is not needed, so it is released at once.
        g_object_unref(evaluate(std::string(script_helpers)));
    }

    // Every evaluated value is released by whoever evaluated it, so only the context is left to
    // release.
    void TearDown() override { g_object_unref(script_context_); }

    AppManager& app() { return ShellInternals::manager(application_->handle); }

    JSCValue* evaluate(const std::string& script) {
        return jsc_context_evaluate(script_context_, script.c_str(), -1);
    }

    // Reads a global that a getter in a posted message sets when the shell reads that property. A
    // global that was never set compares unequal to true, which gives false.
    bool touched(const char* name) {
        JSCValue* value = evaluate(fmt::format("globalThis.{} === true", name));
        const bool result = jsc_value_to_boolean(value);
        g_object_unref(value);
        return result;
    }

    struct Outcome {
        JsonValue reply;
        std::string written;
    };

    // Posts the message that `script` evaluates to, as WebKit would hand it to the shell.
    Outcome post(const std::string& script) {
        JSCValue* message = evaluate(script);
        const CallerInfo caller{"main", "main", std::move(url::parse_url(listings).value())};
        ::testing::internal::CaptureStderr();
        JsonValue reply;
        {
            // The watchdog guards only the shell's answer, so a conversion that runs on fails
            // after call_limit instead of hanging. The braces end it before stderr is drained.
            const test::Watchdog watchdog(call_limit, script);
            reply = gtk::answer_page_message(app(), caller, message);
        }
        // Lets the shared error writer flush before the capture is read, so the captured text
        // holds everything the call wrote.
        standard_error_writer().drain(release_stall_limit);
        std::string written = ::testing::internal::GetCapturedStderr();
        g_object_unref(message);
        // Whatever the message, the shell's call key must never be written to stderr.
        EXPECT_EQ(written.find(app().call_key()), std::string::npos) << script;
        return {std::move(reply), std::move(written)};
    }

    // key and payload are spliced in as script source, so callers pass a quoted string literal or
    // an expression. Doubled braces escape fmt's placeholders.
    std::string call(std::string_view cmd, std::string_view key, std::string_view payload) {
        return fmt::format(R"js(({{ cmd: "{}", id: 7, key: {}, payload: {} }}))js", cmd, key,
                           payload);
    }

    std::string echo(std::string_view payload) {
        return call("plugin:fake|echo", own_key(), payload);
    }

    // Wraps the real key in quotes so that call() splices it in as a JS string literal.
    std::string own_key() { return '"' + app().call_key() + '"'; }

    test::FakeShell shell_;
    std::optional<Application> application_;
    JSCContext* script_context_ = nullptr;
};

// Expected JSON for nested(depth, "array"); for example, depth 2 gives [[1]].
JsonValue nested_arrays(std::size_t depth) {
    JsonValue value = 1;
    for (std::size_t level = 0; level < depth; ++level) {
        JsonValue outer = JsonValue::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

JsonValue error_reply(std::string_view text) {
    return JsonValue{{"id", 7}, {"error", text}};
}

TEST_F(PageMessageTest, DropsWhatDoesNotCarryTheKeyWithoutReadingFurther) {
    // Each message lacks the real key: a wrong string, no key, a number, no object at all, or a
    // plain text. The last case evaluates to undefined because of its trailing statement. Payloads
    // that would be slow or exponential to convert show that the key is checked first.
    const std::vector<std::string> forged{
        call("plugin:fake|echo", R"("forged")", R"(nested(100000, "array"))"),
        call("plugin:fake|echo", R"("forged")", "shared(40)"),
        R"js(({ cmd: "plugin:fake|echo", id: 7, payload: nested(100000, "array") }))js",
        call("plugin:fake|echo", "42", R"(nested(100000, "object"))"),
        R"js(nested(100000, "array"))js",
        R"js("a text")js",
        call("plugin:fake|echo", R"("forged")", "1") + "; undefined",
    };
    for (const auto& script : forged) {
        const Outcome outcome = post(script);
        EXPECT_EQ(outcome.reply, JsonValue(nullptr)) << script;
        EXPECT_EQ(outcome.written, key_line) << script;
    }

    // A getter on payload records any read of it, and with a forged key it must stay unread.
    const Outcome outcome = post(R"js(({ cmd: "plugin:fake|echo", id: 7, key: "forged",
                    get payload() { globalThis.payloadRead = true; return 1; } }))js");
    EXPECT_EQ(outcome.written, key_line);
    EXPECT_FALSE(touched("payloadRead"));
}

// plugin:dialog|message has no grant, so each call is refused with acl_refusal and nothing is
// written. Payloads past the bounds, or holding a recording getter, show that the payload is never
// converted.
TEST_F(PageMessageTest, RefusesWhatTheGateStopsWithoutLookingAtThePayload) {
    std::vector<std::string> payloads = payloads_past_the_bounds;
    payloads.emplace_back(R"(nested(100000, "array"))");
    payloads.emplace_back(R"({ get message() { globalThis.payloadRead = true; return "x"; } })");
    for (const auto& payload : payloads) {
        const Outcome outcome = post(call("plugin:dialog|message", own_key(), payload));
        EXPECT_EQ(outcome.reply, error_reply(acl_refusal)) << payload;
        EXPECT_EQ(outcome.written, "") << payload;
    }
    EXPECT_FALSE(touched("payloadRead"));

    const Outcome outcome = post(fmt::format(R"js(({{ cmd: "plugin:dialog|message", id: 7,
                    key: {}, get payload() {{ globalThis.payloadRead = true; return 1; }} }}))js",
                                             own_key()));
    EXPECT_EQ(outcome.reply, error_reply(acl_refusal));
    EXPECT_FALSE(touched("payloadRead"));

    // The refusal names the command exactly as the page sent it, a NUL character included.
    const std::string command("plugin:dialog|message\0x", 23);
    EXPECT_EQ(post(call(R"(plugin:dialog|message\u0000x)", own_key(), "{}")).reply,
              error_reply(fmt::format("Command {} not allowed by ACL", command)));
}

TEST_F(PageMessageTest, HandsAGrantedCallItsPayloadAsJson) {
    // As the cases show, undefined and function members vanish from objects. In arrays, undefined,
    // NaN, Infinity and functions become null. A Uint8Array becomes an object keyed by index, and
    // a top-level undefined becomes an empty object. shared(3) expands its repeated references
    // into a tree with 2^3 = 8 empty leaves, and 128 nested arrays is accepted where 129 is not.
    const std::vector<std::pair<std::string, JsonValue>> cases{
        {R"({ text: "x", list: [1, -2.5, true, null], none: undefined, call() {} })",
         JsonValue{{"text", "x"}, {"list", {1, -2.5, true, nullptr}}}},
        {"[undefined, NaN, Infinity, () => 1]", JsonValue{nullptr, nullptr, nullptr, nullptr}},
        {"new Uint8Array([5, 6])", JsonValue{{"0", 5}, {"1", 6}}},
        {R"("text")", JsonValue("text")},
        {"null", JsonValue(nullptr)},
        {"undefined", JsonValue::object()},
        {"shared(3)", JsonValue::parse(R"({"a":{"a":{"a":{},"b":{}},"b":{"a":{},"b":{}}},)"
                                       R"("b":{"a":{"a":{},"b":{}},"b":{"a":{},"b":{}}}})")},
        {R"(nested(128, "array"))", nested_arrays(128)},
    };
    for (const auto& [payload, expected] : cases) {
        const Outcome outcome = post(echo(payload));
        EXPECT_EQ(outcome.reply, (JsonValue{{"id", 7}, {"value", expected}})) << payload;
        EXPECT_EQ(outcome.written, "") << payload;
    }
}

// The echo command is granted, so the conversion bounds alone give beyond_bounds, and nothing is
// written to stderr.
TEST_F(PageMessageTest, RejectsAGrantedCallWhosePayloadIsPastTheBounds) {
    for (const auto& payload : payloads_past_the_bounds) {
        const Outcome outcome = post(echo(payload));
        EXPECT_EQ(outcome.reply, error_reply(beyond_bounds)) << payload;
        EXPECT_EQ(outcome.written, "") << payload;
    }
}

TEST_F(PageMessageTest, TheChannelFetchReadsItsHeader) {
    // Channel 9 holds one queued item, and only a fetch that finds id "9" in its headers returns
    // it.
    app().channels().queue(9, JsonValue{{"chunk", 1}});
    const auto fetch = [&](std::string_view headers) {
        return post(
                   fmt::format(
                       R"js(({{ cmd: "plugin:__ZELVO_CHANNEL__|fetch", id: 7, key: {}, headers: {} }}))js",
                       own_key(), headers))
            .reply;
    };
    // The lower-case header name is still found, which is why channel 8 gives data not found
    // rather than a missing header. A number is not taken as the id, and neither 100000 headers
    // nor a 20000-character value lets the lookup reach the id.
    EXPECT_EQ(fetch(R"({ "Other": "1", "zelvo-channel-id": "8" })"), error_reply("data not found"));
    EXPECT_EQ(fetch(R"({ "Zelvo-Channel-Id": 9 })"), error_reply("missing channel id header"));
    EXPECT_EQ(fetch(R"((() => { const h = {}; for (let i = 0; i < 100000; i++) { h["h" + i] = "v"; }
                         h["Zelvo-Channel-Id"] = "9"; return h; })())"),
              error_reply("missing channel id header"));
    EXPECT_EQ(fetch(R"({ "Long": "v".repeat(20000), "Zelvo-Channel-Id": "9" })"),
              error_reply("missing channel id header"));
    EXPECT_EQ(fetch(R"({ "Zelvo-Channel-Id": "9" })"),
              (JsonValue{{"id", 7}, {"value", {{"chunk", 1}}}}));
}

} // namespace
} // namespace zelvo::window_shell
