#pragma once

#include "platform/win32/system_error.hpp"

#include <expected>
#include <filesystem>

namespace zelvo::win32 {

// The temporary folder that Windows reports for the user (GetTempPathW: TMP, TEMP, USERPROFILE
// or the Windows folder), an absolute path ending in a backslash.
std::expected<std::filesystem::path, SystemError> system_temporary_folder();

} // namespace zelvo::win32
