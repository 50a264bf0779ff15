#pragma once

#include "platform/window_shell/shell_handle.hpp"
#include "update/check/update_checker.hpp"
#include "update/update_error.hpp"

#include <expected>

namespace zelvo::update {

// The checker for the running shell, which it only borrows: the updater's managed settings, the
// package details, the process's arguments from the managed process environment and the path of
// this program. Its shell link holds a clone of the handle, through which its before-exit hook
// lets the window shell clean up. Fails with no_endpoints, io_failure or no_extract_path.
std::expected<UpdateChecker, UpdateError> get_updater(const window_shell::ShellHandle& shell);

} // namespace zelvo::update
