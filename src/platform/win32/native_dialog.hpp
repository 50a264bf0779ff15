#pragma once

#include "platform/win32/windows_headers.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace zelvo::win32 {

// The icon of a message dialog; the values are those of the dialog kinds, handed over unchanged.
enum class NativeDialogLevel : std::uint8_t { information = 0, warning = 1, error = 2 };

// The button sets of a message dialog, in their fixed order; the custom ones carry their labels.
namespace native_buttons {
struct Ok {};
struct OkCancel {};
struct YesNo {};
struct YesNoCancel {};
struct OkCustom {
    std::string ok_label;
};
struct OkCancelCustom {
    std::string ok_label;
    std::string cancel_label;
};
struct YesNoCancelCustom {
    std::string yes_label;
    std::string no_label;
    std::string cancel_label;
};
} // namespace native_buttons

using NativeButtons =
    std::variant<native_buttons::Ok, native_buttons::OkCancel, native_buttons::YesNo,
                 native_buttons::YesNoCancel, native_buttons::OkCustom,
                 native_buttons::OkCancelCustom, native_buttons::YesNoCancelCustom>;

// One message dialog as the platform shows it.
struct NativeDialogDescription {
    std::string title;
    std::string message;
    NativeDialogLevel level = NativeDialogLevel::information;
    NativeButtons buttons;
    std::optional<HWND> owner;
};

// The user's choice: Yes, No, Ok, Cancel, or a custom button, reported by its label.
struct NativeDialogResult {
    enum class Kind { yes, no, ok, cancel, custom };
    Kind kind = Kind::cancel;
    std::string label;

    bool operator==(const NativeDialogResult&) const = default;
};

// True for Yes and Ok, false for No and Cancel; a custom button gives true exactly when its
// label equals `ok_label`, byte for byte.
bool dialog_answer(const NativeDialogResult& result, const std::optional<std::string>& ok_label);

} // namespace zelvo::win32
