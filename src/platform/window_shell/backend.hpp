#pragma once

#include "platform/window_shell/native_dialog.hpp"
#include "platform/window_shell/shell_error.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zelvo {
struct WindowDefinition;
} // namespace zelvo

// What a backend implements: its windows and web views, its message dialogs and the door into its
// event loop, and the bundle of them it hands to the application.
namespace zelvo::window_shell {

class AppManager;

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

// The backend's message dialogs, started on the main thread.
class MessageDialogHost {
public:
    virtual ~MessageDialogHost() = default;
    // Shows the dialog and returns at once, without waiting for the user. A callback that is
    // released without having been called counts as Cancel.
    virtual void start_dialog(NativeDialogDescription description,
                              DialogResultCallback on_result) = 0;
};

// The backend's door into its event loop: runs a closure on the main thread.
class EventLoopProxy {
public:
    virtual ~EventLoopProxy() = default;
    // Queues the task for the main thread; false when the event loop has ended.
    virtual bool post(std::function<void()> task) = 0;
};

// What a backend hands to the application when it is built, so that the application never runs
// without its hosts.
struct Backend {
    // A script expression for the page's bridge: a function that posts one call message to the
    // shell and returns a promise of the shell's answer.
    std::string bridge_transport;
    // Makes the window host for the manager it serves; called once, while the manager is built.
    std::function<std::shared_ptr<WindowHost>(AppManager&)> make_window_host;
    std::shared_ptr<MessageDialogHost> dialogs;
};

} // namespace zelvo::window_shell
