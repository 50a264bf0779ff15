/*
 * Owns a descriptor and closes it on destruction or when another is move-assigned in. An explicit
 * close reports errors, and write_all writes a whole buffer with retries.
 */
#include "platform/os/unique_fd.hpp"

#include <cerrno>
#include <unistd.h>

namespace zelvo {
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Without the self-move check, assigning a UniqueFd to itself would close its own descriptor
    // and then keep the dead number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::expected<void, IoError> UniqueFd::close(const std::string& path) {
    // fd_ is cleared before the close, so the destructor never closes the number again, even when
    // the close fails.
    const int fd = fd_;
    fd_ = -1;
    // An interrupted close is not reported. On an empty UniqueFd the call closes -1, which fails
    // with EBADF and is reported.
    if (::close(fd) != 0 && errno != EINTR) {
        return std::unexpected(io_error_from_errno(errno, path));
    }
    return {};
}

std::expected<void, IoError> write_all(int fd, std::span<const std::uint8_t> bytes,
                                       const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(io_error_from_errno(errno, path));
        }
        // A zero-byte write is turned into an error so the loop cannot spin.
        if (written == 0) {
            return std::unexpected(io_error_of_short_write(path));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

} // namespace zelvo
