#include "platform/window_shell/shell_handle.hpp"

#include <chrono>
#include <future>

namespace zelvo::window_shell {
namespace {

// How often a waiting worker looks whether the event loop has ended meanwhile.
constexpr std::chrono::milliseconds loop_end_check_interval{50};

void destroy_windows(AppManager& app) {
    if (app.windows) {
        app.windows->destroy_all();
    }
}

} // namespace

void cleanup_before_exit(const ShellHandle& shell) {
    if (shell.runtime_link.on_main_thread()) {
        destroy_windows(*shell.app_manager);
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    const auto posted = shell.runtime_link.post([app = shell.app_manager, done] {
        destroy_windows(*app);
        done->set_value();
    });
    if (!posted) {
        return;
    }
    while (finished.wait_for(loop_end_check_interval) != std::future_status::ready) {
        if (shell.event_loop_state->ended) {
            return;
        }
    }
}

} // namespace zelvo::window_shell
