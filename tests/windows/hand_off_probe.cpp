// Hands the package in the file that ZELVO_HAND_OFF_PACKAGE names over to its installer as the
// update of Zelvo 1.3.0 does: written whole into a new update folder in the temporary folder,
// started with the passive mode and this program's own arguments, then the process ends with
// status 0. A failure before the launch is written to standard error, with status 2.
#include "platform/win32/environment.hpp"
#include "platform/window_shell/process_environment.hpp"
#include "update/installer/installer_command.hpp"
#include "update/installer/installer_hand_over.hpp"
#include "update/installer/placed_installer.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int placement_failure = 2;

} // namespace

int main() {
    using namespace zelvo;
    const auto package_path = win32::environment_variable(L"ZELVO_HAND_OFF_PACKAGE");
    if (!package_path) {
        return placement_failure;
    }
    std::ifstream file(std::filesystem::path(*package_path), std::ios::binary);
    const std::vector<std::uint8_t> package{std::istreambuf_iterator<char>(file), {}};
    const auto kind = update::judge_installer_kind(package);
    if (!kind || *kind == update::InstallerKind::zip_archive) {
        std::fputs("not a setup program or an MSI package\n", stderr);
        return placement_failure;
    }
    const std::vector<std::string> arguments =
        window_shell::current_process_environment().arguments;
    const update::HandOffRequest request{.app_name = "Zelvo",
                                         .version = "1.3.0",
                                         .install_mode = InstallMode::passive,
                                         .launch_arguments = arguments,
                                         .installer_arguments = {},
                                         .before_exit_hook = {}};
    auto placed = update::place_installer_file(request, package, *kind);
    if (!placed) {
        std::fprintf(stderr, "%s\n", describe_io_error(placed.error()).c_str());
        return placement_failure;
    }
    update::hand_over(request, update::build_installer_command(request, *placed));
}
