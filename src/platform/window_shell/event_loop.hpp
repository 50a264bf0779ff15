#pragma once

#include "platform/window_shell/shell_error.hpp"

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <thread>

namespace zelvo::window_shell {

// What every holder of a shell handle may know about the event loop.
struct EventLoopState {
    std::atomic<bool> ended{false};
};

// The backend's door into its event loop: runs a closure on the main thread.
class EventLoopProxy {
public:
    virtual ~EventLoopProxy() = default;
    // Queues the task for the main thread; false when the event loop has ended.
    virtual bool post(std::function<void()> task) = 0;
};

// Lets any thread post closures to the event loop on the main thread, and knows that thread.
class RuntimeLink {
public:
    RuntimeLink(std::shared_ptr<EventLoopProxy> proxy, std::thread::id main_thread)
        : proxy_(std::move(proxy)), main_thread_(main_thread) {}

    bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }
    std::expected<void, ShellError> post(std::function<void()> task) const;

private:
    std::shared_ptr<EventLoopProxy> proxy_;
    std::thread::id main_thread_;
};

} // namespace zelvo::window_shell
