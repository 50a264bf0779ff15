#pragma once

#include "platform/window_shell/native_dialog.hpp"
#include "platform/window_shell/webview.hpp"

#include <functional>
#include <memory>
#include <string>

namespace zelvo::window_shell {

class AppManager;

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
