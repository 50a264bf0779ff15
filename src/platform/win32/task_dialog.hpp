#pragma once

#include "platform/win32/native_dialog.hpp"
#include "platform/win32/thread_spawn.hpp"

#include <expected>
#include <functional>
#include <future>
#include <optional>
#include <string>

namespace zelvo::win32 {

// The sending end of the answer channel: takes the user's answer.
using AnswerSender = std::function<void(bool)>;

// Shows the dialog with one TaskDialogIndirect call and blocks the calling thread until it
// closes. A failed call gives Cancel.
NativeDialogResult show_task_dialog(const NativeDialogDescription& description);

// The answer thread's body: waits for the dialog's result, turns it into the answer with
// `ok_label` and sends it.
void report_dialog_answer(std::future<NativeDialogResult> result,
                          const std::optional<std::string>& ok_label, const AnswerSender& send);

// Starts the dialog on a thread of its own and the answer thread that reports its answer through
// `send`, and returns at once; the caller never waits for the user.
std::expected<void, ThreadSpawnError> start_native_dialog(NativeDialogDescription description,
                                                          std::optional<std::string> ok_label,
                                                          AnswerSender send);

} // namespace zelvo::win32
