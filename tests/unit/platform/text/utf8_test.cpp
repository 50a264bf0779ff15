#include "platform/text/utf8.hpp"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <unicode/utf8.h>

namespace zelvo {
namespace {

struct LossyCase {
    std::string bytes;
    std::string text;
};

// Each maximal ill-formed subsequence is one U+FFFD; a byte that cannot continue it starts anew.
TEST(Utf8, LossyTextReplacesEachMaximalIllFormedSubsequence) {
    const std::vector<LossyCase> cases{
        {"", ""},
        {"plain ascii", "plain ascii"},
        {"\u00e9\u4e2d\xf0\x9f\x98\x80", "\u00e9\u4e2d\xf0\x9f\x98\x80"},
        {"a\x80z", "a\ufffdz"},
        {"\xc0\xaf", "\ufffd\ufffd"},                     // overlong lead
        {"\xe0\x80\x80", "\ufffd\ufffd\ufffd"},           // overlong three-byte form
        {"\xed\xa0\x80", "\ufffd\ufffd\ufffd"},           // surrogate
        {"\xf4\x90\x80\x80", "\ufffd\ufffd\ufffd\ufffd"}, // above U+10FFFF
        {"\xf0\x9f\x98", "\ufffd"},                       // cut short at the end
        {"\xf0\x9f\x98z", "\ufffdz"},                     // cut short by an ASCII byte
        {"\xe2\x82\xe2\x82\xac", "\ufffd\u20ac"},         // cut short by a new lead
        {"\xf8\x88\x80\x80\x80", "\ufffd\ufffd\ufffd\ufffd\ufffd"},
        {"\xff", "\ufffd"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(utf8_lossy(bytes), text) << testing::PrintToString(bytes);
        EXPECT_EQ(is_valid_utf8(bytes), bytes == text) << testing::PrintToString(bytes);
    }
}

// Every lead byte followed by bytes from each interesting range, read the way ICU reads them.
TEST(Utf8, StepsAsIcuDoes) {
    constexpr std::array<std::uint8_t, 15> followers{0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0,
                                                     0xbf, 0xc0, 0xc2, 0xe0, 0xed, 0xf4, 0xff};
    std::string bytes(4, '\0');
    for (int lead = 0; lead < 256; ++lead) {
        for (const auto second : followers) {
            for (const auto third : followers) {
                for (const auto fourth : followers) {
                    bytes = {static_cast<char>(lead), static_cast<char>(second),
                             static_cast<char>(third), static_cast<char>(fourth)};
                    for (std::size_t size = 1; size <= bytes.size(); ++size) {
                        const std::string_view text(bytes.data(), size);
                        std::int32_t length = 0;
                        UChar32 expected = 0;
                        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), length,
                                static_cast<std::int32_t>(size), expected);
                        const Utf8Step step = next_utf8_character(text, 0);
                        ASSERT_EQ(step.length, static_cast<std::size_t>(length))
                            << testing::PrintToString(std::string(text));
                        if (expected < 0) {
                            ASSERT_FALSE(step.character)
                                << testing::PrintToString(std::string(text));
                        } else {
                            ASSERT_EQ(step.character, static_cast<char32_t>(expected))
                                << testing::PrintToString(std::string(text));
                        }
                    }
                }
            }
        }
    }
}

TEST(Utf8, StepsFromAnOffset) {
    const std::string text = "a\u00e9\xe2\x82";
    EXPECT_EQ(next_utf8_character(text, 1).character, U'\u00e9');
    EXPECT_EQ(next_utf8_character(text, 1).length, 2u);
    EXPECT_FALSE(next_utf8_character(text, 3).character);
    EXPECT_EQ(next_utf8_character(text, 3).length, 2u);
}

TEST(Utf8, AppendsEveryLengthOfEncoding) {
    const std::vector<std::pair<char32_t, std::string>> cases{
        {U'\0', std::string(1, '\0')},
        {0x7f, "\x7f"},
        {0x80, "\u0080"},
        {0x7ff, "\u07ff"},
        {0x800, "\u0800"},
        {0xfffd, "\ufffd"},
        {0x10000, "\U00010000"},
        {0x10ffff, "\U0010ffff"},
    };
    for (const auto& [character, encoded] : cases) {
        std::string out = "x";
        append_utf8(out, character);
        EXPECT_EQ(out, "x" + encoded);
        EXPECT_EQ(next_utf8_character(encoded, 0).character, character);
    }
}

} // namespace
} // namespace zelvo
