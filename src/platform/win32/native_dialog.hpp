#pragma once

#include "platform/win32/windows_headers.hpp"
#include "platform/window_shell/native_dialog.hpp"

namespace zelvo::win32 {

// A message dialog as the Windows platform receives it: the shell's backend-neutral description,
// its result and the answer rule.
using window_shell::dialog_answer;
using window_shell::DialogButtons;
using window_shell::DialogKind;
using window_shell::NativeDialogDescription;
using window_shell::NativeDialogResult;
using window_shell::ParentWindow;
namespace dialog_buttons = window_shell::dialog_buttons;

// The owning window of a dialog as a Windows handle; none when the description names no owner.
inline HWND owner_window(const NativeDialogDescription& description) {
    return description.owner ? static_cast<HWND>(description.owner->window) : nullptr;
}

} // namespace zelvo::win32
