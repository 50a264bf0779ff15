#include "update/installer/installer_file.hpp"

#include "platform/archive/temporary_files.hpp"
#include "platform/os/unique_fd.hpp"
#include "update/installer/installer_folder.hpp"

#include <system_error>

namespace zelvo::update {
namespace {

constexpr std::string_view name_separator = "-";
constexpr std::string_view installer_suffix = "-installer";

} // namespace

FileRemovalGuard::~FileRemovalGuard() {
    if (path_) {
        std::error_code ignored;
        std::filesystem::remove(*path_, ignored);
    }
}

std::expected<InstallerFile, IoError> write_installer_file(const ReleaseRecord& record,
                                                           std::span<const std::uint8_t> package,
                                                           std::string_view extension) {
    auto folder = create_update_folder(record);
    if (!folder) {
        return std::unexpected(folder.error());
    }
    std::string name = record.app_name;
    name += name_separator;
    name += record.version;
    name += installer_suffix;
    name += extension;
    std::filesystem::path path = *folder / name;
    auto file = create_new_file(path);
    if (!file) {
        return std::unexpected(file.error());
    }
    InstallerFile installer{path, FileRemovalGuard(path)};
    if (auto written = write_all(file->get(), package, path.string()); !written) {
        return std::unexpected(written.error());
    }
    if (auto closed = file->close(path.string()); !closed) {
        return std::unexpected(closed.error());
    }
    return installer;
}

} // namespace zelvo::update
