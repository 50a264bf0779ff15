/*
 * Checks and answers each page call. handle_page_call first judges the caller document's origin,
 * then drops any call whose key differs from the shell's. Next it resolves the granted access
 * under the permission authority and applies the gate. It then routes the call to the internal
 * channel fetch or to the named plug-in. Rejections come back as a JSON string on the error side
 * of CallAnswer. A nullopt means the page gets no answer, and its promise stays pending.
 */
#include "platform/window_shell/call_check.hpp"

#include "platform/os/error_stream_writer.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view plugin_prefix = "plugin:";
constexpr std::string_view not_allowed_template = "Command {} not allowed by ACL";
constexpr std::string_view not_found_template = "Command {} not found";
constexpr std::string_view key_mismatch_line =
    "page call dropped: it does not carry this shell's call key\n";

// Formats the message and wraps it as the error side of a CallAnswer, so that each rejection
// returns a plain JSON string.
template <typename... Args>
CallAnswer reject(fmt::format_string<Args...> text_template, Args&&... args) {
    return std::unexpected(JsonValue(fmt::format(text_template, std::forward<Args>(args)...)));
}

struct AccessDecision {
    std::optional<std::vector<ResolvedGrant>> grants;
    bool has_app_grants = false;
};

// Both fields are read inside a single with_authority call, so the grants and the has_app_grants
// flag come from the same authority state.
AccessDecision resolve_access(const AppManager& app, const CallerInfo& caller,
                              std::string_view command, const CallOrigin& origin) {
    return app.with_authority([&](const PermissionAuthority& authority) {
        return AccessDecision{resolve_command_access(authority, command, caller.window_label,
                                                     caller.webview_label, origin),
                              authority.has_app_grants};
    });
}

// Returns nullopt when no handler exists, which the caller turns into "not found". The grants
// pointer may be null when the call passed the gate without any grants.
std::optional<CallAnswer> dispatch_plugin_command(AppManager& app, const CallerInfo& caller,
                                                  const InvokeRequest& request,
                                                  const PluginCommandName& name,
                                                  const std::vector<ResolvedGrant>* grants) {
    // The channel name is checked before the plug-in list, so only its "fetch" command is served.
    // Any other command under that name gets nullopt.
    if (name.plugin == channel_plugin_name) {
        if (name.command != channel_fetch_part) {
            return std::nullopt;
        }
        return fetch_channel_data(app.channels(), request);
    }
    // The first registered plug-in whose name matches takes the call.
    const auto plugin = std::ranges::find_if(
        app.plugins(), [&](const auto& known) { return known->name() == name.plugin; });
    if (plugin == app.plugins().end()) {
        return std::nullopt;
    }
    return (*plugin)->handle_command({name.command, request, caller, grants});
}

} // namespace

// For example, "plugin:dialog|message|x" gives plugin "dialog" and command "message".
// "plugin:dialog" gives plugin "dialog" with an empty command. "dialog|message" gives nothing, so
// it is treated as an application command.
std::optional<PluginCommandName> split_plugin_command(std::string_view name) {
    if (!name.starts_with(plugin_prefix)) {
        return std::nullopt;
    }
    const auto rest = name.substr(plugin_prefix.size());
    const auto bar = rest.find('|');
    if (bar == std::string_view::npos) {
        return PluginCommandName{rest, {}};
    }
    const auto command = rest.substr(bar + 1);
    return PluginCommandName{rest.substr(0, bar), command.substr(0, command.find('|'))};
}

bool check_call_key(const AppManager& app, std::optional<std::string_view> key) {
    if (key == app.call_key()) {
        return true;
    }
    standard_error_writer().write_line(std::string(key_mismatch_line));
    return false;
}

std::optional<CallAnswer> handle_page_call(AppManager& app, const CallerInfo& caller,
                                           const InvokeRequest& request) {
    // The origin is judged before the key check, but it is used only once the key has matched.
    const CallOrigin origin = judge_call_origin(caller.document_url, app.content());
    if (!check_call_key(app, request.key)) {
        return std::nullopt;
    }
    const AccessDecision access = resolve_access(app, caller, request.cmd, origin);
    const auto plugin_command = split_plugin_command(request.cmd);

    // A local, non-plug-in call from an application that declares no application grants passes the
    // gate without any grant.
    const bool unchecked_app_command =
        !plugin_command && origin.kind == CallOrigin::Kind::local && !access.has_app_grants;
    // The call is let through when it is such an unchecked command, when access resolution found
    // grants, or when it is exactly the channel fetch command. For example, a remote page calling
    // "plugin:dialog|message" with no grants gets "Command plugin:dialog|message not allowed by
    // ACL".
    if (!unchecked_app_command && !access.grants && request.cmd != channel_fetch_command) {
        return reject(not_allowed_template, request.cmd);
    }

    // The pointer refers into `access`, so it stays valid only for the dispatch made within this
    // call.
    const std::vector<ResolvedGrant>* grants = access.grants ? &*access.grants : nullptr;
    if (!plugin_command) {
        // No application command handler is registered: every application call is unhandled.
        return reject(not_found_template, request.cmd);
    }
    auto answer = dispatch_plugin_command(app, caller, request, *plugin_command, grants);
    if (!answer) {
        // The "not found" text names only the command part, for example "message" rather than the
        // full "plugin:dialog|message".
        return reject(not_found_template, plugin_command->command);
    }
    return answer;
}

} // namespace zelvo::window_shell
