#pragma once

#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/event_loop.hpp"
#include "platform/window_shell/shell_error.hpp"

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace zelvo::window_shell {

// A web view of the running shell, as the page-load hook receives it.
class Webview {
public:
    Webview(std::string label, std::string window_label, RuntimeLink runtime_link,
            std::weak_ptr<WindowHost> host)
        : label_(std::move(label)), window_label_(std::move(window_label)),
          runtime_link_(std::move(runtime_link)), host_(std::move(host)) {}

    const std::string& label() const { return label_; }
    const std::string& window_label() const { return window_label_; }
    const RuntimeLink& runtime_link() const { return runtime_link_; }
    const std::weak_ptr<WindowHost>& host() const { return host_; }

private:
    std::string label_;
    std::string window_label_;
    RuntimeLink runtime_link_;
    std::weak_ptr<WindowHost> host_;
};

// Runs the script in the web view's current document without waiting for it: at once on the
// main thread, otherwise through the event loop (failing only when the loop has ended).
std::expected<void, ShellError> evaluate_page_script(const Webview& webview, std::string script);

} // namespace zelvo::window_shell
