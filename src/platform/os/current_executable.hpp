#pragma once

#include "platform/os/io_error.hpp"

#include <expected>
#include <filesystem>

namespace zelvo {

// The absolute path of the running program's executable file.
std::expected<std::filesystem::path, IoError> current_executable();

} // namespace zelvo
