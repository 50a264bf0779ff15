#pragma once

#include "update/installer/hand_off_request.hpp"
#include "update/installer/placed_installer.hpp"
#include "update/update_error.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace zelvo::update {

// The text after the last dot of a file name; none when the name has no dot or its only dot is
// its first character.
std::optional<std::string_view> file_name_extension(std::string_view name);

// The first regular file of the folder, in listing order, whose extension is exactly "exe" (a
// setup program) or "msi" (an MSI package); sub-folders, even one named like an installer, are
// neither taken nor searched. A setup program found is made executable by its owner.
std::expected<PlacedInstaller, UpdateError>
find_installer_in_folder(const std::filesystem::path& folder);

// Judges the package and puts its installer into a new update folder: the package itself
// written as an ".exe" or ".msi" file, or the entries of a zip archive extracted there.
std::expected<PlacedInstaller, UpdateError> place_installer(const HandOffRequest& request,
                                                            std::span<const std::uint8_t> package);

} // namespace zelvo::update
