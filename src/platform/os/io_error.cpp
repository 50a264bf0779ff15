/*
 * Turns an IoError into text and builds IoErrors of each shape. describe_io_error first picks one
 * description: the operating system's message with its code, else the error's own message, else
 * the fixed text of its kind. It then appends the quoted path when the error has one. Each builder
 * fills only the fields that lead describe_io_error to the intended choice, so adding a field
 * means checking that order.
 */
#include "platform/os/io_error.hpp"

#include "platform/text/quoted_text.hpp"

#include <fmt/format.h>
#include <utility>

namespace zelvo {
namespace {

// What each kind says when the error carries nothing more.
constexpr std::string_view not_found_text = "entity not found";
constexpr std::string_view permission_denied_text = "permission denied";
constexpr std::string_view connection_refused_text = "connection refused";
constexpr std::string_view connection_reset_text = "connection reset";
constexpr std::string_view host_unreachable_text = "host unreachable";
constexpr std::string_view network_unreachable_text = "network unreachable";
constexpr std::string_view connection_aborted_text = "connection aborted";
constexpr std::string_view not_connected_text = "not connected";
constexpr std::string_view address_in_use_text = "address in use";
constexpr std::string_view address_not_available_text = "address not available";
constexpr std::string_view network_down_text = "network down";
constexpr std::string_view broken_pipe_text = "broken pipe";
constexpr std::string_view already_exists_text = "entity already exists";
constexpr std::string_view would_block_text = "operation would block";
constexpr std::string_view not_a_directory_text = "not a directory";
constexpr std::string_view is_a_directory_text = "is a directory";
constexpr std::string_view directory_not_empty_text = "directory not empty";
constexpr std::string_view read_only_filesystem_text = "read-only filesystem or storage medium";
constexpr std::string_view filesystem_loop_text =
    "filesystem loop or indirection limit (e.g. symlink loop)";
constexpr std::string_view stale_network_file_handle_text = "stale network file handle";
constexpr std::string_view invalid_input_text = "invalid input parameter";
constexpr std::string_view invalid_data_text = "invalid data";
constexpr std::string_view timed_out_text = "timed out";
constexpr std::string_view write_zero_text = "write zero";
constexpr std::string_view storage_full_text = "no storage space";
constexpr std::string_view not_seekable_text = "seek on unseekable file";
constexpr std::string_view quota_exceeded_text = "quota exceeded";
constexpr std::string_view file_too_large_text = "file too large";
constexpr std::string_view resource_busy_text = "resource busy";
constexpr std::string_view executable_file_busy_text = "executable file busy";
constexpr std::string_view deadlock_text = "deadlock";
constexpr std::string_view crosses_devices_text = "cross-device link or rename";
constexpr std::string_view too_many_links_text = "too many links";
constexpr std::string_view invalid_filename_text = "invalid filename";
constexpr std::string_view argument_list_too_long_text = "argument list too long";
constexpr std::string_view interrupted_text = "operation interrupted";
constexpr std::string_view unsupported_text = "unsupported";
constexpr std::string_view unexpected_eof_text = "unexpected end of file";
constexpr std::string_view out_of_memory_text = "out of memory";
constexpr std::string_view in_progress_text = "in progress";
constexpr std::string_view too_many_open_files_text = "too many open files";
// other is the default kind of a fresh IoError, while uncategorized is what unrecognized errno
// values become.
constexpr std::string_view other_text = "other error";
constexpr std::string_view uncategorized_text = "uncategorized error";

// For code 2, this gives the system's text for 2 followed by " (os error 2)".
constexpr std::string_view os_error_template = "{} (os error {})";
// For example, a not_found error with a path reads "entity not found at path " followed by the
// quoted path.
constexpr std::string_view at_path_infix = " at path ";
// Becomes the message of io_error_of_short_write, so it is shown in place of the write_zero kind's
// own text.
constexpr std::string_view short_write_text = "failed to write whole buffer";

// Chooses the description that comes before any path.
std::string describe_without_path(const IoError& error) {
    // An os code wins even when a message is also set; the message is then not shown at all.
    if (error.os_code) {
        return fmt::format(os_error_template, os_error_message(*error.os_code), *error.os_code);
    }
    if (!error.message.empty()) {
        return error.message;
    }
    // The kind's fixed text appears only when the error has neither a code nor a message.
    return std::string(describe_io_error_kind(error.kind));
}

} // namespace

// Each kind has its own case here. A kind added to IoErrorKind without a case reaches
// std::unreachable, whose behaviour is undefined.
std::string_view describe_io_error_kind(IoErrorKind kind) {
    switch (kind) {
    case IoErrorKind::not_found:
        return not_found_text;
    case IoErrorKind::permission_denied:
        return permission_denied_text;
    case IoErrorKind::connection_refused:
        return connection_refused_text;
    case IoErrorKind::connection_reset:
        return connection_reset_text;
    case IoErrorKind::host_unreachable:
        return host_unreachable_text;
    case IoErrorKind::network_unreachable:
        return network_unreachable_text;
    case IoErrorKind::connection_aborted:
        return connection_aborted_text;
    case IoErrorKind::not_connected:
        return not_connected_text;
    case IoErrorKind::address_in_use:
        return address_in_use_text;
    case IoErrorKind::address_not_available:
        return address_not_available_text;
    case IoErrorKind::network_down:
        return network_down_text;
    case IoErrorKind::broken_pipe:
        return broken_pipe_text;
    case IoErrorKind::already_exists:
        return already_exists_text;
    case IoErrorKind::would_block:
        return would_block_text;
    case IoErrorKind::not_a_directory:
        return not_a_directory_text;
    case IoErrorKind::is_a_directory:
        return is_a_directory_text;
    case IoErrorKind::directory_not_empty:
        return directory_not_empty_text;
    case IoErrorKind::read_only_filesystem:
        return read_only_filesystem_text;
    case IoErrorKind::filesystem_loop:
        return filesystem_loop_text;
    case IoErrorKind::stale_network_file_handle:
        return stale_network_file_handle_text;
    case IoErrorKind::invalid_input:
        return invalid_input_text;
    case IoErrorKind::invalid_data:
        return invalid_data_text;
    case IoErrorKind::timed_out:
        return timed_out_text;
    case IoErrorKind::write_zero:
        return write_zero_text;
    case IoErrorKind::storage_full:
        return storage_full_text;
    case IoErrorKind::not_seekable:
        return not_seekable_text;
    case IoErrorKind::quota_exceeded:
        return quota_exceeded_text;
    case IoErrorKind::file_too_large:
        return file_too_large_text;
    case IoErrorKind::resource_busy:
        return resource_busy_text;
    case IoErrorKind::executable_file_busy:
        return executable_file_busy_text;
    case IoErrorKind::deadlock:
        return deadlock_text;
    case IoErrorKind::crosses_devices:
        return crosses_devices_text;
    case IoErrorKind::too_many_links:
        return too_many_links_text;
    case IoErrorKind::invalid_filename:
        return invalid_filename_text;
    case IoErrorKind::argument_list_too_long:
        return argument_list_too_long_text;
    case IoErrorKind::interrupted:
        return interrupted_text;
    case IoErrorKind::unsupported:
        return unsupported_text;
    case IoErrorKind::unexpected_eof:
        return unexpected_eof_text;
    case IoErrorKind::out_of_memory:
        return out_of_memory_text;
    case IoErrorKind::in_progress:
        return in_progress_text;
    case IoErrorKind::too_many_open_files:
        return too_many_open_files_text;
    case IoErrorKind::other:
        return other_text;
    case IoErrorKind::uncategorized:
        return uncategorized_text;
    }
    std::unreachable();
}

// The path is appended after whichever description was chosen, quoted by append_quoted_text with
// is_control_character deciding which characters it treats as control characters.
std::string describe_io_error(const IoError& error) {
    std::string text = describe_without_path(error);
    if (error.path) {
        text += at_path_infix;
        append_quoted_text(text, *error.path, is_control_character);
    }
    return text;
}

// A kind-only error, which describe_io_error shows as the kind's fixed text.
IoError io_error_of_kind(IoErrorKind kind) {
    return IoError{.kind = kind, .os_code = {}, .message = {}, .path = {}};
}

// The message replaces the kind's text in the description, because no os code is set.
IoError io_error_with_message(IoErrorKind kind, std::string message) {
    return IoError{.kind = kind, .os_code = {}, .message = std::move(message), .path = {}};
}

// Takes the error by value and returns it with the path set, replacing any path it already had.
IoError io_error_with_path(IoError error, std::string path) {
    error.path = std::move(path);
    return error;
}

// Built as write_zero with the short-write message and then given the path; for a path out.bin it
// reads "failed to write whole buffer at path " followed by the quoted out.bin.
IoError io_error_of_short_write(std::string path) {
    return io_error_with_path(
        io_error_with_message(IoErrorKind::write_zero, std::string(short_write_text)),
        std::move(path));
}

} // namespace zelvo
