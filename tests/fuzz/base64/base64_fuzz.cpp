// The Base64 decoder on any text. Properties: only the canonical encoding of some bytes is
// accepted, so encoding the decoded bytes gives the text back; a refused symbol is the input's
// character at the reported offset; a failure has its text.

#include "harness_support.hpp"
#include "platform/minisign/base64.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using zelvo::fuzz::require;

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encode_base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            bits = (bits << 8) | (k < count ? bytes[i + k] : 0U);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            text += k <= count ? alphabet[(bits >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = zelvo::fuzz::as_text(data, size);
    const auto decoded = zelvo::decode_base64(text);
    if (decoded) {
        require(encode_base64(*decoded) == text, "the text is the encoding of its bytes");
        return 0;
    }
    const zelvo::Base64Error& error = decoded.error();
    using Kind = zelvo::Base64Error::Kind;
    if (error.kind == Kind::invalid_symbol || error.kind == Kind::invalid_last_symbol) {
        require(error.offset < text.size() &&
                    static_cast<std::uint8_t>(text[error.offset]) == error.symbol,
                "the refused symbol is at its offset");
    }
    require(!zelvo::describe_base64_error(error).empty(), "a failure has its text");
    return 0;
}
