/*
 * Tests for the semantic version parser, its formatter, the error texts and the two comparison
 * functions. Valid texts must parse to the expected fields and format back to the same characters.
 * Invalid texts must fail with the expected error kind, position, offending character and
 * described message. The ordering tests parse lists written in ascending order and check every
 * pair with version_order, including build metadata. A last test pins down when compare_versions
 * reports an offered version as newer than the running one.
 */
#include "config/semantic_version.hpp"
#include "support/character_escape_cases.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zelvo {
namespace {

// One accepted input and the fields it must parse to, in the order major, minor, patch,
// pre-release, build metadata.
struct ValidCase {
    std::string text;
    SemanticVersion version;
};

// gtest uses this overload to name a parameter in failure output, so a failing case shows only its
// quoted input text.
void PrintTo(const ValidCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

// The fixture adds nothing; it exists to give TEST_P its parameter type.
class ValidVersionTest : public testing::TestWithParam<ValidCase> {};

TEST_P(ValidVersionTest, ParsesAndFormatsBack) {
    const auto& [text, expected] = GetParam();
    const auto parsed = parse_semantic_version(text);
    // The streamed message is only evaluated when the assertion fails, so error() is called only
    // on a failed parse.
    ASSERT_TRUE(parsed.has_value()) << describe_version_error(parsed.error());
    EXPECT_EQ(*parsed, expected);
    // The round trip needs the formatter to reproduce the text exactly, so "001" in build metadata
    // must stay as written and not be read as a number.
    EXPECT_EQ(format_semantic_version(*parsed), text);
}

// The two largest cases use 18446744073709551615, which is 2^64 - 1, the highest value each number
// field accepts; one more is refused as overflow in the EdgeCases suite.
INSTANTIATE_TEST_SUITE_P(
    Versions, ValidVersionTest,
    testing::Values(ValidCase{"1.2.1", {1, 2, 1, "", ""}}, ValidCase{"0.0.0", {0, 0, 0, "", ""}},
                    ValidCase{"1.2.3+001", {1, 2, 3, "", "001"}},
                    ValidCase{"1.2.2-beta.1+b7", {1, 2, 2, "beta.1", "b7"}},
                    ValidCase{"1.0.0-0.3.7", {1, 0, 0, "0.3.7", ""}},
                    ValidCase{"1.0.0-x-y-z.--", {1, 0, 0, "x-y-z.--", ""}},
                    ValidCase{"1.0.0+exp.sha.5114f85", {1, 0, 0, "", "exp.sha.5114f85"}},
                    ValidCase{"18446744073709551615.0.0", {18446744073709551615ULL, 0, 0, "", ""}},
                    ValidCase{"0.18446744073709551615.18446744073709551615",
                              {0, 18446744073709551615ULL, 18446744073709551615ULL, "", ""}}));

// Expected outcome of one refused input; character is 0 for kinds that name no offending
// character, such as unexpected_end, leading_zero, overflow and empty_segment.
struct FailureCase {
    std::string text;
    VersionErrorKind kind;
    VersionPosition position;
    char32_t character;
    std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class InvalidVersionTest : public testing::TestWithParam<FailureCase> {};

// Every field of the error is checked on its own, then the full text, so a wrong kind is reported
// apart from a wrong message.
TEST_P(InvalidVersionTest, FailsWithItsText) {
    const auto& param = GetParam();
    const auto parsed = parse_semantic_version(param.text);
    // The message only runs when the parse unexpectedly succeeded, so dereferencing the result
    // there is valid and shows what was parsed.
    ASSERT_FALSE(parsed.has_value()) << format_semantic_version(*parsed);
    EXPECT_EQ(parsed.error().kind, param.kind);
    EXPECT_EQ(parsed.error().position, param.position);
    EXPECT_EQ(parsed.error().character, param.character);
    EXPECT_EQ(describe_version_error(parsed.error()), param.message);
}

using K = VersionErrorKind;
using P = VersionPosition;

// "1.2.3-01" shows that a numeric pre-release identifier may not start with zero, while
// "1.0.0-0.3.7" in the valid list shows that a single 0 is allowed.
INSTANTIATE_TEST_SUITE_P(
    Examples, InvalidVersionTest,
    testing::Values(FailureCase{"1", K::unexpected_end, P::major, 0,
                                "unexpected end of input while parsing major version number"},
                    FailureCase{"1.2", K::unexpected_end, P::minor, 0,
                                "unexpected end of input while parsing minor version number"},
                    FailureCase{"v1.2.3", K::unexpected_character_inside, P::major, U'v',
                                "unexpected character 'v' while parsing major version number"},
                    FailureCase{"1.x.3", K::unexpected_character_inside, P::minor, U'x',
                                "unexpected character 'x' while parsing minor version number"},
                    FailureCase{"1.2.3x", K::unexpected_character_after, P::patch, U'x',
                                "unexpected character 'x' after patch version number"},
                    FailureCase{"01.2.3", K::leading_zero, P::major, 0,
                                "invalid leading zero in major version number"},
                    FailureCase{"1.2.3-", K::empty_segment, P::pre_release, 0,
                                "empty identifier segment in pre-release identifier"},
                    FailureCase{"1.2.3-a..b", K::empty_segment, P::pre_release, 0,
                                "empty identifier segment in pre-release identifier"},
                    FailureCase{"1.2.3-01", K::leading_zero, P::pre_release, 0,
                                "invalid leading zero in pre-release identifier"},
                    FailureCase{"1.2.3+", K::empty_segment, P::build_metadata, 0,
                                "empty identifier segment in build metadata"}));

// Inside versus after depends on whether the number had started: "1..3" fails inside minor because
// no digit came before the second dot, while "1-2.3" fails after major because the digit 1 was
// already read. "1.2.3-a_b" shows a pre-release ends at the first character outside its allowed
// set, which is then reported after it.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, InvalidVersionTest,
    testing::Values(FailureCase{"", K::empty_text, P::major, 0,
                                "empty string, expected a semver version"},
                    FailureCase{"00.0.0", K::leading_zero, P::major, 0,
                                "invalid leading zero in major version number"},
                    FailureCase{"18446744073709551616.0.0", K::overflow, P::major, 0,
                                "value of major version number exceeds 2^64 - 1"},
                    FailureCase{"1.99999999999999999999.0", K::overflow, P::minor, 0,
                                "value of minor version number exceeds 2^64 - 1"},
                    FailureCase{"1.2.", K::unexpected_end, P::patch, 0,
                                "unexpected end of input while parsing patch version number"},
                    FailureCase{"1.", K::unexpected_end, P::minor, 0,
                                "unexpected end of input while parsing minor version number"},
                    FailureCase{"1-2.3", K::unexpected_character_after, P::major, U'-',
                                "unexpected character '-' after major version number"},
                    FailureCase{"1.2-3", K::unexpected_character_after, P::minor, U'-',
                                "unexpected character '-' after minor version number"},
                    FailureCase{"1..3", K::unexpected_character_inside, P::minor, U'.',
                                "unexpected character '.' while parsing minor version number"},
                    FailureCase{"1.2.03", K::leading_zero, P::patch, 0,
                                "invalid leading zero in patch version number"},
                    FailureCase{"1.2.3.4", K::unexpected_character_after, P::patch, U'.',
                                "unexpected character '.' after patch version number"},
                    FailureCase{" 1.2.3", K::unexpected_character_inside, P::major, U' ',
                                "unexpected character ' ' while parsing major version number"},
                    FailureCase{"1.2.3-a.", K::empty_segment, P::pre_release, 0,
                                "empty identifier segment in pre-release identifier"},
                    FailureCase{"1.2.3-.a", K::empty_segment, P::pre_release, 0,
                                "empty identifier segment in pre-release identifier"},
                    FailureCase{"1.2.3-+b", K::empty_segment, P::pre_release, 0,
                                "empty identifier segment in pre-release identifier"},
                    FailureCase{"1.2.3-a_b", K::unexpected_character_after, P::pre_release, U'_',
                                "unexpected character '_' after pre-release identifier"},
                    FailureCase{"1.2.3+a..b", K::empty_segment, P::build_metadata, 0,
                                "empty identifier segment in build metadata"},
                    FailureCase{"1.2.3+a+b", K::unexpected_character_after, P::build_metadata, U'+',
                                "unexpected character '+' after build metadata"},
                    FailureCase{"1.2.3-a+b ", K::unexpected_character_after, P::build_metadata,
                                U' ', "unexpected character ' ' after build metadata"}));

// The offending character after the patch number, and how the text quotes it.
INSTANTIATE_TEST_SUITE_P(
    Quoting, InvalidVersionTest,
    testing::Values(FailureCase{"1.2.3'", K::unexpected_character_after, P::patch, U'\'',
                                "unexpected character '\\'' after patch version number"},
                    FailureCase{"1.2.3\\", K::unexpected_character_after, P::patch, U'\\',
                                "unexpected character '\\\\' after patch version number"},
                    FailureCase{"1.2.3\t", K::unexpected_character_after, P::patch, U'\t',
                                "unexpected character '\\t' after patch version number"},
                    FailureCase{"1.2.3\r", K::unexpected_character_after, P::patch, U'\r',
                                "unexpected character '\\r' after patch version number"},
                    FailureCase{"1.2.3\n", K::unexpected_character_after, P::patch, U'\n',
                                "unexpected character '\\n' after patch version number"},
                    FailureCase{std::string("1.2.3\0", 6), K::unexpected_character_after, P::patch,
                                U'\0', "unexpected character '\\0' after patch version number"},
                    FailureCase{"1.2.3\x1b", K::unexpected_character_after, P::patch, 0x1B,
                                "unexpected character '\\u{1b}' after patch version number"},
                    FailureCase{"1.2.3\x7f", K::unexpected_character_after, P::patch, 0x7F,
                                "unexpected character '\\u{7f}' after patch version number"},
                    FailureCase{"1.2.3\xc2\x85", K::unexpected_character_after, P::patch, 0x85,
                                "unexpected character '\\u{85}' after patch version number"},
                    FailureCase{"1.2.3\"", K::unexpected_character_after, P::patch, U'"',
                                "unexpected character '\"' after patch version number"},
                    FailureCase{"1.2.3\xc3\xa9", K::unexpected_character_after, P::patch, 0xE9,
                                "unexpected character '\xc3\xa9' after patch version number"},
                    FailureCase{"\xe2\x82\xac", K::unexpected_character_inside, P::major, 0x20AC,
                                "unexpected character '\xe2\x82\xac' while parsing major "
                                "version number"},
                    FailureCase{"1.2.3\xff", K::unexpected_character_after, P::patch, 0xFFFD,
                                "unexpected character '\xef\xbf\xbd' after patch version "
                                "number"}));

// A character that is not printable (control, format, surrogate, private-use, unassigned, line
// or paragraph separator, a space other than U+0020) is written as its code point.
TEST(VersionErrorTextTest, WritesNonPrintableCharactersAsCodePoints) {
    // Each case pairs the text of one character with how the message must write it; the character
    // is appended after a valid version so the failure is always unexpected_character_after at
    // patch.
    for (const auto& [character, written] : test::character_escape_cases()) {
        const auto failure = parse_semantic_version("1.2.3" + character);
        ASSERT_FALSE(failure.has_value()) << written;
        EXPECT_EQ(describe_version_error(failure.error()),
                  "unexpected character '" + written + "' after patch version number");
    }
    // The error is built directly instead of parsed, so the text for a surrogate code point is
    // checked without depending on how the parser decodes its input.
    const VersionError surrogate{VersionErrorKind::unexpected_character_after,
                                 VersionPosition::patch, 0xD800};
    EXPECT_EQ(describe_version_error(surrogate),
              "unexpected character '\\u{d800}' after patch version number");
}

// A text that fails to parse is recorded as a test failure, and the default version is returned so
// the comparison loops can keep running.
SemanticVersion parsed(const std::string& text) {
    const auto version = parse_semantic_version(text);
    EXPECT_TRUE(version.has_value()) << text;
    return version.value_or(SemanticVersion{});
}

// Every pair of an ascending list compares in list order, and each version equals itself.
void expect_ascending(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const auto order = version_order(parsed(texts[i]), parsed(texts[j]));
            // i <=> j yields a std::strong_ordering, so version_order must return a value that
            // compares equal to the matching ordering.
            EXPECT_EQ(order, i <=> j) << texts[i] << " vs " << texts[j];
        }
    }
}

// A pre-release sorts below its release, and numeric identifiers compare by value, so beta.2 comes
// before beta.11 even though "11" is lower as text.
TEST(VersionOrderTest, PreReleasesAscend) {
    expect_ascending({"1.2.3-alpha", "1.2.3-alpha.1", "1.2.3-alpha.beta", "1.2.3-beta",
                      "1.2.3-beta.2", "1.2.3-beta.11", "1.2.3-rc.1", "1.2.3"});
}

// version_order also orders build metadata: a version without it comes first, and +0 sorts below
// +00 even though the two have the same numeric value.
TEST(VersionOrderTest, BuildMetadataAscends) {
    expect_ascending({"1.2.3", "1.2.3+0", "1.2.3+00", "1.2.3+1", "1.2.3+a"});
}

// The three numbers are compared before any label, so 1.0.0-rc.1+zzz comes before 1.0.0, and minor
// 10 is above minor 2 by value.
TEST(VersionOrderTest, NumbersDecideFirst) {
    expect_ascending({"0.0.0", "0.0.1", "0.1.0", "1.0.0-rc.1+zzz", "1.0.0", "1.0.1-alpha", "1.0.1",
                      "1.2.0", "1.10.0", "2.0.0", "18446744073709551615.0.0"});
}

// A numeric identifier longer than 64 bits still compares as a number, above 10 and below the
// alphanumeric 1a. Uppercase A is below lowercase a, and a label with more identifiers is greater
// when its shared prefix is equal.
TEST(VersionOrderTest, IdentifierRulesInsideLabels) {
    expect_ascending({"1.0.0-2", "1.0.0-10", "1.0.0-99999999999999999999999", "1.0.0-1a", "1.0.0-A",
                      "1.0.0-a", "1.0.0-a.1", "1.0.0-a.a"});
    // In build metadata, 02 sorts between 2 and 10, so equal numeric values are not treated as
    // ties.
    expect_ascending({"1.0.0+2", "1.0.0+02", "1.0.0+10", "1.0.0+99999999999999999999999",
                      "1.0.0+1a", "1.0.0+a", "1.0.0+a.0", "1.0.0+a.00.b"});
}

// compare_versions(offered, running) is true only for a strictly greater offered version. Build
// metadata counts, so 1.2.1+5 is newer than 1.2.1, while a pre-release of the running release
// (1.2.1-rc.1) is not.
TEST(CompareVersionsTest, OfferedIsNewerOnlyWhenGreater) {
    const SemanticVersion running = parsed("1.2.1");
    EXPECT_TRUE(compare_versions(parsed("1.2.2"), running));
    EXPECT_TRUE(compare_versions(parsed("1.3.0"), running));
    EXPECT_TRUE(compare_versions(parsed("1.2.2-beta.1"), running));
    EXPECT_TRUE(compare_versions(parsed("1.2.1+5"), running));
    EXPECT_FALSE(compare_versions(parsed("1.2.1"), running));
    EXPECT_FALSE(compare_versions(parsed("1.2.1-rc.1"), running));
    EXPECT_FALSE(compare_versions(parsed("1.2.0"), running));
    EXPECT_FALSE(compare_versions(parsed("1.2.2-beta.1"), parsed("1.2.2")));
}

} // namespace
} // namespace zelvo
