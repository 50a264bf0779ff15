#pragma once

#include "update/installer/hand_off_request.hpp"
#include "update/installer/placed_installer.hpp"

#include <string>

namespace zelvo::update {

// What the system shell is asked to open: the file and the joined parameter text.
struct InstallerCommand {
    std::string file;
    std::string parameters;
};

// The command that starts the placed installer: the setup program itself, or the MSI runner with
// the quoted package path; the arguments follow the request's install mode, its launch arguments
// (without the program's own path) and its installer arguments, joined with single blanks.
InstallerCommand build_installer_command(const HandOffRequest& request,
                                         const PlacedInstaller& installer);

} // namespace zelvo::update
