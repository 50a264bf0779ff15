#include "platform/win32/task_dialog.hpp"

#include "platform/win32/task_dialog_configuration.hpp"

#include <memory>

namespace zelvo::win32 {

NativeDialogResult show_task_dialog(const NativeDialogDescription& description) {
    const TaskDialogConfiguration configuration(description);
    int button_id = 0;
    if (FAILED(TaskDialogIndirect(&configuration.config(), &button_id, nullptr, nullptr))) {
        return NativeDialogResult{.kind = NativeDialogResult::Kind::cancel, .label = {}};
    }
    return result_of_button(description.buttons, button_id);
}

void report_dialog_answer(std::future<NativeDialogResult> result,
                          const std::optional<std::string>& ok_label, const AnswerSender& send) {
    send(dialog_answer(result.get(), ok_label));
}

std::expected<void, ThreadSpawnError> start_native_dialog(NativeDialogDescription description,
                                                          std::optional<std::string> ok_label,
                                                          AnswerSender send) {
    auto pending = std::make_shared<std::promise<NativeDialogResult>>();
    std::future<NativeDialogResult> result = pending->get_future();
    auto shown = spawn_detached_thread([pending, description = std::move(description)] {
        pending->set_value(show_task_dialog(description));
    });
    if (!shown) {
        return shown;
    }
    return spawn_detached_thread(
        [result = std::make_shared<std::future<NativeDialogResult>>(std::move(result)),
         ok_label = std::move(ok_label),
         send = std::move(send)] { report_dialog_answer(std::move(*result), ok_label, send); });
}

} // namespace zelvo::win32
