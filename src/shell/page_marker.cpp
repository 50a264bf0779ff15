#include "shell/page_marker.hpp"

#include <string>

namespace zelvo {

void install_page_marker(const window_shell::Webview& webview,
                         const window_shell::PageLoadInfo& info) {
    if (info.phase != window_shell::PageLoadPhase::started) {
        return;
    }
    // A failed request changes nothing: the next document gets its own.
    (void)window_shell::evaluate_page_script(webview, std::string(page_marker_script));
}

} // namespace zelvo
