#include "platform/window_shell/page_call.hpp"

#include "platform/text/ascii_case.hpp"

#include <algorithm>

namespace zelvo::window_shell {

std::optional<InvokeRequest> parse_invoke_message(const JsonValue& message) {
    if (!message.is_object()) {
        return std::nullopt;
    }
    const auto cmd = message.find("cmd");
    const auto id = message.find("id");
    const auto key = message.find("key");
    if (cmd == message.end() || !cmd->is_string() || id == message.end() ||
        !id->is_number_unsigned() || key == message.end() || !key->is_string()) {
        return std::nullopt;
    }
    InvokeRequest request;
    request.cmd = cmd->get<std::string>();
    request.id = id->get<std::uint64_t>();
    request.key = key->get<std::string>();
    const auto payload = message.find("payload");
    request.payload = payload == message.end() ? JsonValue::object() : *payload;
    const auto headers = message.find("headers");
    if (headers != message.end() && headers->is_object()) {
        for (const auto& [name, value] : headers->items()) {
            if (value.is_string()) {
                request.headers.emplace_back(name, value.get<std::string>());
            }
        }
    }
    return request;
}

std::optional<std::string_view> find_request_header(const InvokeRequest& request,
                                                    std::string_view name) {
    const auto same_name = [name](const auto& header) {
        return equals_ignoring_ascii_case(header.first, name);
    };
    const auto found = std::ranges::find_if(request.headers, same_name);
    if (found == request.headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

JsonValue encode_call_answer(std::uint64_t id, const std::optional<CallAnswer>& answer) {
    if (!answer) {
        return nullptr;
    }
    JsonValue encoded = JsonValue::object();
    encoded["id"] = id;
    if (answer->has_value()) {
        encoded["value"] = answer->value();
    } else {
        encoded["error"] = answer->error();
    }
    return encoded;
}

} // namespace zelvo::window_shell
