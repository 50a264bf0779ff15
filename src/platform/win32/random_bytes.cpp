// The Windows side of platform/os/random_bytes.hpp: the system's preferred random generator.
#include "platform/os/random_bytes.hpp"

#include "platform/win32/windows_headers.hpp"

#include <algorithm>
#include <bcrypt.h>

namespace zelvo {
namespace {

// An NTSTATUS shown as an error code: with FACILITY_NT_BIT its message comes from NTDLL.
constexpr std::uint32_t nt_status_bit = 0x10000000;
constexpr std::size_t largest_request = 0x40000000;

} // namespace

std::expected<void, IoError> fill_random_bytes(std::span<std::uint8_t> buffer) {
    while (!buffer.empty()) {
        const std::size_t length = std::min(buffer.size(), largest_request);
        const NTSTATUS status = BCryptGenRandom(nullptr, buffer.data(), static_cast<ULONG>(length),
                                                BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (!BCRYPT_SUCCESS(status)) {
            const auto code = static_cast<std::uint32_t>(status) | nt_status_bit;
            return std::unexpected(IoError{.kind = IoErrorKind::other,
                                           .os_code = static_cast<int>(code),
                                           .message = {},
                                           .path = {}});
        }
        buffer = buffer.subspan(length);
    }
    return {};
}

} // namespace zelvo
