/*
 * Parses and serialises IPv6 addresses as eight 16-bit pieces. parse_ipv6 reads hex pieces left to
 * right, notes where "::" stood, hands a dotted tail to parse_ipv4_tail for two pieces, and at the
 * end moves the pieces after "::" to the back. serialise_ipv6 writes lower-case hex, replacing the
 * first longest run of two or more zero pieces with "::".
 */
#include "platform/url/ipv6.hpp"

#include "platform/url/percent_encode.hpp"

#include <charconv>
#include <utility>

namespace zelvo::url::detail {
namespace {

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the dotted IPv4 tail at `pointer` into two pieces of `address` from `piece_index`.
bool parse_ipv4_tail(std::string_view text, std::size_t pointer, std::size_t piece_index,
                     Ipv6Address& address) {
    int numbers_seen = 0;
    while (pointer < text.size()) {
        if (numbers_seen > 0) {
            // A dot must come between numbers, and a fifth number is refused.
            if (text[pointer] != '.' || numbers_seen >= 4) {
                return false;
            }
            ++pointer;
        }
        if (pointer >= text.size() || !is_ascii_digit(text[pointer])) {
            return false;
        }
        int piece = -1;
        while (pointer < text.size() && is_ascii_digit(text[pointer])) {
            const int number = text[pointer] - '0';
            if (piece == -1) {
                piece = number;
            } else if (piece == 0) {
                return false;
            } else {
                piece = piece * 10 + number;
            }
            if (piece > 255) {
                return false;
            }
            ++pointer;
        }
        // Two numbers fill one piece, high byte first: "1.2" makes 0x0102. The pieces start at
        // zero, since nothing is written to them before the tail.
        address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) {
            ++piece_index;
        }
    }
    // Exactly four numbers; "1.2.3" fails.
    return numbers_seen == 4;
}

} // namespace

std::optional<Ipv6Address> parse_ipv6(std::string_view text) {
    Ipv6Address address{};
    std::size_t piece_index = 0;
    std::optional<std::size_t> compress;
    std::size_t pointer = 0;
    const auto at_end = [&] { return pointer >= text.size(); };

    // A leading colon is allowed only as "::", which leaves piece 0 zero and marks compression at
    // 1.
    if (text.starts_with(':')) {
        if (!text.starts_with("::")) {
            return std::nullopt;
        }
        pointer += 2;
        ++piece_index;
        compress = piece_index;
    }
    while (!at_end()) {
        if (piece_index == 8) {
            return std::nullopt;
        }
        if (text[pointer] == ':') {
            if (compress) {
                return std::nullopt;
            }
            ++pointer;
            ++piece_index;
            compress = piece_index;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        // At most four hex digits; a fifth is neither '.' nor ':' and fails below.
        while (length < 4 && !at_end() && is_ascii_hex_digit(text[pointer])) {
            value = value * 0x10 + hex_digit_value(text[pointer]);
            ++pointer;
            ++length;
        }
        if (!at_end() && text[pointer] == '.') {
            if (length == 0 || piece_index > 6) {
                return std::nullopt;
            }
            // The pointer moves back over the digits just read as hex, since they were the first
            // IPv4 number; the tail needs two pieces, hence the limit of 6.
            if (!parse_ipv4_tail(text, pointer - length, piece_index, address)) {
                return std::nullopt;
            }
            piece_index += 2;
            break;
        }
        if (!at_end() && text[pointer] == ':') {
            ++pointer;
            // A single trailing colon, as in "1:", is refused; "1::" reaches the compression
            // branch instead.
            if (at_end()) {
                return std::nullopt;
            }
        } else if (!at_end()) {
            return std::nullopt;
        }
        address[piece_index] = static_cast<std::uint16_t>(value);
        ++piece_index;
    }
    if (compress) {
        std::size_t swaps = piece_index - *compress;
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(address[piece_index], address[*compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        return std::nullopt;
    }
    return address;
}

std::string serialise_ipv6(const Ipv6Address& address) {
    std::optional<std::size_t> compress;
    // Starting at 1 means a single zero piece is never compressed; the strict comparison keeps the
    // first of equal runs.
    std::size_t longest = 1;
    for (std::size_t start = 0; start < address.size();) {
        if (address[start] != 0) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < address.size() && address[end] == 0) {
            ++end;
        }
        if (end - start > longest) {
            longest = end - start;
            compress = start;
        }
        start = end;
    }
    std::string out;
    bool ignore_zero = false;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (ignore_zero && address[i] == 0) {
            continue;
        }
        ignore_zero = false;
        if (compress == i) {
            // After a piece its colon is already written, so one more makes "::"; at the start
            // both are needed.
            out += i == 0 ? "::" : ":";
            ignore_zero = true;
            continue;
        }
        std::array<char, 4> digits{};
        // Base 16 without padding fits a 16-bit piece in four characters.
        const auto end =
            std::to_chars(digits.data(), digits.data() + digits.size(), address[i], 16).ptr;
        out.append(digits.data(), end);
        if (i != 7) {
            out.push_back(':');
        }
    }
    return out;
}

} // namespace zelvo::url::detail
