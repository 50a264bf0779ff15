// The page-call message path on any message a page can post. The input up to its first NUL,
// with every "@KEY@" replaced by this shell's call key (which a page cannot guess, a fuzzer even
// less), is read as JSON by the script engine, or taken as one string where it is no JSON, and
// handed over as WebKit hands a page message over. Property: every message is answered with an
// object or dropped (null), and an answer carries the call key only where the page wrote the key
// more than once (an answer may quote the command it refuses, key and all; the fuzzer learns the
// key from the comparison that checks it).

#include "harness_support.hpp"
#include "platform/gtk/page_message.hpp"
#include "platform/window_shell/dialog_plugin.hpp"
#include "unit/platform/window_shell/fake_backend.hpp"

#include <jsc/jsc.h>
#include <optional>
#include <string>

namespace {

using namespace zelvo;
using namespace zelvo::window_shell;

constexpr std::string_view key_placeholder = "@KEY@";
constexpr std::string_view page_address = "http://127.0.0.1:27810/listings";

// The shell over the fake backend, with the dialog plug-in and the program's own grants (none
// for a page), and one script context for the messages.
struct PageCallHarness {
    test::FakeShell shell;
    std::optional<Application> application;
    JSCContext* script_context = jsc_context_new();
    CallerInfo caller{"main", "main", url::parse_url(page_address).value()};

    PageCallHarness() {
        ShellBuilder builder;
        builder.register_plugin(make_dialog_plugin());
        auto built = shell.build(std::move(builder), test::built_in_context());
        fuzz::require(built.has_value(), "the shell builds");
        application.emplace(std::move(*built));
    }

    AppManager& app() { return ShellInternals::manager(application->handle); }
};

PageCallHarness& harness() {
    static PageCallHarness instance;
    return instance;
}

std::size_t count_of(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

std::string with_key(std::string_view text, std::string_view key) {
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(key_placeholder, at);
        out.append(text.substr(at, found - at));
        if (found == std::string_view::npos) {
            return out;
        }
        out.append(key);
        at = found + key_placeholder.size();
    }
}

JSCValue* message_value(JSCContext* context, const std::string& text) {
    if (JSCValue* parsed = jsc_value_new_from_json(context, text.c_str())) {
        return parsed;
    }
    jsc_context_clear_exception(context);
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    JSCValue* string = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
    return string;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::as_text(data, size);
    PageCallHarness& state = harness();
    const std::string& key = state.app().call_key();
    const std::string text = with_key(input.substr(0, input.find('\0')), key);

    JSCValue* message = message_value(state.script_context, text);
    const JsonValue reply = gtk::answer_page_message(state.app(), state.caller, message);
    g_object_unref(message);

    fuzz::require(reply.is_null() || reply.is_object(), "the answer is an object or null");
    const std::string shown = reply.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
    fuzz::require(count_of(text, key) > 1 || shown.find(key) == std::string::npos,
                  "no answer carries the call key the page did not write twice");
    return 0;
}
