/*
 * Shows a task dialog for a backend-neutral description, either blocking the caller or on a
 * detached thread that reports through a callback.
 */
#include "platform/win32/task_dialog.hpp"

#include "platform/win32/task_dialog_configuration.hpp"

namespace zelvo::win32 {

using window_shell::NativeDialogDescription;
using window_shell::NativeDialogResult;

NativeDialogResult show_task_dialog(const NativeDialogDescription& description) {
    const TaskDialogConfiguration configuration(description);
    int button_id = 0;
    // A dialog that fails to show is reported as a cancel with no label.
    if (FAILED(TaskDialogIndirect(&configuration.config(), &button_id, nullptr, nullptr))) {
        return NativeDialogResult{.kind = NativeDialogResult::Kind::cancel, .label = {}};
    }
    return result_of_button(description.buttons, button_id);
}

void TaskDialogHost::start_dialog(NativeDialogDescription description,
                                  window_shell::DialogResultCallback on_result) {
    auto shown = spawn_detached_thread(
        [description = std::move(description), on_result = std::move(on_result)] {
            on_result(show_task_dialog(description));
        });
    // When no thread starts, on_result never runs and the failure goes to on_spawn_failure_
    // instead.
    if (!shown) {
        on_spawn_failure_(shown.error());
    }
}

} // namespace zelvo::win32
