/*
 * Draws the per-run call key: 16 bytes from the system's random source, encoded as Z85. If the
 * random read fails, its IoError is passed up and no key is produced.
 */
#include "platform/window_shell/call_key.hpp"

#include "platform/os/random_bytes.hpp"
#include "platform/window_shell/z85.hpp"

#include <array>
#include <cstdint>

namespace zelvo::window_shell {

std::expected<std::string, IoError> draw_call_key() {
    std::array<std::uint8_t, 16> bytes{};
    if (auto filled = fill_random_bytes(bytes); !filled) {
        return std::unexpected(std::move(filled.error()));
    }
    return encode_z85(bytes);
}

} // namespace zelvo::window_shell
