/*
 * Reads the agreeing button's custom label by probing the variant with get_if, one alternative at
 * a time. The first alternative that matches returns a copy of its label, and the four preset sets
 * fall through to nothing.
 */
#include "platform/window_shell/dialog_buttons.hpp"

namespace zelvo::window_shell {

std::optional<std::string> ok_label(const DialogButtons& buttons) {
    if (const auto* custom = std::get_if<dialog_buttons::OkCustom>(&buttons)) {
        return custom->ok_label;
    }
    if (const auto* custom = std::get_if<dialog_buttons::OkCancelCustom>(&buttons)) {
        return custom->ok_label;
    }
    if (const auto* custom = std::get_if<dialog_buttons::YesNoCancelCustom>(&buttons)) {
        return custom->yes_label;
    }
    return std::nullopt;
}

} // namespace zelvo::window_shell
