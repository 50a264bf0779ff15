#pragma once

#include "platform/window_shell/event_loop.hpp"
#include "platform/window_shell/shell_error.hpp"

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace zelvo {
struct PackageDetails;
} // namespace zelvo

namespace zelvo::window_shell {

class AppManager;
struct ShellInternals;

// A handle to the running shell. Copying it is cloning: every shared part takes one more
// reference, and releasing the copy gives them back. Its holders reach the managed services, the
// package details, the process arguments and the main thread; the rest of the application
// manager stays with the window shell.
class ShellHandle {
public:
    ShellHandle(RuntimeLink runtime_link, std::shared_ptr<AppManager> app_manager,
                std::shared_ptr<EventLoopState> event_loop_state);

    // The managed service of that type; nothing when none is managed.
    template <typename T> std::shared_ptr<T> find_service() const {
        return std::static_pointer_cast<T>(find_service(typeid(T)));
    }

    const PackageDetails& package_details() const;

    // The process's command-line arguments, the program's own path first.
    std::vector<std::string> process_arguments() const;

    // Queues the task for the main thread; fails once the event loop has ended.
    std::expected<void, ShellError> post_to_main_thread(std::function<void()> task) const;

    bool on_main_thread() const;

    bool event_loop_ended() const;

private:
    friend struct ShellInternals;

    std::shared_ptr<void> find_service(std::type_index type) const;

    RuntimeLink runtime_link;
    std::shared_ptr<AppManager> app_manager;
    std::shared_ptr<EventLoopState> event_loop_state;
};

// Asks the main thread to close and destroy every window and web view and waits until it has;
// returns at once when the event loop has ended. On the main thread it does the work itself.
void cleanup_before_exit(const ShellHandle& shell);

} // namespace zelvo::window_shell
