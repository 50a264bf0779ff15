/*
 * Creates a uniquely named folder for the installer inside the system temporary folder. Its name
 * prefix is built from the request's app name and version: for app Zelvo and version 1.3.0 the
 * prefix is Zelvo-1.3.0-updater-.
 */
#include "update/installer/installer_folder.hpp"

#include "platform/archive/temporary_files.hpp"

#include <string_view>

namespace zelvo::update {
namespace {

constexpr std::string_view name_separator = "-";
constexpr std::string_view updater_infix = "-updater-";

} // namespace

std::expected<std::filesystem::path, IoError> create_update_folder(const HandOffRequest& request) {
    auto parent = system_temporary_folder();
    // If the temporary folder cannot be found, its error is passed on and nothing is created.
    if (!parent) {
        return std::unexpected(parent.error());
    }
    std::string prefix(request.app_name);
    prefix += name_separator;
    prefix += request.version;
    prefix += updater_infix;
    return create_unique_folder(*parent, prefix);
}

} // namespace zelvo::update
