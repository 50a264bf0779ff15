/*
 * Captures the thread's last error; call it before another Windows call overwrites that value.
 */
#include "platform/win32/system_error.hpp"

#include "platform/win32/windows_headers.hpp"

namespace zelvo::win32 {

SystemError last_system_error() {
    return SystemError{.code = GetLastError()};
}

} // namespace zelvo::win32
