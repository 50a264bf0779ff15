/*
 * Reads a call's headers without regard to ASCII letter case, and builds the bridge's JSON answer
 * from a call's id and its result or rejection.
 */
#include "platform/window_shell/page_call.hpp"

#include "platform/text/ascii_case.hpp"

#include <algorithm>

namespace zelvo::window_shell {

std::optional<std::string_view> find_request_header(const InvokeRequest& request,
                                                    std::string_view name) {
    const auto same_name = [name](const auto& header) {
        return equals_ignoring_ascii_case(header.first, name);
    };
    // When names repeat in different case, as with "Accept" and "accept", the first one wins. The
    // view points into request.headers and lives only as long as the request.
    const auto found = std::ranges::find_if(request.headers, same_name);
    if (found == request.headers.end()) {
        return std::nullopt;
    }
    return found->second;
}

JsonValue encode_call_answer(std::uint64_t id, const std::optional<CallAnswer>& answer) {
    // An unanswered call encodes as plain JSON null, with no id.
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
