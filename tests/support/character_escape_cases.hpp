#pragma once

// Characters and how the failure texts write them: the printable ones as they are, every other
// one as \u{hex}.

#include <string>
#include <vector>

namespace zelvo::test {

struct CharacterEscapeCase {
    std::string character; // UTF-8
    std::string written;
};

inline std::vector<CharacterEscapeCase> character_escape_cases() {
    return {
        {"\u00ad", "\\u{ad}"},               // soft hyphen, a format character
        {"\u200b", "\\u{200b}"},             // zero width space, a format character
        {"\ufeff", "\\u{feff}"},             // byte order mark, a format character
        {"\u2028", "\\u{2028}"},             // line separator
        {"\u2029", "\\u{2029}"},             // paragraph separator
        {"\ue000", "\\u{e000}"},             // private use
        {"\xcd\xb8", "\\u{378}"},            // unassigned
        {"\xf4\x8f\xbf\xbf", "\\u{10ffff}"}, // unassigned, the last code point
        {"\u00a0", "\\u{a0}"},               // no-break space, a space other than U+0020
        {"\u3000", "\\u{3000}"},             // ideographic space
        {"\x1b", "\\u{1b}"},                 // control characters
        {"\u0085", "\\u{85}"},
        {"\u00e9", "\u00e9"}, // letters, CJK, emoji and the space stay
        {"\u4e2d", "\u4e2d"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        {" ", " "},
    };
}

} // namespace zelvo::test
