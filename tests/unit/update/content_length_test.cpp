/*
 * Checks how content_length_of reads a Content-Length value from a list of header name and value
 * pairs. Only an optional single '+' followed by ASCII digits that fit in 64 bits gives a number;
 * anything else gives no value.
 */
#include "update/download/content_length.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

TEST(ContentLength, ReadsOnlyPlainDecimalNumbers) {
    // The largest 64-bit value is accepted, and one more than it is rejected as overflow rather
    // than wrapping. Surrounding or inner whitespace, a '-' sign, a second '+', a lone sign, the
    // empty text and a hex prefix all give nullopt.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
        {"1234", 1234},
        {"+1234", 1234},
        {"0", 0},
        {"007", 7},
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551616", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"-5", std::nullopt},
        {"++5", std::nullopt},
        {"", std::nullopt},
        {"1\t2", std::nullopt},
        {"0x10", std::nullopt},
        {"\xd9\xa1", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(content_length_of({{"Content-Length", value}}), expected) << '"' << value << '"';
    }
}

TEST(ContentLength, TakesTheFirstField) {
    // Header names match without regard to case, and the first matching field decides the result.
    EXPECT_EQ(content_length_of({{"content-length", "5"}, {"Content-Length", "7"}}), 5U);
    // An unreadable first field gives nullopt even when a later field holds a valid number.
    EXPECT_EQ(content_length_of({{"CONTENT-LENGTH", "x"}, {"Content-Length", "7"}}), std::nullopt);
    EXPECT_EQ(content_length_of({{"Content-Type", "application/octet-stream"}}), std::nullopt);
}

} // namespace
} // namespace zelvo::update
