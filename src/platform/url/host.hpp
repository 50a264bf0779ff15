#pragma once

#include "platform/url/url.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace zelvo::url::detail {

// Parses the host text of a URL and returns it serialised: "[...]" for IPv6, dotted decimal for
// IPv4, the ASCII domain, or for a URL that is not special (`opaque`) the percent-encoded text.
std::expected<std::string, ParseError> parse_host(std::string_view input, bool opaque);

} // namespace zelvo::url::detail
