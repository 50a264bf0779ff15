#pragma once

#include "platform/window_shell/message_dialog_request.hpp"
#include "platform/window_shell/shell_handle.hpp"

#include <memory>
#include <string>

namespace zelvo::window_shell {

// The native message-dialog service that the dialog plug-in keeps among the managed services.
// Requests made through it start from its own shell handle, which reaches the main thread.
class DialogService {
public:
    // The service lives among the application manager's managed services, so it refers to the
    // manager weakly: a strong reference would keep the manager and the service alive forever.
    explicit DialogService(const ShellHandle& shell);

    // A clone of the service's shell handle.
    ShellHandle shell() const;

    // A request for the message with the defaults: a clone of the service's shell handle, the
    // product name as title, one OK button, no owner window, the information icon.
    MessageDialogRequest message_dialog(std::string message) const;

private:
    RuntimeLink runtime_link_;
    std::weak_ptr<AppManager> app_manager_;
    std::shared_ptr<EventLoopState> event_loop_state_;
};

// The shell's dialog service; nothing when the dialog plug-in is not registered.
std::shared_ptr<DialogService> find_dialog_service(const ShellHandle& shell);

} // namespace zelvo::window_shell
