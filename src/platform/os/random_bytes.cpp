/*
 * Fills a buffer from getrandom in a loop, because one call may return fewer bytes than asked for
 * or be interrupted by a signal. EINTR is retried and any other error is returned.
 */
#include "platform/os/random_bytes.hpp"

#include <cerrno>
#include <sys/random.h>

namespace zelvo {

std::expected<void, IoError> fill_random_bytes(std::span<std::uint8_t> buffer) {
    while (!buffer.empty()) {
        const ssize_t got = ::getrandom(buffer.data(), buffer.size(), 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(io_error_from_errno(errno));
        }
        // A short read moves the span past the bytes already filled, so the next call fills only
        // the rest.
        buffer = buffer.subspan(static_cast<std::size_t>(got));
    }
    return {};
}

} // namespace zelvo
