#pragma once

#include "platform/os/io_error.hpp"
#include "platform/win32/system_error.hpp"

#include <string>

namespace zelvo::win32 {

// The input/output error of a failed Windows call, with the path it concerns.
IoError io_error_from_system_error(SystemError error, std::string path);

} // namespace zelvo::win32
