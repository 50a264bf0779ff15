/*
 * Turns a release record into a hand-off request, places the package's installer through it and
 * hands that installer over with its built command line. Only a placement failure comes back to
 * the caller.
 */
#include "update/installer/installer_launch.hpp"

#include "update/installer/installer_command.hpp"
#include "update/installer/installer_hand_over.hpp"
#include "update/installer/installer_placement.hpp"

namespace zelvo::update {

HandOffRequest hand_off_request(const ReleaseRecord& record) {
    return HandOffRequest{.app_name = record.app_name,
                          .version = record.version,
                          .install_mode = install_mode_of(record.updater_settings),
                          .launch_arguments = record.launch_arguments,
                          .installer_arguments = record.installer_arguments,
                          .before_exit_hook = record.before_exit_hook};
}

UpdateError launch_installer(const ReleaseRecord& record, std::span<const std::uint8_t> package) {
    const HandOffRequest request = hand_off_request(record);
    auto installer = place_installer(request, package);
    if (!installer) {
        return installer.error();
    }
    // The command is built from the same request that placed the installer, so the names and
    // arguments used to place it and to start it match.
    hand_over(request, build_installer_command(request, *installer));
}

} // namespace zelvo::update
