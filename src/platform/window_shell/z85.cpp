/*
 * Encodes bytes in base 85 by reading each group of four bytes as a big-endian 32-bit number and
 * writing it as five alphabet characters.
 */
#include "platform/window_shell/z85.hpp"

#include <string_view>

namespace zelvo::window_shell {
namespace {

constexpr std::string_view z85_alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

} // namespace

std::string encode_z85(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve(bytes.size() / 4 * 5);
    // The loop only takes whole groups of four, so any trailing one to three bytes produce no
    // characters.
    for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value << 8 | bytes[offset + i];
        }
        char group[5];
        // Filling from the right puts the most significant digit first: bytes 0,0,0,1 give value 1
        // and the text "00001".
        for (int i = 4; i >= 0; --i) {
            group[i] = z85_alphabet[value % 85];
            value /= 85;
        }
        text.append(group, 5);
    }
    return text;
}

} // namespace zelvo::window_shell
