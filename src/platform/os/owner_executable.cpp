/*
 * Adds the owner's execute bit to a file. It works through one descriptor opened without following
 * symbolic links, so the stat and the chmod both act on that same file.
 */
#include "platform/os/owner_executable.hpp"

#include "platform/os/unique_fd.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace zelvo {
namespace {

constexpr mode_t permission_bits = 07777;

} // namespace

std::expected<void, IoError> make_owner_executable(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open from hanging if the path names a FIFO or a device.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file) {
        return std::unexpected(io_error_from_errno(errno, path.string()));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return std::unexpected(io_error_from_errno(errno, path.string()));
    }
    // Masking with 07777 drops the file-type bits from st_mode but keeps the setuid, setgid and
    // sticky bits along with the other permissions.
    if (::fchmod(file.get(), (status.st_mode & permission_bits) | S_IXUSR) != 0) {
        return std::unexpected(io_error_from_errno(errno, path.string()));
    }
    return {};
}

} // namespace zelvo
