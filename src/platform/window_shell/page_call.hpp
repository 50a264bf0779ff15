#pragma once

#include "config/json_value.hpp"
#include "config/permission_authority.hpp"
#include "platform/url/url.hpp"

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo::window_shell {

// One call that the bridge posted: {cmd, payload, id, key, headers}.
struct InvokeRequest {
    std::string cmd;
    JsonValue payload;
    std::uint64_t id = 0;
    std::string key;
    std::vector<std::pair<std::string, std::string>> headers; // names compared case-insensitively
};

// How many levels of arrays and objects a page message may nest, the message itself being the
// first. Deeper messages are dropped before they are converted, so that neither conversion nor
// any copy of the request recurses deeper than this.
inline constexpr std::size_t page_message_nesting_limit = 128;

// The request, or nothing when the message is not shaped like a call.
std::optional<InvokeRequest> parse_invoke_message(const JsonValue& message);

// The header's value, its name matched without regard to letter case.
std::optional<std::string_view> find_request_header(const InvokeRequest& request,
                                                    std::string_view name);

// Who makes a call, as the backend reports it, never as the page claims it.
struct CallerInfo {
    std::string window_label;
    std::string webview_label;
    std::optional<url::Url> document_url; // nothing when the web view reports no parsable address
};

// The call's result (value) or its rejection (error), both JSON values.
using CallAnswer = std::expected<JsonValue, JsonValue>;

// The bridge's answer to a call: {id, value} or {id, error}; null for a call left unanswered.
JsonValue encode_call_answer(std::uint64_t id, const std::optional<CallAnswer>& answer);

// A plug-in command as its plug-in receives it.
struct CommandCall {
    std::string_view command; // the command part, after "plugin:<name>|"
    const InvokeRequest& request;
    const CallerInfo& caller;
    const std::vector<ResolvedGrant>* grants; // what access resolution returned, if anything
};

} // namespace zelvo::window_shell
