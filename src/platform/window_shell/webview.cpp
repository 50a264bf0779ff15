/*
 * Runs a script in a web view, directly when already on the main thread and otherwise as a task
 * posted to the event loop.
 */
#include "platform/window_shell/webview.hpp"

namespace zelvo::window_shell {
namespace {

// The host is held weakly, so a queued script never keeps the window host alive; once the host is
// gone, the script is dropped without an error.
void evaluate_on_main_thread(const std::weak_ptr<WindowHost>& host, std::string_view label,
                             std::string script) {
    if (const auto windows = host.lock()) {
        windows->evaluate_script(label, std::move(script));
    }
}

} // namespace

std::expected<void, ShellError> evaluate_page_script(const Webview& webview, std::string script) {
    if (webview.runtime_link().on_main_thread()) {
        evaluate_on_main_thread(webview.host(), webview.label(), std::move(script));
        return {};
    }
    // The closure copies the host and the label, so it does not depend on the Webview still
    // existing when the loop runs it.
    return webview.runtime_link().post(
        [host = webview.host(), label = webview.label(), script = std::move(script)]() mutable {
            evaluate_on_main_thread(host, label, std::move(script));
        });
}

} // namespace zelvo::window_shell
