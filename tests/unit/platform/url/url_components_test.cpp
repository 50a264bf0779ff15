#include "platform/url/url.hpp"

#include <gtest/gtest.h>

namespace zelvo::url {
namespace {

Url parsed(std::string_view text, const Url* base = nullptr) {
    auto url = parse_url(text, base);
    EXPECT_TRUE(url.has_value()) << text;
    return url.value();
}

TEST(UrlComponents, SplitsAFullUrl) {
    const Url url = parsed("HTTPS://user:pa%20ss@Example.COM:8443/a/./b/../c?q=1#frag");
    EXPECT_EQ(url.href(), "https://user:pa%20ss@example.com:8443/a/c?q=1#frag");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.protocol(), "https:");
    EXPECT_EQ(url.username(), "user");
    EXPECT_EQ(url.password(), "pa%20ss");
    EXPECT_EQ(url.host(), "example.com");
    EXPECT_EQ(url.host_and_port(), "example.com:8443");
    EXPECT_TRUE(url.has_host());
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.port_text(), "8443");
    EXPECT_EQ(url.pathname(), "/a/c");
    EXPECT_EQ(url.query(), "q=1");
    EXPECT_EQ(url.search(), "?q=1");
    EXPECT_EQ(url.fragment(), "frag");
    EXPECT_EQ(url.hash(), "#frag");
    EXPECT_EQ(url.origin(), "https://example.com:8443");
    EXPECT_TRUE(url.is_special());
    EXPECT_FALSE(url.has_opaque_path());
}

TEST(UrlComponents, ElidesTheDefaultPort) {
    const Url url = parsed("https://example.com:443/listings");
    EXPECT_EQ(url.port(), std::nullopt);
    EXPECT_EQ(url.port_text(), "");
    EXPECT_EQ(url.href(), "https://example.com/listings");
    EXPECT_EQ(url.origin(), "https://example.com");
}

TEST(UrlComponents, TellsAnEmptyQueryAndFragmentFromAbsentOnes) {
    const Url empty = parsed("https://example.com/?#");
    EXPECT_EQ(empty.query(), "");
    EXPECT_EQ(empty.fragment(), "");
    EXPECT_EQ(empty.search(), "");
    EXPECT_EQ(empty.hash(), "");
    EXPECT_EQ(empty.href(), "https://example.com/?#");

    const Url absent = parsed("https://example.com/");
    EXPECT_EQ(absent.query(), std::nullopt);
    EXPECT_EQ(absent.fragment(), std::nullopt);
}

TEST(UrlComponents, EncodesBracesInThePathButNotInTheQuery) {
    const Url url = parsed("https://releases.example/latest-{{target}}.json?t={{arch}}");
    EXPECT_EQ(url.pathname(), "/latest-%7B%7Btarget%7D%7D.json");
    EXPECT_EQ(url.search(), "?t={{arch}}");
}

TEST(UrlComponents, KeepsHostlessAndOpaqueUrlsApart) {
    const Url opaque = parsed("mailto:someone@example.org");
    EXPECT_TRUE(opaque.has_opaque_path());
    EXPECT_FALSE(opaque.has_host());
    EXPECT_EQ(opaque.pathname(), "someone@example.org");
    EXPECT_EQ(opaque.origin(), "null");
    EXPECT_FALSE(opaque.is_special());

    const Url empty_host = parsed("file:///C|/x");
    EXPECT_TRUE(empty_host.has_host());
    EXPECT_EQ(empty_host.host(), "");
    EXPECT_EQ(empty_host.pathname(), "/C:/x");

    const Url guarded = parsed("web+demo:/.//not-a-host/");
    EXPECT_FALSE(guarded.has_host());
    EXPECT_EQ(guarded.pathname(), "//not-a-host/");
    EXPECT_EQ(guarded.href(), "web+demo:/.//not-a-host/");
}

TEST(UrlComponents, ResolvesAgainstABase) {
    const Url base = parsed("https://user@example.com:8443/dir/page?x#y");
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"other", "https://user@example.com:8443/dir/other"},
        {"../up", "https://user@example.com:8443/up"},
        {"?q", "https://user@example.com:8443/dir/page?q"},
        {"#f", "https://user@example.com:8443/dir/page?x#f"},
        {"//other.example/p", "https://other.example/p"},
        {"/abs", "https://user@example.com:8443/abs"},
        {"", "https://user@example.com:8443/dir/page?x"},
        {"wss://socket.example", "wss://socket.example/"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(parsed(input, &base).href(), expected) << input;
    }
}

TEST(UrlComponents, ComparesByHref) {
    EXPECT_EQ(parsed("HTTP://EXAMPLE.com:80/%7e"), parsed("http://example.com/%7e"));
    EXPECT_NE(parsed("http://example.com/%7e"), parsed("http://example.com/~"));
}

} // namespace
} // namespace zelvo::url
