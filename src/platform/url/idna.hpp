#pragma once

#include "platform/url/url.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace zelvo::url::detail {

// UTS #46 ToASCII of a UTF-8 domain as the URL parser runs it (non-transitional, no STD3 rules,
// no hyphen or DNS-length checks): ASCII labels are lower-cased, the others go through libidn2.
std::expected<std::string, ParseError> domain_to_ascii(std::string_view domain);

} // namespace zelvo::url::detail
