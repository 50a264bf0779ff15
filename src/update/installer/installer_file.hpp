#pragma once

#include "platform/os/io_error.hpp"
#include "update/installer/hand_off_request.hpp"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace zelvo::update {

// Removes a file when released, unless it was moved away.
class FileRemovalGuard {
public:
    explicit FileRemovalGuard(std::filesystem::path path) : path_(std::move(path)) {}
    FileRemovalGuard(FileRemovalGuard&& other) noexcept : path_(std::move(other.path_)) {
        other.path_.reset();
    }
    FileRemovalGuard& operator=(FileRemovalGuard&&) = delete;
    FileRemovalGuard(const FileRemovalGuard&) = delete;
    FileRemovalGuard& operator=(const FileRemovalGuard&) = delete;
    ~FileRemovalGuard();

private:
    std::optional<std::filesystem::path> path_;
};

// The written installer and the guard that removes it again.
struct InstallerFile {
    std::filesystem::path path;
    FileRemovalGuard removal_guard;
};

// Creates the update folder, then in it the new file `app_name`-`version`-installer with the
// extension (".exe" or ".msi"), writes the whole package and closes the file. A file whose
// writing fails is removed again; the folder stays.
std::expected<InstallerFile, IoError> write_installer_file(const HandOffRequest& request,
                                                           std::span<const std::uint8_t> package,
                                                           std::string_view extension);

} // namespace zelvo::update
