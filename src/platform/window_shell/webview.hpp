#pragma once

#include "platform/window_shell/event_loop.hpp"
#include "platform/window_shell/shell_error.hpp"

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace zelvo {
struct WindowDefinition;
} // namespace zelvo

namespace zelvo::window_shell {

// The backend's windows and web views, as the backend-neutral layer reaches them. Called on the
// main thread only.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Creates the window and its web view, which starts navigating to the start address. Fails
    // with a window_creation error.
    virtual std::expected<void, ShellError> create_window(const WindowDefinition& definition) = 0;
    // Hands the script to the web view for asynchronous execution in its current document;
    // nothing happens when no web view has that label.
    virtual void evaluate_script(std::string_view webview_label, std::string script) = 0;
    // Closes and destroys every window and web view.
    virtual void destroy_all() = 0;
};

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
