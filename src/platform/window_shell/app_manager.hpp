#pragma once

#include "config/app_context.hpp"
#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/call_origin.hpp"
#include "platform/window_shell/channel.hpp"
#include "platform/window_shell/hooks.hpp"
#include "platform/window_shell/managed_services.hpp"
#include "platform/window_shell/native_dialog.hpp"
#include "platform/window_shell/page_script.hpp"
#include "platform/window_shell/plugin.hpp"
#include "platform/window_shell/shell_handle.hpp"
#include "platform/window_shell/webview.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zelvo::window_shell {

// The shell's application manager: everything the running application holds, shared by every
// holder of a shell handle, who reaches it only through the handle's own face. The context stays
// here until the process ends.
class AppManager {
public:
    AppManager(AppContext context, std::vector<std::unique_ptr<Plugin>> plugins,
               PageLoadHook page_load_hook, std::string call_key, Backend backend);
    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;

    const AppContext& context() const { return context_; }
    ManagedServices& services() { return services_; }
    const std::vector<std::unique_ptr<Plugin>>& plugins() const { return plugins_; }
    const PageLoadHook& page_load_hook() const { return page_load_hook_; }
    const std::string& call_key() const { return call_key_; }
    const ContentAddresses& content() const { return content_; }
    const std::string& bridge_transport() const { return bridge_transport_; }
    // In the order every web view runs them.
    const std::vector<PageScript>& page_scripts() const { return page_scripts_; }
    ChannelStore& channels() { return channels_; }
    WindowHost& windows() const { return *windows_; }
    const std::shared_ptr<MessageDialogHost>& dialogs() const { return dialogs_; }

    // Runs the access resolution on the context's permission authority under its lock.
    template <typename Resolve> auto with_authority(Resolve resolve) const {
        const std::lock_guard lock(authority_lock_);
        return resolve(context_.permission_authority);
    }

    // Set once, after the plug-ins have been set up.
    void set_page_scripts(std::vector<PageScript> scripts) { page_scripts_ = std::move(scripts); }

private:
    AppContext context_;
    mutable std::mutex authority_lock_; // serialises the permission checks
    ManagedServices services_;
    std::vector<std::unique_ptr<Plugin>> plugins_;
    PageLoadHook page_load_hook_;
    std::string call_key_;
    ContentAddresses content_;
    std::string bridge_transport_;
    std::vector<PageScript> page_scripts_;
    ChannelStore channels_;
    std::shared_ptr<MessageDialogHost> dialogs_;
    std::shared_ptr<WindowHost> windows_; // made last: it is made for this manager
};

// The window shell's own way into a shell handle's parts.
struct ShellInternals {
    static AppManager& manager(const ShellHandle& shell) { return *shell.app_manager; }
    static const std::shared_ptr<AppManager>& shared_manager(const ShellHandle& shell) {
        return shell.app_manager;
    }
    static const RuntimeLink& runtime_link(const ShellHandle& shell) { return shell.runtime_link; }
    static const std::shared_ptr<EventLoopState>& event_loop_state(const ShellHandle& shell) {
        return shell.event_loop_state;
    }
};

} // namespace zelvo::window_shell
