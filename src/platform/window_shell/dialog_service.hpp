#pragma once

#include "platform/window_shell/shell_handle.hpp"

namespace zelvo::window_shell {

// The native message-dialog service that the dialog plug-in keeps among the managed services.
// Requests made through it start from its own shell handle, which reaches the main thread.
class DialogService {
public:
    explicit DialogService(ShellHandle shell) : shell_(std::move(shell)) {}

    const ShellHandle& shell() const { return shell_; }

private:
    ShellHandle shell_;
};

} // namespace zelvo::window_shell
