// The Windows side of platform/archive/temporary_files.hpp: wide paths throughout, the file made
// with CREATE_NEW so that nothing in its place is opened, and no reparse point followed.
#include "platform/archive/temporary_files.hpp"

#include "platform/os/path_text.hpp"
#include "platform/win32/system_io_error.hpp"
#include "platform/win32/utf16.hpp"
#include "platform/win32/windows_headers.hpp"

#include <algorithm>
#include <system_error>

namespace zelvo {
namespace {

using TemporaryPathFunction = DWORD(WINAPI*)(DWORD, LPWSTR);

// GetModuleHandleW only looks up this module among those already loaded; it does not load it.
constexpr const wchar_t* kernel_module = L"kernel32.dll";
constexpr const char* temporary_path_2_name = "GetTempPath2W";
// Caps the size of each WriteFile call, so the cast of the length to DWORD cannot truncate it.
constexpr std::size_t largest_write = 0x40000000;

// NewFile stores its handle as an integer; this turns it back into a HANDLE.
HANDLE handle_of(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// GetTempPath2W where the system has it (it keeps SYSTEM's folder apart), else GetTempPathW.
TemporaryPathFunction temporary_path_function() {
    if (HMODULE kernel = GetModuleHandleW(kernel_module); kernel != nullptr) {
        if (FARPROC found = GetProcAddress(kernel, temporary_path_2_name); found != nullptr) {
            // The cast goes through void* to turn the generic FARPROC into the function pointer
            // type of the looked-up name.
            return reinterpret_cast<TemporaryPathFunction>(reinterpret_cast<void*>(found));
        }
    }
    return GetTempPathW;
}

} // namespace

std::expected<std::filesystem::path, IoError> system_temporary_folder() {
    const TemporaryPathFunction temporary_path = temporary_path_function();
    // Sized for MAX_PATH plus one wide characters, and handed to the function as the buffer size.
    std::wstring folder(MAX_PATH + 1, L'\0');
    const DWORD length = temporary_path(static_cast<DWORD>(folder.size()), folder.data());
    // Zero means failure. A length above the buffer size is the size the path needs, and here it
    // is reported as an error instead of being retried.
    if (length == 0 || length > folder.size()) {
        return std::unexpected(win32::io_error_from_system_error(win32::last_system_error(), {}));
    }
    // On success the length leaves out the terminating zero, so this resize removes that zero and
    // the unused rest of the buffer.
    folder.resize(length);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) {
        return std::unexpected(io_error_with_path(
            io_error_with_message(IoErrorKind::other, error.message()), path_text(folder)));
    }
    // A folder whose path does not convert to UTF-8, for example one that holds an unpaired
    // surrogate, is refused.
    if (!win32::to_utf8(absolute.native())) {
        return std::unexpected(io_error_with_path(io_error_of_kind(IoErrorKind::invalid_filename),
                                                  path_text(absolute)));
    }
    return absolute;
}

std::expected<bool, IoError> create_new_folder(const std::filesystem::path& path) {
    if (CreateDirectoryW(path.c_str(), nullptr)) {
        return true;
    }
    const win32::SystemError error = win32::last_system_error();
    // The path already exists as a file or a folder; false tells the caller that the name is
    // taken, and it is not an error.
    if (error.code == ERROR_ALREADY_EXISTS) {
        return false;
    }
    return std::unexpected(win32::io_error_from_system_error(error, path_text(path)));
}

NewFile::~NewFile() {
    // close() leaves closed_handle behind, so the destructor closes only a handle that is still
    // open.
    if (handle_ != closed_handle) {
        CloseHandle(handle_of(handle_));
    }
}

std::expected<void, IoError> NewFile::write_all(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const auto length = static_cast<DWORD>(std::min(bytes.size(), largest_write));
        DWORD written = 0;
        if (!WriteFile(handle_of(handle_), bytes.data(), length, &written, nullptr)) {
            return std::unexpected(
                win32::io_error_from_system_error(win32::last_system_error(), path_text(path_)));
        }
        // A successful call that writes zero bytes would loop forever, so it is reported as a
        // short write.
        if (written == 0) {
            return std::unexpected(io_error_of_short_write(path_text(path_)));
        }
        // A partial write moves the span past the bytes already written, and the loop writes the
        // rest.
        bytes = bytes.subspan(written);
    }
    return {};
}

std::expected<void, IoError> NewFile::close() {
    const HANDLE handle = handle_of(handle_);
    // The handle is marked closed before CloseHandle, so a failed close is not tried again by the
    // destructor.
    handle_ = closed_handle;
    if (!CloseHandle(handle)) {
        return std::unexpected(
            win32::io_error_from_system_error(win32::last_system_error(), path_text(path_)));
    }
    return {};
}

std::expected<NewFile, IoError> create_new_file(const std::filesystem::path& path) {
    // Share mode 0 keeps others from opening the file while it is open; CREATE_NEW fails if
    // anything already exists at the path; FILE_FLAG_OPEN_REPARSE_POINT keeps a reparse point from
    // being followed.
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::unexpected(
            win32::io_error_from_system_error(win32::last_system_error(), path_text(path)));
    }
    return NewFile(reinterpret_cast<std::intptr_t>(handle), path);
}

} // namespace zelvo
