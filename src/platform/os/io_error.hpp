#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo {

// The kinds of input/output failure, in their fixed order.
enum class IoErrorKind {
    not_found,
    permission_denied,
    connection_refused,
    connection_reset,
    host_unreachable,
    network_unreachable,
    connection_aborted,
    not_connected,
    address_in_use,
    address_not_available,
    network_down,
    broken_pipe,
    already_exists,
    would_block,
    not_a_directory,
    is_a_directory,
    directory_not_empty,
    read_only_filesystem,
    filesystem_loop,
    stale_network_file_handle,
    invalid_input,
    invalid_data,
    timed_out,
    write_zero,
    storage_full,
    not_seekable,
    quota_exceeded,
    file_too_large,
    resource_busy,
    executable_file_busy,
    deadlock,
    crosses_devices,
    too_many_links,
    invalid_filename,
    argument_list_too_long,
    interrupted,
    unsupported,
    unexpected_eof,
    out_of_memory,
    in_progress,
    too_many_open_files,
    other,
    uncategorized,
};

// One input/output failure. It carries an operating-system error code, or a message of its own,
// or only its kind; an error about a file or folder also names the path it concerns.
struct IoError {
    IoErrorKind kind = IoErrorKind::other;
    std::optional<int> os_code;
    std::string message;
    std::optional<std::string> path;
};

std::string_view describe_io_error_kind(IoErrorKind kind);

// "Permission denied (os error 13)", "failed to write whole buffer", "entity not found", each
// followed by " at path \"...\"" when the error names a path.
std::string describe_io_error(const IoError& error);

// The operating system's message for one of its error codes (an errno value on POSIX systems, a
// GetLastError value on Windows).
std::string os_error_message(int code);

IoError io_error_of_kind(IoErrorKind kind);
IoError io_error_with_message(IoErrorKind kind, std::string message);
IoError io_error_with_path(IoError error, std::string path);

// A write to the file at `path` that wrote nothing: "failed to write whole buffer".
IoError io_error_of_short_write(std::string path);

// POSIX systems: the error of an errno value, of its kind.
IoError io_error_from_errno(int code);
IoError io_error_from_errno(int code, std::string path);

} // namespace zelvo
