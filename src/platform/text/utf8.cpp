/*
 * Decodes, checks, repairs and encodes UTF-8. next_utf8_character decodes one character and
 * reports how many bytes it stepped over; validation, lossy repair and quoting walk text by those
 * steps, so a malformed run is consumed as one unit of at least one byte.
 */
#include "platform/text/utf8.hpp"

#include <cstdint>

namespace zelvo {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

constexpr std::uint8_t continuation_low = 0x80;
constexpr std::uint8_t continuation_high = 0xBF;

// Reads the byte unsigned, so comparisons with 0x80 and above hold whether char is signed or not.
std::uint8_t byte_at(std::string_view text, std::size_t at) {
    return static_cast<std::uint8_t>(text[at]);
}

} // namespace

Utf8Step next_utf8_character(std::string_view text, std::size_t at) {
    const std::uint8_t lead = byte_at(text, at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t continuation_count = 0;
    char32_t value = 0;
    // The second byte's range is narrower after a few leads: that is what rules out overlong
    // forms, surrogates and values above U+10FFFF.
    std::uint8_t low = continuation_low;
    std::uint8_t high = continuation_high;
    // Leads 0xC0 and 0xC1 are left out: they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation_count = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation_count = 2;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : continuation_low;
        high = lead == 0xED ? 0x9F : continuation_high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation_count = 3;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : continuation_low;
        high = lead == 0xF4 ? 0x8F : continuation_high;
    } else {
        // Continuation bytes and leads from 0xF5 up start no character and count as one bad byte.
        return {std::nullopt, 1};
    }
    for (std::size_t k = 1; k <= continuation_count; ++k) {
        // A sequence cut off by the end takes the lead and the continuations read so far: E2 82 at
        // the end gives length 2.
        if (at + k >= text.size()) {
            return {std::nullopt, k};
        }
        const std::uint8_t byte = byte_at(text, at + k);
        if (byte < low || byte > high) {
            // The offending byte is not counted, so the next step starts at it and may read it as
            // a new character.
            return {std::nullopt, k};
        }
        // Six payload bits per byte: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte & 0x3F);
        low = continuation_low;
        high = continuation_high;
    }
    return {value, continuation_count + 1};
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (byte_at(bytes, at) < 0x80) {
            ++at;
            continue;
        }
        const Utf8Step step = next_utf8_character(bytes, at);
        if (!step.character) {
            return false;
        }
        at += step.length;
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string text;
    // Valid input is copied byte for byte, so its size is the right reservation; replacements may
    // still grow the string.
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Step step = next_utf8_character(bytes, at);
        if (step.character) {
            text += bytes.substr(at, step.length);
        } else {
            text += replacement_character;
        }
        at += step.length;
    }
    return text;
}

// The caller must pass a scalar value; the byte count follows from its size, so 0xE9, below 0x800,
// gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void append_utf8(std::string& out, char32_t character) {
    const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
    if (character < 0x80) {
        out += unit(character);
        return;
    }
    if (character < 0x800) {
        out += unit(0xC0 | (character >> 6));
        out += unit(0x80 | (character & 0x3F));
        return;
    }
    if (character < 0x10000) {
        out += unit(0xE0 | (character >> 12));
        out += unit(0x80 | ((character >> 6) & 0x3F));
        out += unit(0x80 | (character & 0x3F));
        return;
    }
    out += unit(0xF0 | (character >> 18));
    out += unit(0x80 | ((character >> 12) & 0x3F));
    out += unit(0x80 | ((character >> 6) & 0x3F));
    out += unit(0x80 | (character & 0x3F));
}

} // namespace zelvo
