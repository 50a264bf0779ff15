/*
 * Tests judge_call_origin, which classes a document address as local or remote from the configured
 * content addresses and keeps the address on remote results.
 */
#include "platform/window_shell/call_origin.hpp"

#include <gtest/gtest.h>

namespace zelvo::window_shell {
namespace {

url::Url address(std::string_view text) {
    return std::move(url::parse_url(text).value());
}

TEST(CallOrigin, JudgesTheDocumentAddress) {
    ContentAddresses content;
    content.protocols = {"asset"};
    // Only http or https on zelvo.localhost, at any port, or on "<protocol>.localhost" for a
    // configured protocol count as local; other schemes, other subdomains, look-alike suffixes,
    // loopback hosts and about:blank are remote.
    const std::vector<std::pair<std::string_view, CallOrigin::Kind>> cases{
        {"http://zelvo.localhost/", CallOrigin::Kind::local},
        {"https://zelvo.localhost/page", CallOrigin::Kind::local},
        {"http://zelvo.localhost:8080/", CallOrigin::Kind::local},
        {"http://asset.localhost/file", CallOrigin::Kind::local},
        {"https://asset.localhost/file", CallOrigin::Kind::local},
        {"ftp://zelvo.localhost/", CallOrigin::Kind::remote},
        {"http://other.localhost/", CallOrigin::Kind::remote},
        {"http://zelvo.localhost.example/", CallOrigin::Kind::remote},
        {"http://127.0.0.1:27810/listings", CallOrigin::Kind::remote},
        {"http://localhost:27810/listings", CallOrigin::Kind::remote},
        {"about:blank", CallOrigin::Kind::remote},
    };
    for (const auto& [text, kind] : cases) {
        const CallOrigin origin = judge_call_origin(address(text), content);
        EXPECT_EQ(origin.kind, kind) << text;
        if (kind == CallOrigin::Kind::remote) {
            ASSERT_TRUE(origin.address) << text;
            EXPECT_EQ(origin.address->href(), address(text).href());
        }
    }
}

TEST(CallOrigin, TheFrontendAddressNeedsSchemeHostAndPort) {
    ContentAddresses content;
    // A frontend address matches only with the same scheme, host and port; the path may differ.
    content.frontend = address("http://127.0.0.1:1420/");
    EXPECT_EQ(judge_call_origin(address("http://127.0.0.1:1420/app"), content).kind,
              CallOrigin::Kind::local);
    EXPECT_EQ(judge_call_origin(address("http://127.0.0.1:1421/app"), content).kind,
              CallOrigin::Kind::remote);
    EXPECT_EQ(judge_call_origin(address("https://127.0.0.1:1420/app"), content).kind,
              CallOrigin::Kind::remote);
}

TEST(CallOrigin, ADocumentWithoutAddressIsRemote) {
    // No address at all is remote and carries no address.
    const CallOrigin origin = judge_call_origin(std::nullopt, ContentAddresses{});
    EXPECT_EQ(origin.kind, CallOrigin::Kind::remote);
    EXPECT_FALSE(origin.address);
}

} // namespace
} // namespace zelvo::window_shell
