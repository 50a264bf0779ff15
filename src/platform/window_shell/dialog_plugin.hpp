#pragma once

#include "platform/window_shell/plugin.hpp"

#include <memory>
#include <string_view>

namespace zelvo::window_shell {

inline constexpr std::string_view dialog_plugin_name = "dialog";

// The dialog plug-in: registers the DialogService and brings the page script that routes the
// page's alert and confirm to its commands (top-level document only).
std::unique_ptr<Plugin> make_dialog_plugin();

} // namespace zelvo::window_shell
