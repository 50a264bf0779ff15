/*
 * Builds the application manager by moving each part into place. The window host is made last from
 * *this, after the other members exist, and the current process environment is then registered as
 * a managed service.
 */
#include "platform/window_shell/app_manager.hpp"

#include "platform/window_shell/process_environment.hpp"

namespace zelvo::window_shell {

AppManager::AppManager(AppContext context, std::vector<std::unique_ptr<Plugin>> plugins,
                       PageLoadHook page_load_hook, std::string call_key, Backend backend)
    : context_(std::move(context)), plugins_(std::move(plugins)),
      page_load_hook_(std::move(page_load_hook)), call_key_(std::move(call_key)),
      content_(content_addresses_of(context_.settings)),
      bridge_transport_(std::move(backend.bridge_transport)), dialogs_(std::move(backend.dialogs)),
      windows_(backend.make_window_host(*this)) {
    services_.manage(std::make_shared<ProcessEnvironment>(current_process_environment()));
}

} // namespace zelvo::window_shell
