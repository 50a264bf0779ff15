#include "platform/gtk/page_message.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "unit/platform/window_shell/fake_backend.hpp"
#include "unit/platform/window_shell/fake_plugin.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <jsc/jsc.h>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view key_line =
    "page call dropped: it does not carry this shell's call key\n";
constexpr std::string_view too_deep_line =
    "page call dropped: its message nests arrays and objects deeper than the limit\n";
constexpr std::string_view listings = "http://127.0.0.1:27810/listings";

// Defines nested(depth, kind): `depth` arrays or objects around the number 1.
constexpr std::string_view nesting_helpers = R"js(
  function nested(depth, kind) {
    let value = 1;
    for (let i = 0; i < depth; i++) { value = kind === "array" ? [value] : { a: value }; }
    return value;
  }
)js";

class PageMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppContext context = test::built_in_context();
        const ResolvedGrant remote_grant{
            std::nullopt, {"*"}, {"*"}, {GrantOrigin::Kind::remote, "*"}};
        context.permission_authority.granted_commands["plugin:fake|echo"] = {remote_grant};
        ShellBuilder builder;
        builder.register_plugin(make_dialog_plugin()).register_plugin(test::fake_plugin("fake"));
        auto built = shell_.build(std::move(builder), std::move(context));
        ASSERT_TRUE(built) << built.error().text;
        application_.emplace(std::move(*built));
        script_context_ = jsc_context_new();
        evaluate(std::string(nesting_helpers));
    }

    void TearDown() override { g_object_unref(script_context_); }

    AppManager& app() { return ShellInternals::manager(application_->handle); }

    JSCValue* evaluate(const std::string& script) {
        return jsc_context_evaluate(script_context_, script.c_str(), -1);
    }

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
        JsonValue reply = gtk::answer_page_message(app(), caller, message);
        std::string written = ::testing::internal::GetCapturedStderr();
        g_object_unref(message);
        EXPECT_EQ(written.find(app().call_key()), std::string::npos) << script;
        return {std::move(reply), std::move(written)};
    }

    std::string call(std::string_view key, std::string_view payload) {
        return fmt::format(R"js(({{ cmd: "plugin:fake|echo", id: 7, key: {}, payload: {} }}))js",
                           key, payload);
    }

    std::string own_key() { return '"' + app().call_key() + '"'; }

    test::FakeShell shell_;
    std::optional<Application> application_;
    JSCContext* script_context_ = nullptr;
};

JsonValue nested_arrays(std::size_t depth) {
    JsonValue value = 1;
    for (std::size_t level = 0; level < depth; ++level) {
        JsonValue outer = JsonValue::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

TEST_F(PageMessageTest, DropsWhatDoesNotCarryTheKeyWithoutReadingFurther) {
    const std::vector<std::string> forged{
        call(R"("forged")", R"(nested(100000, "array"))"),
        call(R"("forged")", R"(nested(100000, "object"))"),
        R"js(({ cmd: "plugin:fake|echo", id: 7, payload: nested(100000, "array") }))js",
        call("42", R"(nested(100000, "object"))"),
        R"js(nested(100000, "array"))js",
        R"js("a text")js",
        call(R"("forged")", "1") + "; undefined",
    };
    for (const auto& script : forged) {
        const Outcome outcome = post(script);
        EXPECT_EQ(outcome.reply, JsonValue(nullptr)) << script;
        EXPECT_EQ(outcome.written, key_line) << script;
    }

    const Outcome outcome = post(R"js(({ cmd: "plugin:fake|echo", id: 7, key: "forged",
                    get payload() { globalThis.payloadRead = true; return 1; } }))js");
    EXPECT_EQ(outcome.written, key_line);
    EXPECT_FALSE(touched("payloadRead"));
}

TEST_F(PageMessageTest, AnswersMessagesUpToTheNestingLimit) {
    // The message itself is the first level, so its payload may nest one level less.
    const std::size_t payload_depth = page_message_nesting_limit - 1;
    const Outcome outcome =
        post(call(own_key(), fmt::format(R"(nested({}, "array"))", payload_depth)));
    EXPECT_EQ(outcome.written, "");
    EXPECT_EQ(outcome.reply, (JsonValue{{"id", 7}, {"value", nested_arrays(payload_depth)}}));
}

TEST_F(PageMessageTest, DropsMessagesNestedPastTheLimitBeforeConvertingThem) {
    const std::vector<std::string> payloads{
        fmt::format(R"(nested({}, "array"))", page_message_nesting_limit),
        fmt::format(R"(nested({}, "object"))", page_message_nesting_limit),
        R"(nested(100000, "array"))",
        R"(nested(100000, "object"))",
        R"([1, {a: 2}, nested(100000, "array")])",
    };
    for (const auto& payload : payloads) {
        const Outcome outcome = post(call(own_key(), payload));
        EXPECT_EQ(outcome.reply, JsonValue(nullptr)) << payload;
        EXPECT_EQ(outcome.written, too_deep_line) << payload;
    }

    // Nothing below the first level past the limit is looked at.
    const Outcome outcome = post(call(own_key(), fmt::format(R"js((() => {{
            let inner = {{ get deeper() {{ globalThis.deepRead = true; return 1; }} }};
            for (let i = 0; i < {}; i++) {{ inner = [inner]; }}
            return inner;
        }})())js",
                                                             page_message_nesting_limit)));
    EXPECT_EQ(outcome.written, too_deep_line);
    EXPECT_FALSE(touched("deepRead"));
}

} // namespace
} // namespace zelvo::window_shell
