#pragma once

#include "platform/win32/windows_headers.hpp"
#include "platform/window_shell/native_dialog.hpp"

#include <string>
#include <vector>

namespace zelvo::win32 {

// Identifiers of the custom buttons.
inline constexpr int ok_custom_button_id = 1000;
inline constexpr int cancel_custom_button_id = 1001;
inline constexpr int yes_custom_button_id = 1004;
inline constexpr int no_custom_button_id = 1008;

// The TASKDIALOGCONFIG of one message dialog together with the UTF-16 texts and the custom
// button array that it points into; it is neither copied nor moved.
class TaskDialogConfiguration {
public:
    explicit TaskDialogConfiguration(const window_shell::NativeDialogDescription& description);
    TaskDialogConfiguration(const TaskDialogConfiguration&) = delete;
    TaskDialogConfiguration& operator=(const TaskDialogConfiguration&) = delete;

    const TASKDIALOGCONFIG& config() const { return config_; }

private:
    std::wstring title_;
    std::wstring message_;
    std::vector<std::wstring> labels_;
    std::vector<TASKDIALOG_BUTTON> buttons_;
    TASKDIALOGCONFIG config_{};
};

// The result for the identifier that TaskDialogIndirect returned: the button of the set in use
// with that identifier, Cancel for IDCANCEL (also Esc and the close box) and for any identifier
// that the set does not have.
window_shell::NativeDialogResult result_of_button(const window_shell::DialogButtons& buttons,
                                                  int button_id);

} // namespace zelvo::win32
