#pragma once

#include "config/app_context.hpp"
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

// Builds the application from the builder and the context: draws the call key, sets every
// plug-in up from its settings entry, registers the process environment and assembles the page
// scripts. A plug-in whose settings cannot be read fails it with a configuration error.
std::expected<Application, ShellError> build_application(ShellBuilder builder, AppContext context,
                                                         RuntimeLink runtime_link,
                                                         std::shared_ptr<EventLoopState> state);

// The scripts every web view runs in each new document, in order: the call bridge (every frame),
// the prototype freeze when the settings ask for it, each plug-in's script wrapped in a function,
// then the context's global scripts (top-level document).
std::vector<PageScript> assemble_page_scripts(std::string_view call_key,
                                              const std::vector<std::unique_ptr<Plugin>>& plugins,
                                              const AppContext& context);

// The rest of start-up once the configured windows exist: prepares the asset store, then takes
// the startup hook out and calls it. The error is the hook's.
std::expected<void, ShellError> finish_startup(Application& application);

} // namespace zelvo::window_shell
