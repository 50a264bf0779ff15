#pragma once

#include "platform/window_shell/hooks.hpp"
#include "platform/window_shell/plugin.hpp"

#include <memory>
#include <vector>

namespace zelvo::window_shell {

// What the builder hands to the application when the shell is built.
struct ShellParts {
    std::vector<std::unique_ptr<Plugin>> plugins;
    PageLoadHook page_load_hook;
    StartupHook startup_hook;
};

// The description of the application before it runs: its plug-ins in order and its two hooks.
class ShellBuilder {
public:
    // Removes any plug-in of the same name, then appends this one.
    ShellBuilder& register_plugin(std::unique_ptr<Plugin> plugin);
    // Replaces (and releases) any earlier hook.
    ShellBuilder& set_page_load_hook(PageLoadHook hook);
    ShellBuilder& set_startup_hook(StartupHook hook);

    const std::vector<std::unique_ptr<Plugin>>& plugins() const { return parts_.plugins; }
    const PageLoadHook& page_load_hook() const { return parts_.page_load_hook; }
    const StartupHook& startup_hook() const { return parts_.startup_hook; }

    ShellParts into_parts() && { return std::move(parts_); }

private:
    ShellParts parts_;
};

} // namespace zelvo::window_shell
