/*
 * Checks and repairs UTF-8 text. sequence_length accepts only well-formed sequences; is_valid_utf8
 * walks the text with it, and repair_utf8 copies each accepted sequence and, where one fails,
 * writes one U+FFFD for the bytes ill_formed_length counts, then goes on after them.
 */
#include "platform/url/utf8.hpp"

namespace zelvo::url::detail {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// The length of a well-formed sequence starting at `at`, or 0 when the bytes there are not one.
std::size_t sequence_length(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t needed = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        // Narrowed second-byte ranges reject overlong forms after E0 and F0, surrogates after ED
        // and values past U+10FFFF after F4; the loop widens back to 80..BF after the first
        // continuation byte.
        lower = lead == 0xE0 ? 0xA0 : 0x80;
        upper = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        lower = lead == 0xF0 ? 0x90 : 0x80;
        upper = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (std::size_t seen = 1; seen <= needed; ++seen) {
        // A sequence cut off by the end of the text counts as ill-formed.
        if (at + seen >= bytes.size()) {
            return 0;
        }
        const auto byte = static_cast<unsigned char>(bytes[at + seen]);
        if (byte < lower || byte > upper) {
            return 0;
        }
        lower = 0x80;
        upper = 0xBF;
    }
    return needed + 1;
}

// How many bytes one U+FFFD replaces: the lead byte and the continuation bytes that were still
// acceptable when the sequence broke off.
std::size_t ill_formed_length(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead == 0xE0) {
        lower = 0xA0;
    } else if (lead == 0xED) {
        upper = 0x9F;
    } else if (lead == 0xF0) {
        lower = 0x90;
    } else if (lead == 0xF4) {
        upper = 0x8F;
    } else if (lead < 0xC2 || lead > 0xF4) {
        return 1;
    }
    // Example: F0 90 80 41 breaks at 41, so F0 90 80 become one U+FFFD and 'A' is copied after it.
    // A lead outside C2..F4 is replaced alone.
    std::size_t length = 1;
    while (at + length < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at + length]);
        if (byte < lower || byte > upper) {
            break;
        }
        lower = 0x80;
        upper = 0xBF;
        ++length;
    }
    return length;
}

} // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = sequence_length(bytes, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

std::string repair_utf8(std::string_view bytes) {
    std::string out;
    // Each replaced run can grow to three bytes, so the reserve is only a first guess.
    out.reserve(bytes.size() + 8);
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = sequence_length(bytes, at);
        if (length != 0) {
            out.append(bytes.substr(at, length));
            at += length;
            continue;
        }
        out.append(replacement_character);
        at += ill_formed_length(bytes, at);
    }
    return out;
}

} // namespace zelvo::url::detail
