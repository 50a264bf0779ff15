#include "platform/url/url.hpp"

#include <gtest/gtest.h>
#include <string>

namespace zelvo::url {
namespace {

TEST(DescribeParseError, GivesTheTextOfEachKind) {
    const std::pair<ParseError, std::string_view> cases[] = {
        {ParseError::empty_host, "empty host"},
        {ParseError::invalid_international_domain_name, "invalid international domain name"},
        {ParseError::invalid_port, "invalid port number"},
        {ParseError::invalid_ipv4_address, "invalid IPv4 address"},
        {ParseError::invalid_ipv6_address, "invalid IPv6 address"},
        {ParseError::invalid_domain_character, "invalid domain character"},
        {ParseError::relative_url_without_base, "relative URL without a base"},
        {ParseError::relative_url_with_cannot_be_a_base_base,
         "relative URL with a cannot-be-a-base base"},
        {ParseError::set_host_on_cannot_be_a_base_url,
         "a cannot-be-a-base URL doesn\xE2\x80\x99t have a host to set"},
        {ParseError::overflow, "URLs more than 4 GB are not supported"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_EQ(describe_parse_error(error), text);
    }
}

struct FailureCase {
    std::string input;
    std::string base; // "" for none
    ParseError error;
};

TEST(ParseUrl, ReportsTheFittingFailureKind) {
    const FailureCase cases[] = {
        {"https://", "", ParseError::empty_host},
        {"https://user:pass@/x", "", ParseError::empty_host},
        {"http://:80/", "", ParseError::empty_host},
        {"https://xn--a/", "", ParseError::invalid_international_domain_name},
        {"https://%C3%28/", "", ParseError::invalid_international_domain_name},
        {"https://\xE2\x80\x8D.example/", "", ParseError::invalid_international_domain_name},
        {"https://example.com:65536/", "", ParseError::invalid_port},
        {"https://example.com:8a/", "", ParseError::invalid_port},
        {"http://1.2.3.256/", "", ParseError::invalid_ipv4_address},
        {"http://example.0x/", "", ParseError::invalid_ipv4_address},
        {"http://1.2.3.4.5/", "", ParseError::invalid_ipv4_address},
        {"http://[::1/", "", ParseError::invalid_ipv6_address},
        {"http://[1::2::3]/", "", ParseError::invalid_ipv6_address},
        {"http://[::127.0.0.256]/", "", ParseError::invalid_ipv6_address},
        {"https://exa%23mple.org/", "", ParseError::invalid_domain_character},
        {"https://a<b/", "", ParseError::invalid_domain_character},
        {"sc://a^b/", "", ParseError::invalid_domain_character},
        {"https://a%00b/", "", ParseError::invalid_domain_character},
        {"https://\xC3\xA9%00/", "", ParseError::invalid_domain_character},
        {"/listings", "", ParseError::relative_url_without_base},
        {"", "", ParseError::relative_url_without_base},
        {"listings", "mailto:someone@example.org",
         ParseError::relative_url_with_cannot_be_a_base_base},
    };
    for (const FailureCase& test : cases) {
        SCOPED_TRACE(test.input);
        std::expected<Url, ParseError> result = std::unexpected(ParseError::overflow);
        if (test.base.empty()) {
            result = parse_url(test.input);
        } else {
            const auto base = parse_url(test.base);
            ASSERT_TRUE(base.has_value());
            result = parse_url(test.input, &*base);
        }
        ASSERT_FALSE(result.has_value()) << result->href();
        EXPECT_EQ(result.error(), test.error);
    }
}

} // namespace
} // namespace zelvo::url
