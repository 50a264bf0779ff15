#pragma once

#include "update/installer/hand_off_request.hpp"
#include "update/installer/installer_command.hpp"

namespace zelvo::update {

// Runs the request's before-exit hook, asks the system shell to open the installer's command
// and ends the process with status 0 whatever the shell answered.
[[noreturn]] void hand_over(const HandOffRequest& request, const InstallerCommand& command);

} // namespace zelvo::update
