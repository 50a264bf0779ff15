/*
 * Provides the POSIX side of IoError. kind_of_errno sorts errno values into IoErrorKind, and the
 * error also keeps the raw code, so describe_io_error can show the system's own text through
 * os_error_message. The overload that takes a path builds the plain error first and then attaches
 * the path with io_error_with_path.
 */
#include "platform/os/io_error.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

namespace zelvo {
namespace {

// A code without a case falls to uncategorized. Several codes share a kind: EPERM and EACCES both
// give permission_denied, and ENOSYS and EOPNOTSUPP both give unsupported.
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
    // Where EAGAIN has the same value as EWOULDBLOCK, as on Linux, it lands here too, and a
    // separate EAGAIN case would then not compile as a duplicate.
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
        // A name that is too long is reported as an invalid filename, since there is no kind of
        // its own for it.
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

} // namespace

std::string os_error_message(int code) {
    char buffer[256];
    // Returning this as std::string relies on the GNU strerror_r, which returns a char pointer,
    // either into buffer or to a fixed string; the string copies the text before buffer goes away.
    return strerror_r(code, buffer, sizeof buffer);
}

IoError io_error_from_errno(int code) {
    // With message and path empty and os_code set, describe_io_error shows the system's text and
    // code, not the kind's fixed text.
    return IoError{.kind = kind_of_errno(code), .os_code = code, .message = {}, .path = {}};
}

IoError io_error_from_errno(int code, std::string path) {
    return io_error_with_path(io_error_from_errno(code), std::move(path));
}

} // namespace zelvo
