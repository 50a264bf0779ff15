#include "platform/os/io_error.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace zelvo {
namespace {

constexpr std::array<std::string_view, 43> kind_descriptions = {
    "entity not found",
    "permission denied",
    "connection refused",
    "connection reset",
    "host unreachable",
    "network unreachable",
    "connection aborted",
    "not connected",
    "address in use",
    "address not available",
    "network down",
    "broken pipe",
    "entity already exists",
    "operation would block",
    "not a directory",
    "is a directory",
    "directory not empty",
    "read-only filesystem or storage medium",
    "filesystem loop or indirection limit (e.g. symlink loop)",
    "stale network file handle",
    "invalid input parameter",
    "invalid data",
    "timed out",
    "write zero",
    "no storage space",
    "seek on unseekable file",
    "quota exceeded",
    "file too large",
    "resource busy",
    "executable file busy",
    "deadlock",
    "cross-device link or rename",
    "too many links",
    "invalid filename",
    "argument list too long",
    "operation interrupted",
    "unsupported",
    "unexpected end of file",
    "out of memory",
    "in progress",
    "too many open files",
    "other error",
    "uncategorized error",
};

constexpr std::string_view os_error_template = "{} (os error {})";
constexpr std::string_view at_path_infix = " at path ";

IoErrorKind kind_of_errno(int code) {
    switch (code) {
    case ENOENT:
        return IoErrorKind::not_found;
    case EPERM:
    case EACCES:
        return IoErrorKind::permission_denied;
    case ECONNREFUSED:
        return IoErrorKind::connection_refused;
    case ECONNRESET:
        return IoErrorKind::connection_reset;
    case EHOSTUNREACH:
        return IoErrorKind::host_unreachable;
    case ENETUNREACH:
        return IoErrorKind::network_unreachable;
    case ECONNABORTED:
        return IoErrorKind::connection_aborted;
    case ENOTCONN:
        return IoErrorKind::not_connected;
    case EADDRINUSE:
        return IoErrorKind::address_in_use;
    case EADDRNOTAVAIL:
        return IoErrorKind::address_not_available;
    case ENETDOWN:
        return IoErrorKind::network_down;
    case EPIPE:
        return IoErrorKind::broken_pipe;
    case EEXIST:
        return IoErrorKind::already_exists;
    case EWOULDBLOCK:
        return IoErrorKind::would_block;
    case ENOTDIR:
        return IoErrorKind::not_a_directory;
    case EISDIR:
        return IoErrorKind::is_a_directory;
    case ENOTEMPTY:
        return IoErrorKind::directory_not_empty;
    case EROFS:
        return IoErrorKind::read_only_filesystem;
    case ELOOP:
        return IoErrorKind::filesystem_loop;
    case ESTALE:
        return IoErrorKind::stale_network_file_handle;
    case EINVAL:
        return IoErrorKind::invalid_input;
    case ETIMEDOUT:
        return IoErrorKind::timed_out;
    case ENOSPC:
        return IoErrorKind::storage_full;
    case ESPIPE:
        return IoErrorKind::not_seekable;
    case EDQUOT:
        return IoErrorKind::quota_exceeded;
    case EFBIG:
        return IoErrorKind::file_too_large;
    case EBUSY:
        return IoErrorKind::resource_busy;
    case ETXTBSY:
        return IoErrorKind::executable_file_busy;
    case EDEADLK:
        return IoErrorKind::deadlock;
    case EXDEV:
        return IoErrorKind::crosses_devices;
    case EMLINK:
        return IoErrorKind::too_many_links;
    case ENAMETOOLONG:
        return IoErrorKind::invalid_filename;
    case E2BIG:
        return IoErrorKind::argument_list_too_long;
    case EINTR:
        return IoErrorKind::interrupted;
    case ENOSYS:
    case EOPNOTSUPP:
        return IoErrorKind::unsupported;
    case ENOMEM:
        return IoErrorKind::out_of_memory;
    case EINPROGRESS:
        return IoErrorKind::in_progress;
    case EMFILE:
        return IoErrorKind::too_many_open_files;
    default:
        return IoErrorKind::uncategorized;
    }
}

// The path between double quotes; backslashes, quotes and control characters are escaped.
std::string quoted_path(std::string_view path) {
    std::string out = "\"";
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        const auto byte = static_cast<unsigned char>(c);
        // A C1 control character is U+0080 to U+009F, written in UTF-8 as 0xC2 0x80-0x9F.
        const auto next = i + 1 < path.size() ? static_cast<unsigned char>(path[i + 1]) : 0;
        if (byte == 0xc2 && next >= 0x80 && next <= 0x9f) {
            out += fmt::format("\\u{{{:x}}}", next);
            ++i;
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                out += fmt::format("\\u{{{:x}}}", byte);
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

std::string describe_without_path(const IoError& error) {
    if (error.os_code) {
        char buffer[256];
        const char* text = strerror_r(*error.os_code, buffer, sizeof buffer);
        return fmt::format(fmt::runtime(os_error_template), text, *error.os_code);
    }
    if (!error.message.empty()) {
        return error.message;
    }
    return std::string(describe_io_error_kind(error.kind));
}

} // namespace

std::string_view describe_io_error_kind(IoErrorKind kind) {
    return kind_descriptions[static_cast<std::size_t>(kind)];
}

std::string describe_io_error(const IoError& error) {
    std::string text = describe_without_path(error);
    if (error.path) {
        text += at_path_infix;
        text += quoted_path(*error.path);
    }
    return text;
}

IoError io_error_of_kind(IoErrorKind kind) {
    return IoError{.kind = kind, .os_code = {}, .message = {}, .path = {}};
}

IoError io_error_from_errno(int code) {
    return IoError{.kind = kind_of_errno(code), .os_code = code, .message = {}, .path = {}};
}

IoError io_error_from_errno(int code, std::string path) {
    return io_error_with_path(io_error_from_errno(code), std::move(path));
}

IoError io_error_with_message(IoErrorKind kind, std::string message) {
    return IoError{.kind = kind, .os_code = {}, .message = std::move(message), .path = {}};
}

IoError io_error_with_path(IoError error, std::string path) {
    error.path = std::move(path);
    return error;
}

} // namespace zelvo
