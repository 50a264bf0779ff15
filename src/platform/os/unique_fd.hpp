#pragma once

#include "platform/os/io_error.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace zelvo {

// An open file descriptor, closed when released.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    // Closes the descriptor now and reports a failed close; the error names `path`.
    std::expected<void, IoError> close(const std::string& path);

private:
    int fd_ = -1;
};

// Writes every byte, retrying short writes; a write that writes nothing fails with
// "failed to write whole buffer". Errors name `path`.
std::expected<void, IoError> write_all(int fd, std::span<const std::uint8_t> bytes,
                                       const std::string& path);

} // namespace zelvo
