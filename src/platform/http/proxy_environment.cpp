/*
 * Reads the proxy variables of the process environment once and picks the proxy URL for a request
 * scheme. environment_proxy_for tries the scheme's own variable, then all_proxy. It passes each
 * candidate through normalise_proxy_address, which adds an http scheme when none is given and
 * parses the text. A candidate is kept only with a non-empty host and one of the six proxy
 * schemes. no_proxy is read here but used by none of these functions.
 */
#include "platform/http/proxy_environment.hpp"

#include "platform/url/url.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace zelvo::http {
namespace {

constexpr std::string_view scheme_separator = "://";
constexpr std::string_view default_proxy_scheme = "http://";
constexpr std::string_view https_scheme = "https";
constexpr std::array<std::string_view, 6> proxy_schemes = {"http",    "https",  "socks4",
                                                           "socks4a", "socks5", "socks5h"};

std::optional<std::string> read_variable(const char* lower_name, const char* upper_name) {
    // The lower-case name is tried first; an empty value is passed over, so the upper-case name
    // can still supply one.
    for (const char* name : {lower_name, upper_name}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::string(value);
        }
    }
    return std::nullopt;
}

} // namespace

ProxyEnvironment read_proxy_environment() {
    return ProxyEnvironment{
        .all_proxy = read_variable("all_proxy", "ALL_PROXY"),
        .http_proxy = read_variable("http_proxy", "HTTP_PROXY"),
        .https_proxy = read_variable("https_proxy", "HTTPS_PROXY"),
        .no_proxy = read_variable("no_proxy", "NO_PROXY"),
    };
}

std::optional<std::string> environment_proxy_for(const ProxyEnvironment& environment,
                                                 std::string_view scheme) {
    // Only the exact scheme "https" selects https_proxy; any other text, "HTTPS" included, uses
    // http_proxy.
    const auto& own = scheme == https_scheme ? environment.https_proxy : environment.http_proxy;
    for (const auto* candidate : {&own, &environment.all_proxy}) {
        // An unset or invalid own variable falls through to all_proxy rather than failing.
        if (!*candidate) {
            continue;
        }
        if (auto address = normalise_proxy_address(**candidate)) {
            return address;
        }
    }
    return std::nullopt;
}

std::optional<std::string> normalise_proxy_address(std::string_view text) {
    std::string full(text);
    if (text.find(scheme_separator) == std::string_view::npos) {
        full.insert(0, default_proxy_scheme);
    }
    const auto parsed = url::parse_url(full);
    if (!parsed || !parsed->has_host() || parsed->host().empty() ||
        std::ranges::find(proxy_schemes, parsed->scheme()) == proxy_schemes.end()) {
        return std::nullopt;
    }
    // The parser's serialised form is returned, not the input text.
    return parsed->href();
}

} // namespace zelvo::http
