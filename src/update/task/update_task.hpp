#pragma once

#include "platform/window_shell/shell_handle.hpp"

namespace zelvo::update {

// The self-update flow, run once per start on a worker thread of the shared runtime: obtain the
// updater, check for a newer release, ask the user, download and verify it and hand it to the
// installer, which ends the process. Every failure is written to the standard error stream
// (and a failed download, verification or hand-off is also shown in a dialog) and ends the task;
// the shell keeps running. Blocks its thread while a request is pending or a dialog is open.
void run_update_task(window_shell::ShellHandle shell);

} // namespace zelvo::update
