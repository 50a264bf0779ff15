/*
 * Hands control to the installer: runs the optional hook, asks the shell to open the command, then
 * ends this process.
 */
#include "update/installer/installer_hand_over.hpp"

#include "platform/os/exit_process.hpp"
#include "platform/os/process_launch.hpp"

namespace zelvo::update {
namespace {

constexpr int handed_over_status = 0;

} // namespace

void hand_over(const HandOffRequest& request, const InstallerCommand& command) {
    // An empty hook is skipped, since calling an empty std::function throws bad_function_call.
    if (request.before_exit_hook) {
        request.before_exit_hook();
    }
    shell_open(command.file, command.parameters);
    exit_process(handed_over_status);
}

} // namespace zelvo::update
