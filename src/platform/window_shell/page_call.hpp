#pragma once

#include "config/json_value.hpp"
#include "config/permission_authority.hpp"
#include "platform/url/url.hpp"

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelvo::window_shell {

// The call's result (value) or its rejection (error), both JSON values.
using CallAnswer = std::expected<JsonValue, JsonValue>;

// A call's payload as the page sent it, converted only when a handler asks for it: the payload as
// JSON, or the rejection of the call when the payload exceeds what the shell converts.
class CallPayload {
public:
    virtual ~CallPayload() = default;
    virtual CallAnswer to_json() const = 0;
};

// One call that the bridge posted: {cmd, payload, id, key, headers}, its envelope read and its
// payload left for a handler to ask for.
struct InvokeRequest {
    std::string cmd;
    std::uint64_t id = 0;
    std::string key;
    std::vector<std::pair<std::string, std::string>> headers; // names compared case-insensitively
    std::shared_ptr<const CallPayload> payload;
};

// The header's value, its name matched without regard to letter case.
std::optional<std::string_view> find_request_header(const InvokeRequest& request,
                                                    std::string_view name);

// Who makes a call, as the backend reports it, never as the page claims it.
struct CallerInfo {
    std::string window_label;
    std::string webview_label;
    std::optional<url::Url> document_url; // nothing when the web view reports no parsable address
};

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
