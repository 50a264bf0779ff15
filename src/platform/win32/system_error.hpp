#pragma once

#include <cstdint>

namespace zelvo::win32 {

// A Windows error code (a GetLastError value) of a failed call.
struct SystemError {
    std::uint32_t code = 0;
};

// The calling thread's last-error value.
SystemError last_system_error();

} // namespace zelvo::win32
