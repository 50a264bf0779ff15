// The Windows side of the operating-system part of platform/os/io_error.hpp.
#include "platform/win32/system_io_error.hpp"

#include "platform/win32/os_error_text.hpp"
#include "platform/win32/windows_headers.hpp"

#include <utility>

namespace zelvo {
namespace win32 {
namespace {

// Maps common Windows codes onto portable kinds; both codes of each pair give the same kind, and
// any code not listed becomes uncategorized.
IoErrorKind kind_of_system_error(std::uint32_t code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return IoErrorKind::not_found;
    case ERROR_ACCESS_DENIED:
        return IoErrorKind::permission_denied;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return IoErrorKind::already_exists;
    case ERROR_DIRECTORY:
        return IoErrorKind::not_a_directory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return IoErrorKind::storage_full;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return IoErrorKind::invalid_filename;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return IoErrorKind::out_of_memory;
    default:
        return IoErrorKind::uncategorized;
    }
}

} // namespace

// The message stays empty and os_code keeps the raw code, from which os_error_message can produce
// the text.
IoError io_error_from_system_error(SystemError error, std::string path) {
    return IoError{.kind = kind_of_system_error(error.code),
                   .os_code = static_cast<int>(error.code),
                   .message = {},
                   .path = std::move(path)};
}

} // namespace win32

// Answers the platform-neutral request for an error text with the system message table's text for
// that code.
std::string os_error_message(int code) {
    return win32::system_error_message(code);
}

} // namespace zelvo
