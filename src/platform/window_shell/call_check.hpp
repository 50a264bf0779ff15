#pragma once

#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/page_call.hpp"

#include <optional>
#include <string_view>

namespace zelvo::window_shell {

// "plugin:<plugin>|<command>": the command part ends at a further "|" and is empty without one.
struct PluginCommandName {
    std::string_view plugin;
    std::string_view command;
};

// The parts of a plug-in command, or nothing for an application command.
std::optional<PluginCommandName> split_plugin_command(std::string_view name);

// True when `key` is this shell's call key. Otherwise the call is dropped: one line that names no
// key is handed to the standard error stream's writer, which never keeps the caller waiting; the
// caller answers the call with nothing.
bool check_call_key(const AppManager& app, std::optional<std::string_view> key);

// Checks one page call and answers it: the call key, access resolution under the authority's
// lock, the gate and the dispatch. Nothing is returned for a call that gets no answer at all.
std::optional<CallAnswer> handle_page_call(AppManager& app, const CallerInfo& caller,
                                           const InvokeRequest& request);

} // namespace zelvo::window_shell
