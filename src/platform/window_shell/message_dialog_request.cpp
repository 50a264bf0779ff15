/*
 * Carries one message dialog from any thread to the main thread and its answer back. The caller
 * posts a closure through the shell handle, then blocks on a rendezvous channel. On the main
 * thread the closure starts the native dialog with a callback that fills a promise, and a detached
 * thread waits on that promise's future and sends the boolean answer. The promise sits in a shared
 * PendingResult owned only by the callback, so a dialog whose callback is dropped unreported still
 * settles as Cancel, which means false.
 */
#include "platform/window_shell/message_dialog_request.hpp"

#include "platform/os/io_error.hpp"
#include "platform/window_shell/app_manager.hpp"
#include "platform/window_shell/dialog_message_text.hpp"
#include "platform/window_shell/failure_report.hpp"

#include <fmt/format.h>
#include <system_error>
#include <thread>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view thread_spawn_failure = "failed to spawn thread";

// The dialog's result until the backend reports it; Cancel when the backend lets go of it
// without a report.
class PendingResult {
public:
    PendingResult() = default;
    PendingResult(const PendingResult&) = delete;
    PendingResult& operator=(const PendingResult&) = delete;
    // Runs when the last reference goes, so a callback the backend releases without calling still
    // wakes the answer thread with a default result, whose kind is cancel.
    ~PendingResult() {
        if (!reported_) {
            promise_.set_value(NativeDialogResult{});
        }
    }

    std::future<NativeDialogResult> future() { return promise_.get_future(); }

    // Only the first report counts; setting the promise a second time would throw.
    void report(NativeDialogResult result) {
        if (reported_) {
            return;
        }
        reported_ = true;
        promise_.set_value(std::move(result));
    }

private:
    std::promise<NativeDialogResult> promise_;
    bool reported_ = false;
};

// The thread is detached so the main thread returns to its event loop at once; the closure owns
// the future, label and sender. A std::system_error from creating the thread goes to fail_startup,
// with its code read as an errno value.
void start_answer_thread(std::future<NativeDialogResult> result,
                         std::optional<std::string> ok_label, DialogAnswerSender sender) {
    try {
        std::thread([result = std::move(result), ok_label = std::move(ok_label),
                     sender = std::move(sender)]() mutable {
            report_dialog_answer(std::move(result), ok_label, sender);
        }).detach();
    } catch (const std::system_error& error) {
        fail_startup(fmt::format("{}: {}", thread_spawn_failure,
                                 describe_io_error(io_error_from_errno(error.code().value()))));
    }
}

} // namespace

bool show_message_dialog_blocking(MessageDialogRequest request) {
    auto channel = runtime::make_rendezvous_channel<bool>();
    // Taken before the request is moved away, because it reads request.buttons.
    std::optional<std::string> label = ok_label(request.buttons);
    dispatch_dialog_to_main_thread(std::move(request), std::move(label), std::move(channel.sender));
    // A channel closed without an answer means the event loop has ended: never agreement.
    return channel.receiver.receive().value_or(false);
}

void dispatch_dialog_to_main_thread(MessageDialogRequest request,
                                    std::optional<std::string> ok_label,
                                    DialogAnswerSender sender) {
    // Copied out first because the request itself is moved into the closure.
    const ShellHandle shell = request.shell_handle;
    // When the loop refuses the closure, releasing it closes the channel; nothing else to do.
    (void)shell.post_to_main_thread([request = std::move(request), ok_label = std::move(ok_label),
                                     sender = std::move(sender)]() mutable {
        show_native_dialog(std::move(request), std::move(ok_label), std::move(sender));
    });
}

void show_native_dialog(MessageDialogRequest request, std::optional<std::string> ok_label,
                        DialogAnswerSender sender) {
    const std::shared_ptr<MessageDialogHost> host =
        ShellInternals::manager(request.shell_handle).dialogs();
    // Shared rather than local, so the callback's copy can keep it alive for as long as the
    // backend holds the callback.
    auto pending = std::make_shared<PendingResult>();
    std::future<NativeDialogResult> result = pending->future();
    host->start_dialog(
        convert_dialog_request(std::move(request)),
        [pending](NativeDialogResult chosen) { pending->report(std::move(chosen)); });
    // From here the callback's copy is the only owner, so the future is settled either by a report
    // or by the backend releasing the callback.
    pending.reset();
    start_answer_thread(std::move(result), std::move(ok_label), std::move(sender));
}

NativeDialogDescription convert_dialog_request(MessageDialogRequest request) {
    return NativeDialogDescription{
        .title = std::move(request.title),
        .message = dialog_message_text(std::move(request.message)),
        .level = request.kind,
        .buttons = std::move(request.buttons),
        .owner = request.parent_window,
    };
}

// result.get() blocks until the PendingResult reports or is destroyed; the outcome of send is
// ignored.
void report_dialog_answer(std::future<NativeDialogResult> result,
                          const std::optional<std::string>& ok_label,
                          const DialogAnswerSender& sender) {
    (void)sender.send(dialog_answer(result.get(), ok_label));
}

} // namespace zelvo::window_shell
