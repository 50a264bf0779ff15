/*
 * Turns a native dialog result into a yes-or-no answer, with a custom button counting as yes only
 * when an OK label exists and matches it.
 */
#include "platform/window_shell/native_dialog.hpp"

#include <utility>

namespace zelvo::window_shell {

bool dialog_answer(const NativeDialogResult& result, const std::optional<std::string>& ok_label) {
    switch (result.kind) {
    case NativeDialogResult::Kind::yes:
    case NativeDialogResult::Kind::ok:
        return true;
    case NativeDialogResult::Kind::no:
    case NativeDialogResult::Kind::cancel:
        return false;
    case NativeDialogResult::Kind::custom:
        return ok_label.has_value() && result.label == *ok_label;
    }
    // All five kinds return above, so only a value outside the enum reaches this line.
    std::unreachable();
}

} // namespace zelvo::window_shell
