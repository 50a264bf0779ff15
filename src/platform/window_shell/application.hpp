#pragma once

#include "config/app_context.hpp"
#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/shell_builder.hpp"
#include "platform/window_shell/shell_handle.hpp"

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::window_shell {

// The running application: its handle, and the startup hook until it has been called.
struct Application {
    ShellHandle handle;
    StartupHook startup_hook;
};

// Builds the application from the builder, the context and the backend's hosts: draws the call
// key, sets every plug-in up from its settings entry, registers the process environment and
// assembles the page scripts. A plug-in whose settings cannot be read fails it with a
// configuration error.
std::expected<Application, ShellError> build_application(ShellBuilder builder, AppContext context,
                                                         RuntimeLink runtime_link,
                                                         std::shared_ptr<EventLoopState> state,
                                                         Backend backend);

// The scripts every web view runs in each new document, in order: the call bridge over the
// backend's transport (every frame), the prototype freeze when the settings ask for it, each
// plug-in's script wrapped in a function, then the context's global scripts (top-level document).
std::vector<PageScript> assemble_page_scripts(std::string_view call_key,
                                              std::string_view bridge_transport,
                                              const std::vector<std::unique_ptr<Plugin>>& plugins,
                                              const AppContext& context);

// Creates every window of the settings that is created at start-up, in their order; the error
// is the first window's that cannot be created.
std::expected<void, ShellError> open_configured_windows(const Application& application);

// The rest of start-up once the configured windows exist: prepares the asset store, then takes
// the startup hook out and calls it. The error is the hook's.
std::expected<void, ShellError> finish_startup(Application& application);

// Start-up inside the running event loop: opens the configured windows, then finishes start-up.
// A failure ends the process ("Failed to setup app: " and the error).
void start_application(Application& application);

} // namespace zelvo::window_shell
