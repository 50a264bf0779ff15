#pragma once

#include "platform/runtime/rendezvous_channel.hpp"
#include "platform/window_shell/native_dialog.hpp"
#include "platform/window_shell/shell_handle.hpp"

#include <future>
#include <optional>
#include <string>

namespace zelvo::window_shell {

// One message dialog to show. The dialog service fills in the defaults; callers change what
// they need before showing it.
struct MessageDialogRequest {
    ShellHandle shell_handle; // reaches the event loop on the main thread
    std::string title;
    std::string message;
    DialogButtons buttons = dialog_buttons::Ok{};
    std::optional<ParentWindow> parent_window;
    DialogKind kind = DialogKind::information;
};

// The sending end of a dialog's answer channel.
using DialogAnswerSender = runtime::RendezvousSender<bool>;

// Shows the dialog through the main thread and blocks the calling thread until the user has
// answered: true for the affirmative button, false otherwise, and false when the event loop has
// ended before the dialog could be shown. Never call it on the main thread, which would wait
// for itself.
bool show_message_dialog_blocking(MessageDialogRequest request);

// Sends the request, its OK label and the answer channel's sending end as one closure to the
// event loop. When the loop has ended the closure is released, closing the channel unanswered.
void dispatch_dialog_to_main_thread(MessageDialogRequest request,
                                    std::optional<std::string> ok_label, DialogAnswerSender sender);

// The closure's body, on the main thread: starts the native dialog and the answer thread, and
// returns at once. A thread that cannot be started ends the process as a start-up failure.
void show_native_dialog(MessageDialogRequest request, std::optional<std::string> ok_label,
                        DialogAnswerSender sender);

// What the backend shows for the request: its message shortened to what a dialog lays out.
NativeDialogDescription convert_dialog_request(MessageDialogRequest request);

// The answer thread's body: waits for the dialog's result, turns it into the answer and sends
// it; an answer that nobody receives any more is dropped.
void report_dialog_answer(std::future<NativeDialogResult> result,
                          const std::optional<std::string>& ok_label,
                          const DialogAnswerSender& sender);

} // namespace zelvo::window_shell
