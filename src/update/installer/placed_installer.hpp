#pragma once

#include "platform/os/io_error.hpp"
#include "update/installer/hand_off_request.hpp"
#include "update/installer/installer_file.hpp"
#include "update/installer/installer_kind.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>

namespace zelvo::update {

// The installer to start: a setup program or an MSI package (never a zip archive), its path,
// and for a written installer file the guard that would remove it.
struct PlacedInstaller {
    InstallerKind kind;
    std::filesystem::path path;
    std::optional<FileRemovalGuard> removal_guard;
};

// Writes a package of the kind `setup_program` or `msi_package` whole into a new update folder
// as an ".exe" or ".msi" installer file. A setup program is then made executable by its owner,
// so that the system can start it.
std::expected<PlacedInstaller, IoError> place_installer_file(const HandOffRequest& request,
                                                             std::span<const std::uint8_t> package,
                                                             InstallerKind kind);

} // namespace zelvo::update
