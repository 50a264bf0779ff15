/*
 * Turns a false from the proxy, which means the event loop has ended, into the shell's
 * event-loop-closed error.
 */
#include "platform/window_shell/event_loop.hpp"

namespace zelvo::window_shell {

std::expected<void, ShellError> RuntimeLink::post(std::function<void()> task) const {
    if (!proxy_->post(std::move(task))) {
        return std::unexpected(event_loop_closed_error());
    }
    return {};
}

} // namespace zelvo::window_shell
