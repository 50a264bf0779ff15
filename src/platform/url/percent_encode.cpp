/*
 * Percent-encodes and decodes URL text. A table built at compile time holds, for each byte value,
 * one bit per EncodeSet naming the sets that contain it; append_encoded consults it per byte and
 * copies plain runs whole, and percent_decode turns '%' plus two hex digits back into a byte.
 */
#include "platform/url/percent_encode.hpp"

#include <array>
#include <string_view>

namespace zelvo::url::detail {
namespace {

constexpr unsigned char bits(EncodeSet set) {
    return static_cast<unsigned char>(set);
}

// A byte marked with c0_and_up is encoded under every set.
constexpr unsigned char c0_and_up = bits(EncodeSet::c0_control) | bits(EncodeSet::fragment) |
                                    bits(EncodeSet::query) | bits(EncodeSet::special_query) |
                                    bits(EncodeSet::path) | bits(EncodeSet::userinfo);
constexpr unsigned char query_and_up = bits(EncodeSet::query) | bits(EncodeSet::special_query) |
                                       bits(EncodeSet::path) | bits(EncodeSet::userinfo);
constexpr unsigned char path_and_up = bits(EncodeSet::path) | bits(EncodeSet::userinfo);

// For each byte, the sets it belongs to.
constexpr std::array<unsigned char, 256> make_table() {
    std::array<unsigned char, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Bytes below 0x20 and from 0x7F up, which covers every non-ASCII UTF-8 byte, belong to
        // all sets.
        if (byte < 0x20 || byte > 0x7E) {
            table[byte] = c0_and_up;
        }
    }
    // Space, '"', '<' and '>' join every set except the C0 control set.
    table[' '] |= c0_and_up & ~bits(EncodeSet::c0_control);
    table['"'] |= c0_and_up & ~bits(EncodeSet::c0_control);
    table['<'] |= c0_and_up & ~bits(EncodeSet::c0_control);
    table['>'] |= c0_and_up & ~bits(EncodeSet::c0_control);
    // '`' joins the fragment, path and userinfo sets but neither query set.
    table['`'] |= bits(EncodeSet::fragment) | path_and_up;
    table['#'] |= query_and_up;
    table['\''] |= bits(EncodeSet::special_query);
    table['?'] |= path_and_up;
    table['{'] |= path_and_up;
    table['}'] |= path_and_up;
    // These bytes are encoded only in the userinfo set.
    for (char byte : std::string_view("/:;=@[\\]^|")) {
        table[static_cast<unsigned char>(byte)] |= bits(EncodeSet::userinfo);
    }
    return table;
}

constexpr std::array<unsigned char, 256> encode_sets = make_table();

constexpr std::string_view upper_hex = "0123456789ABCDEF";

} // namespace

bool in_encode_set(unsigned char byte, EncodeSet set) {
    return (encode_sets[byte] & bits(set)) != 0;
}

void append_encoded(std::string& out, char byte, EncodeSet set) {
    append_encoded(out, std::string_view(&byte, 1), set);
}

// Example: "a b" with the path set copies "a", writes "%20" from the high nibble 2 and low nibble
// 0, then copies "b".
void append_encoded(std::string& out, std::string_view text, EncodeSet set) {
    std::size_t plain_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto value = static_cast<unsigned char>(text[i]);
        if (!in_encode_set(value, set)) {
            continue;
        }
        out.append(text.substr(plain_start, i - plain_start));
        out.push_back('%');
        out.push_back(upper_hex[value >> 4]);
        out.push_back(upper_hex[value & 0xF]);
        plain_start = i + 1;
    }
    out.append(text.substr(plain_start));
}

bool is_ascii_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Only valid after is_ascii_hex_digit has accepted c; the last branch assumes 'A' to 'F'.
unsigned hex_digit_value(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<unsigned>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<unsigned>(c - 'a' + 10);
    }
    return static_cast<unsigned>(c - 'A' + 10);
}

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hex digits after it is copied unchanged, so "%zz" stays as it is.
        if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex_digit(text[i + 1]) &&
            is_ascii_hex_digit(text[i + 2])) {
            // Example: "%4a" gives 4 * 16 + 10 = 74, the byte 'J'.
            out.push_back(static_cast<char>(hex_digit_value(text[i + 1]) * 16 +
                                            hex_digit_value(text[i + 2])));
            i += 2;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace zelvo::url::detail
