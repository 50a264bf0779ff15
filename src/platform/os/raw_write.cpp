/*
 * Writes a buffer to a descriptor with plain write calls in a loop, with no allocation and no
 * error reporting.
 */
#include "platform/os/raw_write.hpp"

#include <cerrno>
#include <unistd.h>

namespace zelvo {

void write_raw(int fd, const char* bytes, std::size_t size) noexcept {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write that returns zero ends the loop as a failure would, so the loop cannot spin
        // forever.
        if (written <= 0) {
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace zelvo
