#pragma once

#include "platform/window_shell/shell_error.hpp"
#include "platform/window_shell/shell_handle.hpp"

#include <expected>

namespace zelvo {

// The startup hook: moves a clone of the handle into the update task, spawns it on the shared
// runtime (created on first use) and lets go of it at once. Always succeeds; a runtime that the
// system refuses ends start-up.
std::expected<void, window_shell::ShellError>
start_update_task(const window_shell::ShellHandle& shell);

} // namespace zelvo
