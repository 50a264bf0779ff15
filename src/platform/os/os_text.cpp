/*
 * Checks whether bytes are well-formed UTF-8 and turns bytes into UTF-8 text with each ill-formed
 * part replaced by U+FFFD. Both public functions walk the input with sequence_length, which
 * returns a positive length for a well-formed sequence and a negative length for the ill-formed
 * prefix that starts there. is_valid_utf8 stops at the first negative result. utf8_lossy writes
 * one replacement per negative result and skips exactly that many bytes.
 */
#include "platform/os/os_text.hpp"

#include <cstddef>

namespace zelvo {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The length of the well-formed sequence that starts at `at`, or the length of its maximal
// ill-formed prefix as a negative number (at least one byte).
std::ptrdiff_t sequence_length(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t continuation_count = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above would
    // exceed U+10FFFF, so these leads fall through to the single-byte failure.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation_count = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation_count = 2;
        // The second byte's range is narrowed: after 0xE0 it must be at least 0xA0, which rules
        // out overlong forms, and after 0xED it must be at most 0x9F, which rules out surrogates.
        second_low = lead == 0xE0 ? 0xA0 : 0x80;
        second_high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation_count = 3;
        // After 0xF0 a second byte below 0x90 would be overlong, and after 0xF4 a second byte
        // above 0x8F would go past U+10FFFF.
        second_low = lead == 0xF0 ? 0x90 : 0x80;
        second_high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // A stray continuation byte or an invalid lead is an ill-formed prefix of one byte.
        return -1;
    }
    for (std::size_t k = 1; k <= continuation_count; ++k) {
        // Input that ends mid-sequence makes the k bytes seen so far the ill-formed prefix; for
        // "\xE2\x82" at the end, k is 2 and the result is -2.
        if (at + k >= bytes.size()) {
            return -static_cast<std::ptrdiff_t>(k);
        }
        const auto byte = static_cast<unsigned char>(bytes[at + k]);
        const unsigned char low = k == 1 ? second_low : 0x80;
        const unsigned char high = k == 1 ? second_high : 0xBF;
        if (byte < low || byte > high) {
            // The offending byte is not counted, so it starts the next sequence; "\xE2A" gives -1,
            // and the 'A' is then kept as text.
            return -static_cast<std::ptrdiff_t>(k);
        }
    }
    return static_cast<std::ptrdiff_t>(continuation_count + 1);
}

} // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::ptrdiff_t length = sequence_length(bytes, at);
        if (length < 0) {
            return false;
        }
        at += static_cast<std::size_t>(length);
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::ptrdiff_t length = sequence_length(bytes, at);
        if (length < 0) {
            text += replacement_character;
            at += static_cast<std::size_t>(-length);
            continue;
        }
        text += bytes.substr(at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
    }
    return text;
}

} // namespace zelvo
