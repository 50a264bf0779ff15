/*
 * Decodes standard-alphabet Base64 in its canonical form only, reporting the first fault as a
 * Base64Error, and turns such an error into a message. symbol_values is built at compile time and
 * maps each byte to its 6-bit value or not_a_symbol. decode_base64 checks and decodes every full
 * group before the tail. It then checks the tail's symbols, padding and unused bits before
 * append_group turns the tail into one to three bytes.
 */
#include "platform/minisign/base64.hpp"

#include <array>
#include <fmt/format.h>
#include <utility>

namespace zelvo {
namespace {

constexpr std::string_view invalid_symbol_text = "Invalid symbol {}, offset {}.";
constexpr std::string_view invalid_last_symbol_text = "Invalid last symbol {}, offset {}.";
constexpr std::string_view invalid_length_text = "Invalid input length: {}";
constexpr std::string_view invalid_padding_text = "Invalid padding";

constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char padding = '=';
constexpr std::uint8_t not_a_symbol = 0xFF;
constexpr std::size_t group_length = 4;

constexpr std::array<std::uint8_t, 256> make_symbol_values() {
    std::array<std::uint8_t, 256> values{};
    // Filling first makes every byte outside the 64 symbols, '=' included, look up as
    // not_a_symbol.
    values.fill(not_a_symbol);
    for (std::size_t i = 0; i < alphabet.size(); ++i) {
        values[static_cast<std::uint8_t>(alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return values;
}

constexpr std::array<std::uint8_t, 256> symbol_values = make_symbol_values();

Base64Error invalid_symbol(std::string_view text, std::size_t offset) {
    return {Base64Error::Kind::invalid_symbol, static_cast<std::uint8_t>(text[offset]), offset, 0};
}

// Appends the bytes of `count` symbols (2 to 4) starting at `offset`; the symbols are known valid.
void append_group(std::string_view text, std::size_t offset, std::size_t count,
                  std::vector<std::uint8_t>& out) {
    // Missing symbols count as zero, so the group always packs 24 bits with the first symbol
    // highest.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < group_length; ++i) {
        const std::uint32_t value =
            i < count ? symbol_values[static_cast<std::uint8_t>(text[offset + i])] : 0;
        bits = (bits << 6) | value;
    }
    // Two symbols give 12 bits, one byte; three give 18 bits, two bytes; four give three bytes.
    const std::size_t byte_count = count * 6 / 8;
    for (std::size_t i = 0; i < byte_count; ++i) {
        // Bytes come from the top with shifts of 16, 8, 0: "TWE" (19, 22, 4, then 0) packs to
        // 0x4D6100 and yields 0x4D, 0x61.
        out.push_back(static_cast<std::uint8_t>(bits >> (16 - 8 * i)));
    }
}

} // namespace

std::string describe_base64_error(const Base64Error& error) {
    switch (error.kind) {
    case Base64Error::Kind::invalid_symbol:
        return fmt::format(invalid_symbol_text, error.symbol, error.offset);
    case Base64Error::Kind::invalid_last_symbol:
        return fmt::format(invalid_last_symbol_text, error.symbol, error.offset);
    case Base64Error::Kind::invalid_length:
        return fmt::format(invalid_length_text, error.length);
    case Base64Error::Kind::invalid_padding:
        return std::string(invalid_padding_text);
    }
    std::unreachable();
}

// Every group but the last must be four alphabet symbols. The last group (one to four characters)
// holds at least two symbols, then up to two padding characters that fill it to four; its unused
// low bits must be zero. Faults are reported in that order: the first misplaced or foreign
// character, a length no text can have, missing or extra padding, stray bits in the last symbol.
std::expected<std::vector<std::uint8_t>, Base64Error> decode_base64(std::string_view text) {
    std::vector<std::uint8_t> out;
    if (text.empty()) {
        return out;
    }
    // A multiple of four makes the last four characters the tail: 10 characters give a tail of 2
    // at offset 8, 12 give 4 at offset 8.
    const std::size_t tail_length =
        text.size() % group_length == 0 ? group_length : text.size() % group_length;
    const std::size_t tail_offset = text.size() - tail_length;
    // Three bytes per full group plus three for the tail is an upper bound, so the appends do not
    // reallocate.
    out.reserve(text.size() / group_length * 3 + 3);

    for (std::size_t offset = 0; offset < tail_offset; offset += group_length) {
        for (std::size_t i = offset; i < offset + group_length; ++i) {
            // Full groups are checked first, so a foreign byte, or padding, early in the text is
            // reported before any length or padding fault.
            if (symbol_values[static_cast<std::uint8_t>(text[i])] == not_a_symbol) {
                return std::unexpected(invalid_symbol(text, i));
            }
        }
        append_group(text, offset, group_length, out);
    }

    std::size_t symbol_count = 0;
    std::size_t padding_count = 0;
    for (std::size_t i = tail_offset; i < text.size(); ++i) {
        if (text[i] == padding) {
            // Padding may only be the third or fourth tail character; in "A=" the '=' itself is
            // reported.
            if (i - tail_offset < 2) {
                return std::unexpected(invalid_symbol(text, i));
            }
            ++padding_count;
            continue;
        }
        if (padding_count > 0) {
            // A symbol after padding is reported at the first padding character: "AB=C" reports
            // offset 2, not 3.
            return std::unexpected(invalid_symbol(text, i - padding_count));
        }
        if (symbol_values[static_cast<std::uint8_t>(text[i])] == not_a_symbol) {
            return std::unexpected(invalid_symbol(text, i));
        }
        ++symbol_count;
    }

    // One symbol cannot hold a byte; the reported length runs to the end of the tail's symbols, so
    // "AAAAB" reports 5.
    if (symbol_count < 2) {
        return std::unexpected(
            Base64Error{Base64Error::Kind::invalid_length, 0, 0, tail_offset + symbol_count});
    }
    // The tail never exceeds four, so only short tails reach this: "AB" and "AB=" both fail.
    if (symbol_count + padding_count != group_length) {
        return std::unexpected(Base64Error{Base64Error::Kind::invalid_padding});
    }
    const std::size_t last_offset = tail_offset + symbol_count - 1;
    const std::uint8_t last_value = symbol_values[static_cast<std::uint8_t>(text[last_offset])];
    // Two symbols carry 12 bits of which 8 are used, leaving the low 4 bits of the second; three
    // leave the low 2; four use every bit.
    const std::uint8_t unused_bits_mask = symbol_count == 2 ? 0x0F : symbol_count == 3 ? 0x03 : 0;
    // Nonzero unused bits would let two texts decode to the same bytes, which canonical form rules
    // out.
    if ((last_value & unused_bits_mask) != 0) {
        return std::unexpected(Base64Error{Base64Error::Kind::invalid_last_symbol,
                                           static_cast<std::uint8_t>(text[last_offset]),
                                           last_offset, 0});
    }
    append_group(text, tail_offset, symbol_count, out);
    return out;
}

} // namespace zelvo
