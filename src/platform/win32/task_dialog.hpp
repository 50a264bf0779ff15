#pragma once

#include "platform/win32/thread_spawn.hpp"
#include "platform/window_shell/backend.hpp"
#include "platform/window_shell/native_dialog.hpp"

#include <functional>

namespace zelvo::win32 {

// Shows the dialog with one TaskDialogIndirect call and blocks the calling thread until it
// closes. A failed call gives Cancel.
window_shell::NativeDialogResult
show_task_dialog(const window_shell::NativeDialogDescription& description);

// The Windows message dialogs: each task dialog is shown on a thread of its own, so the main
// thread returns at once, and its result goes to the callback from that thread.
class TaskDialogHost final : public window_shell::MessageDialogHost {
public:
    // `on_spawn_failure` hears of a dialog whose thread cannot be started; that dialog's
    // callback is released unanswered.
    explicit TaskDialogHost(std::function<void(const ThreadSpawnError&)> on_spawn_failure)
        : on_spawn_failure_(std::move(on_spawn_failure)) {}

    void start_dialog(window_shell::NativeDialogDescription description,
                      window_shell::DialogResultCallback on_result) override;

private:
    std::function<void(const ThreadSpawnError&)> on_spawn_failure_;
};

} // namespace zelvo::win32
