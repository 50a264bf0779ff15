#pragma once

#include "platform/window_shell/dialog_buttons.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zelvo::window_shell {

// The icon of a message dialog, handed to the native dialog unchanged as its level.
enum class DialogKind : std::uint8_t { information = 0, warning = 1, error = 2 };

// A window that owns a dialog: the backend's raw window handle and its display handle (on GTK a
// GtkWindow and its GdkDisplay).
struct ParentWindow {
    void* window = nullptr;
    void* display = nullptr;
};

// One message dialog as the backend shows it.
struct NativeDialogDescription {
    std::string title;
    std::string message;
    DialogKind level = DialogKind::information;
    DialogButtons buttons;
    std::optional<ParentWindow> owner;
};

// The user's choice: Yes, No, Ok, Cancel, or a custom button, reported by its label.
struct NativeDialogResult {
    enum class Kind : std::uint8_t { yes, no, ok, cancel, custom };
    Kind kind = Kind::cancel;
    std::string label;

    bool operator==(const NativeDialogResult&) const = default;
};

// True for Yes and Ok, false for No and Cancel; a custom button gives true exactly when its
// label equals `ok_label`, byte for byte.
bool dialog_answer(const NativeDialogResult& result, const std::optional<std::string>& ok_label);

// Receives the result of one dialog, once, on the thread that saw the user's choice.
using DialogResultCallback = std::function<void(NativeDialogResult)>;

} // namespace zelvo::window_shell
