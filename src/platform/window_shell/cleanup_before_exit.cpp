/*
 * Destroys every window before exit. On the main thread this happens directly. From any other
 * thread the work is posted to the main thread, and the caller waits until it is done or until the
 * event loop has ended.
 */
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/shell_handle.hpp"

#include <chrono>
#include <future>

namespace zelvo::window_shell {
namespace {

// How often a waiting worker looks whether the event loop has ended meanwhile.
constexpr std::chrono::milliseconds loop_end_check_interval{50};

} // namespace

void cleanup_before_exit(const ShellHandle& shell) {
    if (shell.on_main_thread()) {
        ShellInternals::manager(shell).windows().destroy_all();
        return;
    }
    // The promise is shared with the posted closure, so it outlives an early return from this
    // function.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    const auto posted =
        shell.post_to_main_thread([app = ShellInternals::shared_manager(shell), done] {
            app->windows().destroy_all();
            done->set_value();
        });
    // Posting fails once the event loop has ended, and then nothing is destroyed here.
    if (!posted) {
        return;
    }
    // Waits in 50 ms steps, so that a loop which ends without running the task does not leave the
    // caller blocked forever.
    while (finished.wait_for(loop_end_check_interval) != std::future_status::ready) {
        if (shell.event_loop_ended()) {
            return;
        }
    }
}

} // namespace zelvo::window_shell
