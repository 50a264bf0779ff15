/*
 * Asks GetTempPathW for the user's temporary folder and grows the buffer until the path fits.
 */
#include "platform/win32/temporary_folder.hpp"

#include "platform/win32/windows_headers.hpp"

#include <string>

namespace zelvo::win32 {

std::expected<std::filesystem::path, SystemError> system_temporary_folder() {
    std::wstring folder(MAX_PATH + 1, L'\0');
    for (;;) {
        const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
        if (length == 0) {
            return std::unexpected(last_system_error());
        }
        // A length below the buffer size means the path fitted, and the resize drops the
        // terminating zero.
        if (length < folder.size()) {
            folder.resize(length);
            return std::filesystem::path(folder);
        }
        // Too small: `length` counts the terminating zero.
        folder.resize(length);
    }
}

} // namespace zelvo::win32
