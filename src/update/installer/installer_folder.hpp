#pragma once

#include "platform/os/io_error.hpp"
#include "update/installer/hand_off_request.hpp"

#include <expected>
#include <filesystem>

namespace zelvo::update {

// Creates the update folder in the system temporary folder: `app_name`, "-", `version`,
// "-updater-" and six random characters, e.g. Zelvo-1.3.0-updater-Ab3xZ9.
std::expected<std::filesystem::path, IoError> create_update_folder(const HandOffRequest& request);

} // namespace zelvo::update
