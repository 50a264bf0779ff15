/*
 * Finds the running program's file by reading the Linux /proc/self/exe link, and turns a failed
 * read into an IoError from its errno value.
 */
#include "platform/os/current_executable.hpp"

#include <system_error>

namespace zelvo {
namespace {

constexpr const char* own_executable_link = "/proc/self/exe";

} // namespace

std::expected<std::filesystem::path, IoError> current_executable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink(own_executable_link, error);
    if (error) {
        return std::unexpected(io_error_from_errno(error.value()));
    }
    return path;
}

} // namespace zelvo
