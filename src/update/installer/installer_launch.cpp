#include "update/installer/installer_launch.hpp"

#include "platform/os/exit_process.hpp"
#include "platform/os/process_launch.hpp"
#include "update/installer/installer_command.hpp"
#include "update/installer/installer_placement.hpp"

namespace zelvo::update {
namespace {

constexpr int handed_over_status = 0;

} // namespace

UpdateError launch_installer(const ReleaseRecord& record, std::span<const std::uint8_t> package) {
    auto installer = place_installer(record, package);
    if (!installer) {
        return installer.error();
    }
    const InstallerCommand command = build_installer_command(record, *installer);
    if (record.before_exit_hook) {
        record.before_exit_hook();
    }
    shell_open(command.file, command.parameters);
    exit_process(handed_over_status);
}

} // namespace zelvo::update
