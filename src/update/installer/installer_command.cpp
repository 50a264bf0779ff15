/*
 * Turns a hand-off request and the placed installer into the file and the parameter text given to
 * the system shell. A Windows Installer package runs through the MSI runner, with the package path
 * as a quoted argument. Any other kind is started directly, with its own path as the file. In both
 * cases the launch arguments lose their first entry, the program's own path, before quoting.
 */
#include "update/installer/installer_command.hpp"

#include "platform/os/path_text.hpp"
#include "platform/os/process_launch.hpp"
#include "update/installer/installer_arguments.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace zelvo::update {
namespace {

constexpr std::string_view argument_separator = " ";

// With no arguments there is no program path to drop, so an empty span is returned rather than
// calling subspan(1).
std::span<const std::string> arguments_after_program(std::span<const std::string> arguments) {
    if (arguments.empty()) {
        return {};
    }
    return arguments.subspan(1);
}

// Wraps the path text in double quotes without escaping anything inside it.
std::string quoted_path(const std::filesystem::path& path) {
    std::string quoted = "\"";
    quoted += path_text(path);
    quoted += '"';
    return quoted;
}

} // namespace

InstallerCommand build_installer_command(const HandOffRequest& request,
                                         const PlacedInstaller& installer) {
    const InstallMode mode = request.install_mode;
    const auto launch_arguments = arguments_after_program(request.launch_arguments);
    // Only msi_package goes through the runner; every other kind, zip_archive included, gets the
    // setup-program arguments with the installer path as the file.
    if (installer.kind == InstallerKind::msi_package) {
        const auto arguments = collect_msi_installer_arguments(
            mode, quoted_path(installer.path), launch_arguments, request.installer_arguments);
        return InstallerCommand{msi_runner_path(), join_arguments(arguments, argument_separator)};
    }
    const auto arguments =
        collect_exe_installer_arguments(mode, launch_arguments, request.installer_arguments);
    return InstallerCommand{path_text(installer.path),
                            join_arguments(arguments, argument_separator)};
}

} // namespace zelvo::update
