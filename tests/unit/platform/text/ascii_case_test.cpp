#include "platform/text/ascii_case.hpp"

#include <gtest/gtest.h>

namespace zelvo {
namespace {

struct CaseComparison {
    std::string_view a;
    std::string_view b;
    bool equal;
};

// Only A to Z fold; other bytes, the ones of non-ASCII letters too, compare as they are.
TEST(AsciiCase, ComparesLettersWithoutCase) {
    const CaseComparison cases[] = {
        {"", "", true},
        {"Content-Type", "content-type", true},
        {"%2E%2e", "%2e%2E", true},
        {"XN--", "xn--", true},
        {"abc", "abcd", false},
        {"@[`{", "`{@[", false},
        {"\xc3\x84", "\xc3\xa4", false},
        {"\xc4", "\xe4", false},
    };
    for (const auto& [a, b, equal] : cases) {
        EXPECT_EQ(equals_ignoring_ascii_case(a, b), equal) << a << " / " << b;
    }
}

TEST(AsciiCase, LowersAsciiLettersOnly) {
    EXPECT_EQ(ascii_lowercase("HTTPS://Zelvo.EXAMPLE/@[`{\xc3\x84"),
              "https://zelvo.example/@[`{\xc3\x84");
    EXPECT_EQ(ascii_lower('Z'), 'z');
    EXPECT_EQ(ascii_lower('['), '[');
}

TEST(AsciiCase, PrefixWithoutCase) {
    EXPECT_TRUE(starts_with_ignoring_ascii_case("Xn--abc", "xn--"));
    EXPECT_TRUE(starts_with_ignoring_ascii_case("xn--", "xn--"));
    EXPECT_FALSE(starts_with_ignoring_ascii_case("xn-", "xn--"));
    EXPECT_FALSE(starts_with_ignoring_ascii_case("xm--abc", "xn--"));
}

} // namespace
} // namespace zelvo
