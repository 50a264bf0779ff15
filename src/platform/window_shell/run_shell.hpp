#pragma once

#include "config/app_context.hpp"
#include "platform/window_shell/shell_builder.hpp"
#include "platform/window_shell/shell_error.hpp"

#include <expected>

namespace zelvo::window_shell {

// Builds the application from the builder and the context and runs the backend's event loop on
// the calling (main) thread. Comes back only when the application cannot be built; once the loop
// runs, the process ends from inside it: status 0 when the last window has closed, 101 when
// start-up fails ("Failed to setup app: " and the error). The backend the program links
// implements it.
std::expected<void, ShellError> run_shell(ShellBuilder builder, AppContext context);

} // namespace zelvo::window_shell
