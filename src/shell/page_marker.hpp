#pragma once

#include "platform/window_shell/hooks.hpp"

#include <string_view>

namespace zelvo {

// Sets the desktop flag in every document that the web view starts to show.
inline constexpr std::string_view page_marker_script = "window.__ZELVO_DESKTOP__ = true;";

// The page-load hook: on each `started` event, asks the web view to run the marker script in
// its new document; errors of that request are ignored. `finished` events do nothing.
void install_page_marker(const window_shell::Webview& webview,
                         const window_shell::PageLoadInfo& info);

} // namespace zelvo
