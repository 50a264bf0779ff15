#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace zelvo {

// Why a Base64 text (standard alphabet, canonical padding) could not be decoded.
struct Base64Error {
    enum class Kind { invalid_symbol, invalid_last_symbol, invalid_length, invalid_padding } kind;
    std::uint8_t symbol = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};

// "Invalid symbol 37, offset 4.", "Invalid last symbol 66, offset 3.", "Invalid input length: 5",
// "Invalid padding".
std::string describe_base64_error(const Base64Error& error);

std::expected<std::vector<std::uint8_t>, Base64Error> decode_base64(std::string_view text);

} // namespace zelvo
