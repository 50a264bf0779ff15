#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelvo::http {

// The proxy variables of the process environment; the lower-case name wins over the upper-case
// one, an empty value counts as unset.
struct ProxyEnvironment {
    std::optional<std::string> all_proxy;
    std::optional<std::string> http_proxy;
    std::optional<std::string> https_proxy;
    std::optional<std::string> no_proxy; // comma-separated host names, domains and addresses
};

ProxyEnvironment read_proxy_environment();

// The proxy URL for requests of this scheme: the scheme's own variable, else ALL_PROXY. A value
// that is not a valid proxy address is passed over.
std::optional<std::string> environment_proxy_for(const ProxyEnvironment& environment,
                                                 std::string_view scheme);

// The serialised proxy URL: http, https, socks4, socks4a, socks5 or socks5h with a host. A text
// without "://" is read as an http proxy.
std::optional<std::string> normalise_proxy_address(std::string_view text);

} // namespace zelvo::http
