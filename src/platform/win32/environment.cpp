/*
 * Reads an environment variable, growing the buffer until the value fits.
 */
#include "platform/win32/environment.hpp"

#include "platform/win32/windows_headers.hpp"

namespace zelvo::win32 {

std::optional<std::wstring> environment_variable(const wchar_t* name) {
    std::wstring value;
    DWORD capacity = 0;
    for (;;) {
        // Cleared first so that a zero return with no error reads as a set but empty variable,
        // returned as "".
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(name, value.data(), capacity);
        if (length == 0) {
            if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return std::nullopt;
            }
            return std::wstring();
        }
        // On success the length excludes the terminating zero, so it is below capacity.
        if (length < capacity) {
            value.resize(length);
            return value;
        }
        // Too small: `length` counts the terminating zero; the value may grow meanwhile.
        capacity = length;
        value.resize(capacity);
    }
}

} // namespace zelvo::win32
