/*
 * Writes a verified package to a new file in a fresh update folder and ties the file's lifetime to
 * a FileRemovalGuard. The folder comes from create_update_folder and the file name from the
 * request's app name and version. The returned InstallerFile carries the guard, so the file is
 * removed when that value is destroyed unless the guard was moved out first.
 */
#include "update/installer/installer_file.hpp"

#include "platform/archive/temporary_files.hpp"
#include "platform/os/path_text.hpp"
#include "update/installer/installer_folder.hpp"

#include <system_error>

namespace zelvo::update {
namespace {

constexpr std::string_view name_separator = "-";
constexpr std::string_view installer_suffix = "-installer";

} // namespace

// The error_code overload keeps a failed removal from throwing out of the destructor. A moved-from
// guard holds no path and does nothing.
FileRemovalGuard::~FileRemovalGuard() {
    if (path_) {
        std::error_code ignored;
        std::filesystem::remove(*path_, ignored);
    }
}

std::expected<InstallerFile, IoError> write_installer_file(const HandOffRequest& request,
                                                           std::span<const std::uint8_t> package,
                                                           std::string_view extension) {
    auto folder = create_update_folder(request);
    if (!folder) {
        return std::unexpected(folder.error());
    }
    std::string name(request.app_name);
    name += name_separator;
    name += request.version;
    name += installer_suffix;
    name += extension;
    std::filesystem::path path = *folder / path_from_text(name);
    auto file = create_new_file(path);
    if (!file) {
        return std::unexpected(file.error());
    }
    // The guard exists before the write, so either early return below destroys installer and
    // removes the file.
    InstallerFile installer{path, FileRemovalGuard(path)};
    const auto written = file->write_all(package);
    // Closed before the guard may remove it: Windows does not remove a file that is open.
    const auto closed = file->close();
    // When both the write and the close fail, the write error is the one reported.
    if (!written) {
        return std::unexpected(written.error());
    }
    if (!closed) {
        return std::unexpected(closed.error());
    }
    return installer;
}

} // namespace zelvo::update
