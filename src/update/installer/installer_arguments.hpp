#pragma once

#include "config/updater_settings.hpp"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo::update {

// The arguments that select the install mode of a setup program: none, "/S" "/R" or "/P" "/R".
std::vector<std::string> exe_mode_arguments(InstallMode mode);

// The argument that selects the install mode of Windows Installer: "/qb+", "/quiet", "/passive".
std::string_view msi_mode_argument(InstallMode mode);

// One launch argument as a setup program reads it back from its command line: quoted when it is
// empty or holds a tab, a blank or a slash; backslashes before a double quote (and, when quoted,
// at the end) doubled and each double quote escaped with a backslash. Text that is not valid
// UTF-8 is replaced by U+FFFD first.
std::string quote_exe_installer_argument(std::string_view argument);

// One launch argument as part of the LAUNCHAPPARGS property text: an empty argument is four
// double quotes; one without blanks and double quotes stays as it is; otherwise each double quote
// becomes four, and the text (for -name=value only the value) is wrapped in two double quotes on
// each side.
std::string quote_msi_property_argument(std::string_view argument);

// The mode arguments, "/UPDATE", "/ARGS", each launch argument quoted, then the installer
// arguments unchanged. `launch_arguments` excludes the program's own path.
std::vector<std::string>
collect_exe_installer_arguments(InstallMode mode, std::span<const std::string> launch_arguments,
                                std::span<const std::string> installer_arguments);

// "/i", the quoted package path, the mode argument, "/promptrestart", the installer arguments
// unchanged, "AUTOLAUNCHAPP=True" and LAUNCHAPPARGS="..." with the quoted launch arguments.
std::vector<std::string>
collect_msi_installer_arguments(InstallMode mode, std::string_view quoted_package_path,
                                std::span<const std::string> launch_arguments,
                                std::span<const std::string> installer_arguments);

// The items with the separator between each two; empty for no items.
std::string join_arguments(std::span<const std::string> items, std::string_view separator);

} // namespace zelvo::update
