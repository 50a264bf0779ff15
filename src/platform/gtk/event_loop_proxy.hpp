#pragma once

#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/event_loop.hpp"

#include <functional>
#include <memory>

namespace zelvo::gtk {

// Posts closures to the default GLib main context, which the GTK main loop runs on the main
// thread. Refuses once the loop has ended.
class GtkEventLoopProxy final : public window_shell::EventLoopProxy {
public:
    explicit GtkEventLoopProxy(std::shared_ptr<window_shell::EventLoopState> state)
        : state_(std::move(state)) {}

    bool post(std::function<void()> task) override;

private:
    std::shared_ptr<window_shell::EventLoopState> state_;
};

} // namespace zelvo::gtk
