/*
 * Writes a non-archive package as a single installer file and describes it as a PlacedInstaller,
 * keeping the removal guard the write returned.
 */
#include "update/installer/placed_installer.hpp"

#include "platform/os/owner_executable.hpp"

#include <string_view>
#include <utility>

namespace zelvo::update {
namespace {

constexpr std::string_view exe_file_extension = ".exe";
constexpr std::string_view msi_file_extension = ".msi";

} // namespace

std::expected<PlacedInstaller, IoError> place_installer_file(const HandOffRequest& request,
                                                             std::span<const std::uint8_t> package,
                                                             InstallerKind kind) {
    // Any kind other than msi_package gets '.exe'.
    const std::string_view extension =
        kind == InstallerKind::msi_package ? msi_file_extension : exe_file_extension;
    auto written = write_installer_file(request, package, extension);
    if (!written) {
        return std::unexpected(written.error());
    }
    // Only setup programs are made executable; MSI files are left as written.
    if (kind == InstallerKind::setup_program) {
        if (auto executable = make_owner_executable(written->path); !executable) {
            return std::unexpected(executable.error());
        }
    }
    // The write's removal guard moves into the result, so it travels with the placed installer.
    return PlacedInstaller{kind, written->path, std::move(written->removal_guard)};
}

} // namespace zelvo::update
