#include "platform/window_shell/dialog_service.hpp"

namespace zelvo::window_shell {

MessageDialogRequest DialogService::message_dialog(std::string message) const {
    ShellHandle handle = shell();
    std::string title = handle.app_manager->context.package_details.product_name;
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
    return shell.app_manager->services.find<DialogService>();
}

} // namespace zelvo::window_shell
