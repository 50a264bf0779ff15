#include "platform/text/character_escape.hpp"
#include "platform/text/utf8.hpp"
#include "support/character_escape_cases.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

TEST(CharacterEscape, WritesNonPrintableCharactersAsCodePoints) {
    for (const auto& [character, written] : test::character_escape_cases()) {
        const auto decoded = next_utf8_character(character, 0).character;
        ASSERT_TRUE(decoded);
        std::string out = "<";
        append_escaped_character(out, *decoded);
        EXPECT_EQ(out, "<" + written);
    }
}

struct QuoteCase {
    std::string text;
    std::string controls_escaped;
    std::string not_printable_escaped;
};

TEST(CharacterEscape, QuotesWithTheChosenCharactersEscaped) {
    const std::vector<QuoteCase> cases{
        {"", "\"\"", "\"\""},
        {"C:\\Temp\\a \"b\"\t\r\n", R"("C:\\Temp\\a \"b\"\t\r\n")", R"("C:\\Temp\\a \"b\"\t\r\n")"},
        {std::string("\0\x01\x1f\x7f", 4), R"("\u{0}\u{1}\u{1f}\u{7f}")",
         R"("\u{0}\u{1}\u{1f}\u{7f}")"},
        {"\u0080\u0085\u009f\u00a0", "\"\\u{80}\\u{85}\\u{9f}\u00a0\"",
         R"("\u{80}\u{85}\u{9f}\u{a0}")"},
        {"\u00ad\u200b\u2028\ue000 \u00e9", "\"\u00ad\u200b\u2028\ue000 \u00e9\"",
         "\"\\u{ad}\\u{200b}\\u{2028}\\u{e000} \u00e9\""},
        {"'single'", "\"'single'\"", "\"'single'\""},
        // Bytes that are not UTF-8 stay as they are, also when a control follows them.
        {"a\xff\xc3\x01z\xe2\x82", "\"a\xff\xc3\\u{1}z\xe2\x82\"", "\"a\xff\xc3\\u{1}z\xe2\x82\""},
    };
    for (const auto& [text, controls_escaped, not_printable_escaped] : cases) {
        std::string controls = "x";
        append_quoted(controls, text, EscapedCharacters::controls);
        EXPECT_EQ(controls, "x" + controls_escaped) << testing::PrintToString(text);
        std::string not_printable = "x";
        append_quoted(not_printable, text, EscapedCharacters::not_printable);
        EXPECT_EQ(not_printable, "x" + not_printable_escaped) << testing::PrintToString(text);
    }
}

TEST(CharacterEscape, ControlsAreExactlyTheNonPrintableCategoryCc) {
    for (char32_t c = 0; c < 0x100; ++c) {
        std::string text;
        append_utf8(text, c);
        std::string quoted;
        append_quoted(quoted, text, EscapedCharacters::controls);
        const bool escaped = quoted.find("\\u{") != std::string::npos;
        EXPECT_EQ(escaped,
                  c < 0x20 ? c != U'\t' && c != U'\r' && c != U'\n' : (c >= 0x7f && c <= 0x9f))
            << static_cast<unsigned>(c);
    }
}

} // namespace
} // namespace zelvo
