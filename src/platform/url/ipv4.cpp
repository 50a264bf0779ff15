/*
 * Reads and writes IPv4 hosts. ends_in_a_number decides whether a domain must be read as an
 * address; parse_ipv4 splits it on dots, reads each part as decimal, octal or hex through
 * parse_ipv4_number, holds every part but the last to one byte and lets the last fill the
 * remaining bytes; serialise_ipv4 writes dotted decimal.
 */
#include "platform/url/ipv4.hpp"

#include "platform/url/percent_encode.hpp"

#include <algorithm>
#include <vector>

namespace zelvo::url::detail {
namespace {

// Any value from here up is out of range everywhere, so larger numbers are held as this one.
constexpr std::uint64_t too_large = std::uint64_t{1} << 32;

bool is_decimal_digit(char c) {
    return c >= '0' && c <= '9';
}

bool is_radix_digit(char c, unsigned radix) {
    if (radix == 16) {
        return is_ascii_hex_digit(c);
    }
    // For radix 8 the bound is '8', for 10 it is ':', just past '9'.
    return c >= '0' && c < static_cast<char>('0' + radix);
}

// One part of an IPv4 address; absent when it is not a number.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    unsigned radix = 10;
    // "0x" alone is hex with no digits, which reads as 0.
    if (text.size() >= 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
        text.remove_prefix(2);
        radix = 16;
    } else if (text.size() >= 2 && text.front() == '0') {
        text.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        if (!is_radix_digit(c, radix)) {
            return std::nullopt;
        }
        value = value * radix + hex_digit_value(c);
        // Clamping keeps value at most 2^32, so value * 16 + 15 fits in 64 bits however many
        // digits follow.
        if (value >= too_large) {
            value = too_large;
        }
    }
    return value;
}

std::vector<std::string_view> split_on_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t dot = text.find('.');
        parts.push_back(text.substr(0, dot));
        if (dot == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(dot + 1);
    }
}

} // namespace

bool ends_in_a_number(std::string_view domain) {
    if (domain.ends_with('.')) {
        // "." alone has no last label to look at.
        if (domain.size() == 1) {
            return false;
        }
        domain.remove_suffix(1);
    }
    const std::size_t last_dot = domain.rfind('.');
    const std::string_view last =
        last_dot == std::string_view::npos ? domain : domain.substr(last_dot + 1);
    if (!last.empty() && std::all_of(last.begin(), last.end(), is_decimal_digit)) {
        return true;
    }
    // Anything else that reads as a number counts too, such as "0x1f" or "0x".
    return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view text) {
    std::vector<std::string_view> parts = split_on_dots(text);
    // A trailing dot adds an empty last part, which is dropped; "" alone stays and fails as a
    // number.
    if (parts.back().empty() && parts.size() > 1) {
        parts.pop_back();
    }
    if (parts.size() > 4) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> numbers;
    for (std::string_view part : parts) {
        const std::optional<std::uint64_t> number = parse_ipv4_number(part);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) {
            return std::nullopt;
        }
    }
    const std::uint64_t last_limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
    if (numbers.back() >= last_limit) {
        return std::nullopt;
    }
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        address += numbers[i] << (8 * (3 - i));
    }
    return static_cast<std::uint32_t>(address);
}

std::string serialise_ipv4(std::uint32_t address) {
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> shift) & 0xFF);
        if (shift != 0) {
            out.push_back('.');
        }
    }
    return out;
}

} // namespace zelvo::url::detail
