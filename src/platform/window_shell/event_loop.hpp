#pragma once

#include "platform/window_shell/backend.hpp"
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
