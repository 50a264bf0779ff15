#include "platform/window_shell/dialog_service.hpp"

namespace zelvo::window_shell {

MessageDialogRequest DialogService::message_dialog(std::string message) const {
    return MessageDialogRequest{
        .shell_handle = shell_,
        .title = shell_.app_manager->context.package_details.product_name,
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
