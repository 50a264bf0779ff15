/*
 * Builds the update checker for a running shell. Its inputs are the services its app manager
 * registers (the updater settings and the process arguments), the package details from the app
 * manager's context, and the current executable path. A missing settings or environment service
 * gives default values rather than an error. The returned checker holds a shared copy of the shell
 * handle and a before-exit hook that runs the shell's cleanup through that copy.
 */
#include "update/get_updater.hpp"

#include "platform/os/current_executable.hpp"
#include "platform/window_shell/process_environment.hpp"

#include <memory>

namespace zelvo::update {
namespace {

// Without the updater plug-in's settings there is no endpoint to ask.
UpdaterConfig managed_updater_settings(const window_shell::ShellHandle& shell) {
    const auto settings = shell.app_manager->services.find<UpdaterConfig>();
    return settings ? *settings : UpdaterConfig{};
}

std::vector<std::string> process_arguments_of(const window_shell::ShellHandle& shell) {
    const auto environment = shell.app_manager->services.find<window_shell::ProcessEnvironment>();
    return environment ? environment->arguments : std::vector<std::string>{};
}

} // namespace

std::expected<UpdateChecker, UpdateError> get_updater(const window_shell::ShellHandle& shell) {
    // Failing to find the executable stops here as io_failure, before any service is looked up.
    auto executable = current_executable();
    if (!executable) {
        return std::unexpected(UpdateError::io_failure(executable.error()));
    }
    auto checker = make_update_checker(managed_updater_settings(shell),
                                       shell.app_manager->context.package_details,
                                       process_arguments_of(shell), *std::move(executable));
    if (!checker) {
        return checker;
    }
    // The hook captures a shared copy rather than the caller's reference, so it can still run
    // after get_updater returns and the caller's handle is gone.
    auto link = std::make_shared<window_shell::ShellHandle>(shell);
    checker->before_exit_hook = [link] { window_shell::cleanup_before_exit(*link); };
    checker->shell_link = std::move(link);
    return checker;
}

} // namespace zelvo::update
