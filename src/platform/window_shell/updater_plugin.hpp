#pragma once

#include "platform/window_shell/plugin.hpp"

#include <memory>
#include <string_view>

namespace zelvo::window_shell {

inline constexpr std::string_view updater_plugin_name = "updater";

// The updater plug-in: at set-up it reads its settings entry and keeps the resulting
// UpdaterConfig as a managed service for the whole run.
std::unique_ptr<Plugin> make_updater_plugin();

} // namespace zelvo::window_shell
