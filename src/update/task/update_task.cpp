/*
 * Drives one update attempt from check to installer hand-off. Each failure is reported on the
 * standard error stream, and once the user has agreed it is also shown in a dialog. Dialogs go
 * through the shell's dialog service when it has one. Without a service the question counts as
 * declined and the failure dialog is skipped.
 */
#include "update/task/update_task.hpp"

#include "platform/window_shell/dialog_service.hpp"
#include "update/check/poll_update_check.hpp"
#include "update/download/update_download.hpp"
#include "update/installer/installer_launch.hpp"
#include "update/task/get_updater.hpp"

#include <cstdio>
#include <fmt/format.h>
#include <string_view>
#include <utility>

namespace zelvo::update {
namespace {

// Each template has one {} placeholder, filled with an error description or the offered version.
constexpr std::string_view updater_unavailable_line = "updater unavailable: {}\n";
constexpr std::string_view check_failed_line = "update check failed: {}\n";
constexpr std::string_view install_failed_line = "update install failed: {}\n";
constexpr std::string_view question_title = "Update available";
constexpr std::string_view question_message =
    "A new version of Zelvo ({}) is available. Install it now? The app will restart.";
constexpr std::string_view failure_title = "Update failed";
constexpr std::string_view failure_message = "Update failed to install: {}";

template <typename... Args>
void write_stderr(fmt::format_string<Args...> line_template, Args&&... arguments) {
    const std::string line = fmt::format(line_template, std::forward<Args>(arguments)...);
    // Formats first and writes the whole line in one call, then flushes so the line is seen at
    // once even when stderr is buffered.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Shows a request made from the dialog service's defaults with the title, the message and the
// buttons; false when there is no dialog service to ask.
bool ask_blocking(const window_shell::ShellHandle& shell, std::string_view title,
                  std::string message, window_shell::DialogButtons buttons) {
    const auto service = window_shell::find_dialog_service(shell);
    if (!service) {
        return false;
    }
    auto request = service->message_dialog(std::move(message));
    request.title = title;
    request.buttons = std::move(buttons);
    return window_shell::show_message_dialog_blocking(std::move(request));
}

// Downloads and verifies the package and hands it over; comes back only with the failure. The
// package is released before the failure is reported.
UpdateError install(const ReleaseRecord& release) {
    // The progress and finish callbacks do nothing, so no download progress is shown.
    const auto package = download_update(
        release, [](std::size_t, std::optional<std::uint64_t>) {}, [] {});
    if (!package) {
        return package.error();
    }
    // launch_installer comes back only with an error, so any value returned here is a failure.
    return launch_installer(release, *package);
}

void report_install_failure(const window_shell::ShellHandle& shell, const UpdateError& error) {
    const std::string text = describe_update_error(error);
    write_stderr(install_failed_line, text);
    // OK and closing the dialog end the task alike.
    (void)ask_blocking(shell, failure_title, fmt::format(failure_message, text),
                       window_shell::dialog_buttons::Ok{});
}

} // namespace

void run_update_task(window_shell::ShellHandle shell) {
    const auto checker = get_updater(shell);
    if (!checker) {
        write_stderr(updater_unavailable_line, describe_update_error(checker.error()));
        return;
    }
    const auto checked = poll_update_check(*checker);
    if (!checked) {
        write_stderr(check_failed_line, describe_update_error(checked.error()));
        return;
    }
    // A successful check with no release means there is no newer version, and the task ends
    // quietly.
    if (!*checked) {
        return;
    }
    const ReleaseRecord& release = **checked;
    const std::string offered_version = release.version;
    // Cancel or a missing dialog service means no install. With version '1.4.0' the message reads
    // 'A new version of Zelvo (1.4.0) is available...'.
    if (!ask_blocking(shell, question_title, fmt::format(question_message, offered_version),
                      window_shell::dialog_buttons::OkCancel{})) {
        return;
    }
    // Reaching this line means the install has already failed.
    report_install_failure(shell, install(release));
}

} // namespace zelvo::update
