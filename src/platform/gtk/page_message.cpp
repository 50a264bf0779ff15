/*
 * Turns one message posted by the page into the bridge's reply. The call key is read and checked
 * first. Only a message that passes has its command, id and headers read into an InvokeRequest.
 * The request's payload is a ScriptPayload that holds its own reference to the message, so the
 * payload member is converted only if a handler calls to_json. The request goes to
 * handle_page_call, and the answer is encoded with the request's id. A rejected key, or an
 * envelope without a string command or a valid id, yields null.
 */
#include "platform/gtk/page_message.hpp"

#include "platform/gtk/script_value.hpp"
#include "platform/gtk/script_value_json.hpp"
#include "platform/window_shell/call_check.hpp"

#include <cmath>
#include <cstring>
#include <jsc/jsc.h>

namespace zelvo::gtk {
namespace {

constexpr const char* key_member = "key";
constexpr const char* cmd_member = "cmd";
constexpr const char* id_member = "id";
constexpr const char* headers_member = "headers";
constexpr const char* payload_member = "payload";

// The error that to_json returns when script_value_to_json refuses the payload for passing one of
// its bounds.
constexpr std::string_view payload_beyond_bounds_text =
    "the call's payload is larger or nests deeper than the shell converts";

// How much of a call's headers is read: reading stops at the first header past either bound.
constexpr std::size_t header_count_limit = 16;
constexpr std::size_t header_byte_limit = 16 * 1024;

// Ids are whole numbers below 2^64.
constexpr double id_limit = 18446744073709551616.0;

// The returned reference is owned by the OwnedScriptValue and released when it goes out of scope.
OwnedScriptValue member_of(JSCValue* object, const char* name) {
    return OwnedScriptValue(jsc_value_object_get_property(object, name));
}

std::optional<std::string> string_of(JSCValue* value) {
    if (!jsc_value_is_string(value)) {
        return std::nullopt;
    }
    return script_string_bytes(value);
}

std::optional<std::string> call_key_of(JSCValue* message) {
    if (!jsc_value_is_object(message)) {
        return std::nullopt;
    }
    return string_of(member_of(message, key_member).get());
}

std::optional<std::uint64_t> id_of(JSCValue* message) {
    const OwnedScriptValue id = member_of(message, id_member);
    if (!jsc_value_is_number(id.get())) {
        return std::nullopt;
    }
    const double number = jsc_value_to_double(id.get());
    // The negated range test also rejects NaN, because every comparison with NaN is false. The
    // trunc test rejects fractions, so 3.5 and -1 fail while 3 passes.
    if (!(number >= 0 && number < id_limit) || std::trunc(number) != number) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(number);
}

std::vector<std::pair<std::string, std::string>> headers_of(JSCValue* message) {
    std::vector<std::pair<std::string, std::string>> headers;
    const OwnedScriptValue object = member_of(message, headers_member);
    if (!jsc_value_is_object(object.get())) {
        return headers;
    }
    // Values that are not strings are skipped and count toward neither bound.
    gchar** names = jsc_value_object_enumerate_properties(object.get());
    std::size_t bytes = 0;
    for (gchar** name = names; name != nullptr && *name != nullptr; ++name) {
        auto value = string_of(member_of(object.get(), *name).get());
        if (!value) {
            continue;
        }
        // Bytes are counted as name plus value. After 16 KiB minus 10 bytes, a 6-byte name with a
        // 5-byte value adds 11 and stops the loop without keeping that header.
        bytes += std::strlen(*name) + value->size();
        // The count test runs before adding, so the 17th readable header ends the loop.
        if (headers.size() == header_count_limit || bytes > header_byte_limit) {
            break;
        }
        headers.emplace_back(*name, std::move(*value));
    }
    g_strfreev(names);
    return headers;
}

// The message's payload, looked at only when a handler asks for it.
class ScriptPayload final : public window_shell::CallPayload {
public:
    // Takes its own reference to the message, so the payload can still be read for as long as this
    // object lives.
    explicit ScriptPayload(JSCValue* message)
        : message_(OwnedScriptValue(static_cast<JSCValue*>(g_object_ref(message)))) {}

    window_shell::CallAnswer to_json() const override {
        const OwnedScriptValue payload = member_of(message_.get(), payload_member);
        // An absent payload member reads as an empty object, not as an error.
        if (jsc_value_is_undefined(payload.get())) {
            return JsonValue::object();
        }
        auto json = script_value_to_json(payload.get());
        if (!json) {
            return std::unexpected(JsonValue(payload_beyond_bounds_text));
        }
        return std::move(*json);
    }

private:
    OwnedScriptValue message_;
};

// The call's envelope, or nothing when the message is not shaped like a call.
std::optional<window_shell::InvokeRequest> read_envelope(JSCValue* message, std::string key) {
    auto cmd = string_of(member_of(message, cmd_member).get());
    const auto id = id_of(message);
    if (!cmd || !id) {
        return std::nullopt;
    }
    return window_shell::InvokeRequest{std::move(*cmd), *id, std::move(key), headers_of(message),
                                       std::make_shared<ScriptPayload>(message)};
}

} // namespace

JsonValue answer_page_message(window_shell::AppManager& app, const window_shell::CallerInfo& caller,
                              JSCValue* message) {
    auto key = call_key_of(message);
    // Nothing beyond the key is read unless check_call_key accepts it. A null reply leaves the
    // call unanswered.
    if (!window_shell::check_call_key(app, key)) {
        return nullptr;
    }
    const auto request = read_envelope(message, std::move(*key));
    if (!request) {
        return nullptr;
    }
    // The handler's answer, success or error, is wrapped with the call's id by encode_call_answer.
    return window_shell::encode_call_answer(request->id,
                                            window_shell::handle_page_call(app, caller, *request));
}

} // namespace zelvo::gtk
