#include "platform/http/proxy_environment.hpp"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zelvo::http {
namespace {

constexpr const char* proxy_variables[] = {"all_proxy",   "ALL_PROXY",   "http_proxy", "HTTP_PROXY",
                                           "https_proxy", "HTTPS_PROXY", "no_proxy",   "NO_PROXY"};

class ProxyEnvironmentTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : proxy_variables) {
            unsetenv(name);
        }
    }
    void TearDown() override { SetUp(); }
};

TEST_F(ProxyEnvironmentTest, UpperAndLowerCaseNamesAreRead) {
    setenv("HTTPS_PROXY", "http://127.0.0.1:3128", 1);
    setenv("http_proxy", "http://127.0.0.1:3129", 1);
    setenv("ALL_PROXY", "socks5://127.0.0.1:1080", 1);
    setenv("NO_PROXY", "localhost,127.0.0.1", 1);
    const auto environment = read_proxy_environment();
    EXPECT_EQ(environment.https_proxy, "http://127.0.0.1:3128");
    EXPECT_EQ(environment.http_proxy, "http://127.0.0.1:3129");
    EXPECT_EQ(environment.all_proxy, "socks5://127.0.0.1:1080");
    EXPECT_EQ(environment.no_proxy, "localhost,127.0.0.1");
}

TEST_F(ProxyEnvironmentTest, LowerCaseWinsAndEmptyCountsAsUnset) {
    setenv("https_proxy", "http://lower:1", 1);
    setenv("HTTPS_PROXY", "http://upper:1", 1);
    setenv("http_proxy", "", 1);
    setenv("HTTP_PROXY", "http://upper:2", 1);
    const auto environment = read_proxy_environment();
    EXPECT_EQ(environment.https_proxy, "http://lower:1");
    EXPECT_EQ(environment.http_proxy, "http://upper:2");
    EXPECT_FALSE(environment.all_proxy);
}

TEST(EnvironmentProxyForTest, SchemeVariableThenAllProxy) {
    const ProxyEnvironment both{.all_proxy = "http://all:1",
                                .http_proxy = "http://plain:2",
                                .https_proxy = "http://secure:3",
                                .no_proxy = {}};
    EXPECT_EQ(environment_proxy_for(both, "https"), "http://secure:3/");
    EXPECT_EQ(environment_proxy_for(both, "http"), "http://plain:2/");
    const ProxyEnvironment only_all{
        .all_proxy = "all:1", .http_proxy = {}, .https_proxy = {}, .no_proxy = {}};
    EXPECT_EQ(environment_proxy_for(only_all, "https"), "http://all:1/");
    const ProxyEnvironment invalid{.all_proxy = "http://all:1",
                                   .http_proxy = {},
                                   .https_proxy = "ftp://nope:21",
                                   .no_proxy = {}};
    EXPECT_EQ(environment_proxy_for(invalid, "https"), "http://all:1/");
    EXPECT_FALSE(environment_proxy_for(ProxyEnvironment{}, "https"));
}

struct AddressCase {
    std::string_view text;
    std::optional<std::string> address;
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.text; }
};

class ProxyAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ProxyAddressTest, Normalised) {
    EXPECT_EQ(normalise_proxy_address(GetParam().text), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ProxyAddressTest,
    testing::Values(AddressCase{"http://127.0.0.1:3128", "http://127.0.0.1:3128/"},
                    AddressCase{"127.0.0.1:3128", "http://127.0.0.1:3128/"},
                    AddressCase{"https://proxy.example", "https://proxy.example/"},
                    AddressCase{"socks5h://127.0.0.1:1080", "socks5h://127.0.0.1:1080"},
                    AddressCase{"http://user:secret@proxy:8080", "http://user:secret@proxy:8080/"},
                    AddressCase{"ftp://proxy:21", std::nullopt},
                    AddressCase{"file:///tmp/proxy", std::nullopt},
                    AddressCase{"http://[::1", std::nullopt}, AddressCase{"", std::nullopt}));

} // namespace
} // namespace zelvo::http
