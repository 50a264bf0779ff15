#pragma once

#include "config/app_context.hpp"
#include "platform/window_shell/call_origin.hpp"
#include "platform/window_shell/channel.hpp"
#include "platform/window_shell/hooks.hpp"
#include "platform/window_shell/managed_services.hpp"
#include "platform/window_shell/native_dialog.hpp"
#include "platform/window_shell/page_script.hpp"
#include "platform/window_shell/plugin.hpp"
#include "platform/window_shell/webview.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zelvo::window_shell {

// The shell's application manager: everything the running application holds, shared by every
// holder of a shell handle. The context stays here until the process ends.
struct AppManager {
    AppContext context;
    std::mutex authority_lock; // serialises the permission checks on context.permission_authority
    ManagedServices services;
    std::vector<std::unique_ptr<Plugin>> plugins;
    PageLoadHook page_load_hook;
    std::string call_key;
    ContentAddresses content;
    std::vector<PageScript> page_scripts; // in the order every web view runs them
    ChannelStore channels;
    std::shared_ptr<WindowHost> windows;        // set by the backend before its event loop runs
    std::shared_ptr<MessageDialogHost> dialogs; // likewise

    explicit AppManager(AppContext app_context) : context(std::move(app_context)) {}
};

} // namespace zelvo::window_shell
