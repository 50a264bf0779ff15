/*
 * Spawns the update task on the shared runtime when the shell starts, and returns without waiting
 * for it.
 */
#include "shell/startup_hook.hpp"

#include "platform/runtime/runtime.hpp"
#include "platform/window_shell/failure_report.hpp"
#include "shell/unexpected_failure.hpp"
#include "update/task/update_task.hpp"

#include <fmt/format.h>

namespace zelvo {

std::expected<void, window_shell::ShellError>
start_update_task(const window_shell::ShellHandle& shell) {
    window_shell::ShellHandle handle = shell;
    // The lambda is mutable so that its captured handle can be moved out into run_update_task.
    runtime::Task task = [handle = std::move(handle)]() mutable {
        update::run_update_task(std::move(handle));
    };
    auto shared = runtime::shared_runtime();
    if (!shared) {
        window_shell::fail_startup(fmt::format("{}: {}", unexpected_failure_sentence,
                                               runtime::describe_runtime_error(shared.error())));
    }
    // The shared runtime is current while this guard lives, which covers the spawn below.
    const runtime::CurrentRuntimeGuard current(**shared);
    // The join handle is dropped at once: the task runs detached.
    (void)runtime::current_runtime()->spawn(std::move(task));
    return {};
}

} // namespace zelvo
