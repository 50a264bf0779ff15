/*
 * Maps each ParseError value to a fixed English message for display. The texts are constants with
 * static storage, so the returned views stay valid for the whole program and callers may keep them
 * without copying. A new enumerator needs its own case here, since the switch has no default.
 */
#include "platform/url/url.hpp"

#include <utility>

namespace zelvo::url {
namespace {

constexpr std::string_view empty_host_text = "empty host";
constexpr std::string_view invalid_idn_text = "invalid international domain name";
constexpr std::string_view invalid_port_text = "invalid port number";
constexpr std::string_view invalid_ipv4_text = "invalid IPv4 address";
constexpr std::string_view invalid_ipv6_text = "invalid IPv6 address";
constexpr std::string_view invalid_domain_character_text = "invalid domain character";
constexpr std::string_view relative_without_base_text = "relative URL without a base";
constexpr std::string_view relative_with_opaque_base_text =
    "relative URL with a cannot-be-a-base base";
constexpr std::string_view set_host_on_opaque_text =
    "a cannot-be-a-base URL doesn\u2019t have a host to set";
// Matches the size check that parse_url makes before it parses anything.
constexpr std::string_view overflow_text = "URLs more than 4 GB are not supported";

} // namespace

std::string_view describe_parse_error(ParseError error) {
    switch (error) {
    case ParseError::empty_host:
        return empty_host_text;
    case ParseError::invalid_international_domain_name:
        return invalid_idn_text;
    case ParseError::invalid_port:
        return invalid_port_text;
    case ParseError::invalid_ipv4_address:
        return invalid_ipv4_text;
    case ParseError::invalid_ipv6_address:
        return invalid_ipv6_text;
    case ParseError::invalid_domain_character:
        return invalid_domain_character_text;
    case ParseError::relative_url_without_base:
        return relative_without_base_text;
    case ParseError::relative_url_with_cannot_be_a_base_base:
        return relative_with_opaque_base_text;
    case ParseError::set_host_on_cannot_be_a_base_url:
        return set_host_on_opaque_text;
    case ParseError::overflow:
        return overflow_text;
    }
    // Only a value outside the listed enumerators gets here, which is undefined behaviour, so
    // callers must pass a named ParseError.
    std::unreachable();
}

} // namespace zelvo::url
