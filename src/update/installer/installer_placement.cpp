/*
 * Puts a verified package where its installer can be started. A package judged a zip archive is
 * extracted into a new update folder, and the folder is searched for its first regular .exe or
 * .msi file. Any other recognised package is written whole as one installer file. Setup programs
 * found either way are made executable by their owner, and each file-system or archive failure is
 * wrapped into an UpdateError of its own kind.
 */
#include "update/installer/installer_placement.hpp"

#include "platform/archive/zip_extraction.hpp"
#include "platform/os/owner_executable.hpp"
#include "update/installer/installer_folder.hpp"

#include <system_error>
#include <utility>

namespace zelvo::update {
namespace {

constexpr std::string_view exe_extension = "exe";
constexpr std::string_view msi_extension = "msi";

// Turns a listing error code into an io_failure carrying the error's numeric value and the
// folder's path text, so every listing step reports alike.
UpdateError listing_failure(const std::error_code& error, const std::filesystem::path& folder) {
    return UpdateError::io_failure(io_error_from_errno(error.value(), folder.string()));
}

std::expected<PlacedInstaller, UpdateError> write_package(const HandOffRequest& request,
                                                          std::span<const std::uint8_t> package,
                                                          InstallerKind kind) {
    auto placed = place_installer_file(request, package, kind);
    if (!placed) {
        return std::unexpected(UpdateError::io_failure(placed.error()));
    }
    return *std::move(placed);
}

std::expected<PlacedInstaller, UpdateError> extract_package(const HandOffRequest& request,
                                                            std::span<const std::uint8_t> package) {
    auto folder = create_update_folder(request);
    if (!folder) {
        return std::unexpected(UpdateError::io_failure(folder.error()));
    }
    // An extraction failure keeps its ZipError as archive_failure; the folder created just before
    // is left in place.
    if (auto extracted = extract_zip_archive(package, *folder); !extracted) {
        return std::unexpected(UpdateError::archive_failure(extracted.error()));
    }
    return find_installer_in_folder(*folder);
}

std::expected<PlacedInstaller, UpdateError> executable_setup_program(std::filesystem::path path) {
    if (auto executable = make_owner_executable(path); !executable) {
        return std::unexpected(UpdateError::io_failure(executable.error()));
    }
    // Extracted files carry no removal guard, unlike a written installer file.
    return PlacedInstaller{InstallerKind::setup_program, std::move(path), std::nullopt};
}

} // namespace

std::optional<std::string_view> file_name_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // 'setup.exe' gives 'exe'; '.exe' and 'setup' give none; 'setup.' gives an empty extension,
    // which matches neither installer extension.
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    return name.substr(dot + 1);
}

std::expected<PlacedInstaller, UpdateError>
find_installer_in_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return std::unexpected(listing_failure(error, folder));
    }
    // A failed increment sets error. It is caught at the top of the next pass, or after the loop
    // when the iterator has reached its end.
    for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) {
            return std::unexpected(listing_failure(error, folder));
        }
        const std::filesystem::path& path = entries->path();
        const std::string name = path.filename().string();
        const auto extension = file_name_extension(name);
        // The comparison is exact and case-sensitive: 'SETUP.EXE' is skipped, and a name with no
        // extension (nullopt) never equals either.
        if (extension != exe_extension && extension != msi_extension) {
            continue;
        }
        // symlink_status does not follow links, so a link named like an installer is not a regular
        // file and is skipped.
        const std::filesystem::file_status status = entries->symlink_status(error);
        if (error) {
            return std::unexpected(listing_failure(error, folder));
        }
        if (!std::filesystem::is_regular_file(status)) {
            continue;
        }
        if (extension == exe_extension) {
            return executable_setup_program(path);
        }
        return PlacedInstaller{InstallerKind::msi_package, path, std::nullopt};
    }
    if (error) {
        return std::unexpected(listing_failure(error, folder));
    }
    return std::unexpected(UpdateError::archive_lacks_binary());
}

std::expected<PlacedInstaller, UpdateError> place_installer(const HandOffRequest& request,
                                                            std::span<const std::uint8_t> package) {
    const auto kind = judge_installer_kind(package);
    if (!kind) {
        return std::unexpected(UpdateError::unrecognised_payload_format());
    }
    if (*kind == InstallerKind::zip_archive) {
        return extract_package(request, package);
    }
    return write_package(request, package, *kind);
}

} // namespace zelvo::update
