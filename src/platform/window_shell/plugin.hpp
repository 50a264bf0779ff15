#pragma once

#include "config/json_value.hpp"
#include "platform/window_shell/page_call.hpp"
#include "platform/window_shell/page_script.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::window_shell {

class ShellHandle;

// A plug-in of the shell: a name, a set-up step run while the application is built, an optional
// page script and the commands it answers.
class Plugin {
public:
    virtual ~Plugin() = default;

    virtual std::string_view name() const = 0;

    // Runs once with the plug-in's entry of the plug-in settings (null when it has none). The
    // error is the plug-in's own text of why its settings cannot be read.
    virtual std::expected<void, std::string> setup(const ShellHandle& shell,
                                                   const JsonValue& settings) = 0;

    // The script the plug-in brings to every web view, unwrapped.
    virtual std::optional<PageScript> page_script() const { return std::nullopt; }

    // The answer to one of the plug-in's commands, or nothing when it does not know the command.
    virtual std::optional<CallAnswer> handle_command(const CommandCall&) { return std::nullopt; }
};

} // namespace zelvo::window_shell
