/*
 * Reads the response length from the header map: it finds the Content-Length field and accepts
 * only an optional leading plus followed by decimal digits that fit 64 bits, giving no length for
 * anything else.
 */
#include "update/download/content_length.hpp"

#include <limits>
#include <string_view>

namespace zelvo::update {
namespace {

constexpr std::string_view content_length_header = "Content-Length";

// An empty value and a lone "+" (empty once the prefix is removed) give no length, as do blanks, a
// minus sign and any other non-digit.
std::optional<std::uint64_t> parse_content_length(std::string_view value) {
    if (value.starts_with('+')) {
        value.remove_prefix(1);
    }
    if (value.empty()) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Checks before multiplying that length * 10 + digit cannot wrap. With length
        // 1844674407370955161, digit 5 still passes and gives the 64-bit maximum, while digit 6
        // fails.
        if (length > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        length = length * 10 + digit;
    }
    return length;
}

} // namespace

std::optional<std::uint64_t> content_length_of(const http::HeaderMap& headers) {
    return http::find_header(headers, content_length_header).and_then(parse_content_length);
}

} // namespace zelvo::update
