#pragma once

#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/event_loop.hpp"

#include <memory>

namespace zelvo::window_shell {

// A handle to the running shell. Copying it is cloning: every shared part takes one more
// reference, and releasing the copy gives them back.
struct ShellHandle {
    RuntimeLink runtime_link;
    std::shared_ptr<AppManager> app_manager;
    std::shared_ptr<EventLoopState> event_loop_state;
};

// Asks the main thread to close and destroy every window and web view and waits until it has;
// returns at once when the event loop has ended. On the main thread it does the work itself.
void cleanup_before_exit(const ShellHandle& shell);

} // namespace zelvo::window_shell
