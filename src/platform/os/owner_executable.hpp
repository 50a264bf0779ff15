#pragma once

#include "platform/os/io_error.hpp"

#include <expected>
#include <filesystem>

namespace zelvo {

// Lets the owner of the file at `path` execute it, keeping its other permission bits, so
// that the system can start it. A symbolic link in its place is not followed. On Windows, where
// no such bit decides whether a file can be started, it does nothing.
std::expected<void, IoError> make_owner_executable(const std::filesystem::path& path);

} // namespace zelvo
