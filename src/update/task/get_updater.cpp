/*
 * Builds the update checker from the running shell's services and this program's path. It then
 * ties the window shell's before-exit cleanup to the checker through a shared copy of the shell
 * handle.
 */
#include "update/task/get_updater.hpp"

#include "platform/os/current_executable.hpp"

#include <memory>

namespace zelvo::update {
namespace {

// Without the updater plug-in's settings there is no endpoint to ask.
UpdaterConfig managed_updater_settings(const window_shell::ShellHandle& shell) {
    const auto settings = shell.find_service<UpdaterConfig>();
    // A missing settings service yields default settings here rather than an error.
    return settings ? *settings : UpdaterConfig{};
}

} // namespace

std::expected<UpdateChecker, UpdateError> get_updater(const window_shell::ShellHandle& shell) {
    auto executable = current_executable();
    if (!executable) {
        return std::unexpected(UpdateError::io_failure(executable.error()));
    }
    auto checker = make_update_checker(managed_updater_settings(shell), shell.package_details(),
                                       shell.process_arguments(), *std::move(executable));
    if (!checker) {
        return checker;
    }
    auto link = std::make_shared<window_shell::ShellHandle>(shell);
    // The hook captures its own copy of link before link is moved into shell_link; moving first
    // would leave the hook holding an empty pointer.
    checker->before_exit_hook = [link] { window_shell::cleanup_before_exit(*link); };
    checker->shell_link = std::move(link);
    return checker;
}

} // namespace zelvo::update
