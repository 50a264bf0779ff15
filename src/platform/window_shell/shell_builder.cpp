/*
 * Fills the ShellParts that the builder hands over when the shell is built: plug-ins, one per
 * name, and two hooks that later calls replace.
 */
#include "platform/window_shell/shell_builder.hpp"

#include <algorithm>

namespace zelvo::window_shell {

ShellBuilder& ShellBuilder::register_plugin(std::unique_ptr<Plugin> plugin) {
    // A replacement goes to the end, not into the old slot: registering a, b and then a again
    // leaves b, a.
    std::erase_if(parts_.plugins, [&](const std::unique_ptr<Plugin>& known) {
        return known->name() == plugin->name();
    });
    parts_.plugins.push_back(std::move(plugin));
    return *this;
}

ShellBuilder& ShellBuilder::set_page_load_hook(PageLoadHook hook) {
    parts_.page_load_hook = std::move(hook);
    return *this;
}

ShellBuilder& ShellBuilder::set_startup_hook(StartupHook hook) {
    parts_.startup_hook = std::move(hook);
    return *this;
}

} // namespace zelvo::window_shell
