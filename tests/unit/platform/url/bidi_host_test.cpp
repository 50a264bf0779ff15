#include "platform/url/url.hpp"

#include <gtest/gtest.h>
#include <string_view>
#include <utility>

namespace zelvo::url {
namespace {

constexpr std::string_view alef = "\xD7\x90";   // U+05D0, right-to-left
constexpr std::string_view arabic = "\xD9\x8A"; // U+064A, right-to-left

std::string host(std::string_view first, std::string_view second, std::string_view third = {}) {
    std::string out(first);
    out.append(".").append(second);
    if (!third.empty()) {
        out.append(".").append(third);
    }
    return out;
}

// Labels of letters, digits and hyphens may start with a digit before the first right-to-left
// label of a domain.
TEST(BidiHost, LetsLdhLabelsThatStartWithADigitStandBeforeRightToLeftLabels) {
    const std::pair<std::string, std::string_view> cases[] = {
        {host("1", arabic), "1.xn--mhb"},      {host("163", "Mail", alef), "163.mail.xn--4db"},
        {host("x", "1", alef), "x.1.xn--4db"}, {host("1", "\xC3\xA9", alef), "1.xn--9ca.xn--4db"},
        {host("1a-b", alef), "1a-b.xn--4db"},  {host("1", "xn--4db"), "1.xn--4db"},
    };
    for (const auto& [input, hostname] : cases) {
        const auto url = parse_url("https://" + input + "/x");
        ASSERT_TRUE(url.has_value()) << input;
        EXPECT_EQ(url->hostname(), hostname) << input;
    }
}

// After a right-to-left label, and for labels that are not LDH labels, the Bidi rule holds.
TEST(BidiHost, HoldsOtherLabelsOfABidiDomainToTheBidiRule) {
    const std::string cases[] = {
        host(arabic, "1a"), host("1", alef, "2a"), host("1-", alef),
        host("-1", alef),   host("1_a", alef),     host("1", std::string(alef) + "a"),
    };
    for (const std::string& input : cases) {
        const auto url = parse_url("https://" + input + "/x");
        ASSERT_FALSE(url.has_value()) << input << " parsed as " << url->href();
        EXPECT_EQ(url.error(), ParseError::invalid_international_domain_name) << input;
    }
}

} // namespace
} // namespace zelvo::url
