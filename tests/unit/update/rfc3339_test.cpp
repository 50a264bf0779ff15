/*
 * Tests the RFC 3339 date-time parser: one well-formed text with every part read into DateTime,
 * and a table of refused texts, each with the exact description of the first problem found.
 */
#include "update/check/rfc3339.hpp"

#include <gtest/gtest.h>

namespace zelvo::update {
namespace {

TEST(Rfc3339Test, ReadsEveryPart) {
    const auto parsed = parse_rfc3339("2024-02-29t23:59:60.123456789987-05:30");
    ASSERT_TRUE(parsed) << parsed.error().description;
    EXPECT_EQ(*parsed, (DateTime{2024, 2, 29, 23, 59, 60, 123456789, -330}));
    EXPECT_EQ(parse_rfc3339("1999-12-31T00:00:00z")->offset_minutes, 0);
    EXPECT_EQ(parse_rfc3339("2020-06-22T19:25:57.5Z")->nanosecond, 500000000u);
}

struct RefusedCase {
    std::string_view text;
    std::string_view description;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.text; }
};

class Rfc3339RefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(Rfc3339RefusedTest, Description) {
    const auto parsed = parse_rfc3339(GetParam().text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error().description, GetParam().description);
}

// Descriptions follow reading order, so the empty text fails on the year. The day range depends on
// month and year: 2023-02-29 and 2024-04-31 are refused while 2024-02-29 passes, and second 60 is
// refused at 00:58.
INSTANTIATE_TEST_SUITE_P(
    Refused, Rfc3339RefusedTest,
    testing::Values(
        RefusedCase{"", "expected 4 digits for the year"},
        RefusedCase{"2024/05/01T00:00:00Z", "expected '-' after the year"},
        RefusedCase{"2024-5-01T00:00:00Z", "expected 2 digits for the month"},
        RefusedCase{"2024-00-01T00:00:00Z", "the month is out of range"},
        RefusedCase{"2023-02-29T00:00:00Z", "the day is out of range"},
        RefusedCase{"2024-04-31T00:00:00Z", "the day is out of range"},
        RefusedCase{"2024-05-01 00:00:00Z", "expected 'T' between the date and the time"},
        RefusedCase{"2024-05-01T24:00:00Z", "the hour is out of range"},
        RefusedCase{"2024-05-01T00:60:00Z", "the minute is out of range"},
        RefusedCase{"2024-05-01T00:58:60Z", "the second is out of range"},
        RefusedCase{"2024-05-01T00:00Z", "expected ':' after the minute"},
        RefusedCase{"2024-05-01T00:00:00.Z", "expected at least one digit after the decimal point"},
        RefusedCase{"2024-05-01T00:00:00", "expected 'Z' or a numeric offset after the time"},
        RefusedCase{"2024-05-01T00:00:00+0200", "expected ':' after the offset hour"},
        RefusedCase{"2024-05-01T00:00:00+24:00", "the offset hour is out of range"},
        RefusedCase{"2024-05-01T00:00:00+02:60", "the offset minute is out of range"},
        RefusedCase{"2024-05-01T00:00:00Z ", "unexpected characters after the date-time"}));

} // namespace
} // namespace zelvo::update
