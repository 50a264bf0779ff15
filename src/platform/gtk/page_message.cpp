#include "platform/gtk/page_message.hpp"

#include "platform/window_shell/call_check.hpp"

#include <jsc/jsc.h>

namespace zelvo::gtk {
namespace {

constexpr const char* key_member = "key";

std::optional<std::string> call_key_of(JSCValue* message) {
    if (!jsc_value_is_object(message)) {
        return std::nullopt;
    }
    JSCValue* key = jsc_value_object_get_property(message, key_member);
    std::optional<std::string> text;
    if (jsc_value_is_string(key)) {
        gchar* bytes = jsc_value_to_string(key);
        text = bytes;
        g_free(bytes);
    }
    g_object_unref(key);
    return text;
}

// Whether arrays and objects nest more than `levels` deep from `value` down. Looks at most one
// level further than that, so the recursion is bounded by the limit, not by the message.
bool nests_deeper_than(JSCValue* value, std::size_t levels) {
    if (!jsc_value_is_object(value)) {
        return false;
    }
    if (levels == 0) {
        return true;
    }
    gchar** names = jsc_value_object_enumerate_properties(value);
    bool deeper = false;
    for (gchar** name = names; name != nullptr && *name != nullptr && !deeper; ++name) {
        JSCValue* member = jsc_value_object_get_property(value, *name);
        deeper = nests_deeper_than(member, levels - 1);
        g_object_unref(member);
    }
    g_strfreev(names);
    return deeper;
}

JsonValue message_as_json(JSCValue* message) {
    gchar* json = jsc_value_to_json(message, 0);
    JsonValue parsed = JsonValue::parse(json != nullptr ? json : "null", nullptr, false);
    g_free(json);
    return parsed;
}

} // namespace

JsonValue answer_page_message(window_shell::AppManager& app, const window_shell::CallerInfo& caller,
                              JSCValue* message) {
    if (!window_shell::check_call_key(app, call_key_of(message))) {
        return nullptr;
    }
    if (nests_deeper_than(message, window_shell::page_message_nesting_limit)) {
        window_shell::drop_too_deep_message();
        return nullptr;
    }
    const auto request = window_shell::parse_invoke_message(message_as_json(message));
    if (!request) {
        return nullptr;
    }
    return window_shell::encode_call_answer(request->id,
                                            window_shell::handle_page_call(app, caller, *request));
}

} // namespace zelvo::gtk
