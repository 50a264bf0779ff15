/*
 * Implements the dialog service, which rebuilds a shell handle on demand from its runtime link, a
 * weak manager reference and the shared event-loop state. message_dialog uses that handle to fill
 * a request with the defaults. find_dialog_service looks the service up among the shell's managed
 * services.
 */
#include "platform/window_shell/dialog_service.hpp"

#include "config/package_details.hpp"
#include "platform/window_shell/app_manager.hpp"

namespace zelvo::window_shell {

DialogService::DialogService(const ShellHandle& shell)
    : runtime_link_(ShellInternals::runtime_link(shell)),
      app_manager_(ShellInternals::shared_manager(shell)),
      event_loop_state_(ShellInternals::event_loop_state(shell)) {}

// lock() gives an empty pointer once the manager has been destroyed, and the handle is built with
// that empty pointer.
ShellHandle DialogService::shell() const {
    return ShellHandle(runtime_link_, app_manager_.lock(), event_loop_state_);
}

MessageDialogRequest DialogService::message_dialog(std::string message) const {
    ShellHandle handle = shell();
    // The title is copied out before the handle is moved into the request, because the handle
    // cannot be read after the move.
    std::string title = handle.package_details().product_name;
    return MessageDialogRequest{
        .shell_handle = std::move(handle),
        .title = std::move(title),
        .message = std::move(message),
        .buttons = dialog_buttons::Ok{},
        .parent_window = std::nullopt,
        .kind = DialogKind::information,
    };
}

std::shared_ptr<DialogService> find_dialog_service(const ShellHandle& shell) {
    return shell.find_service<DialogService>();
}

} // namespace zelvo::window_shell
