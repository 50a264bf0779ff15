#pragma once

#include "platform/url/url.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace zelvo::url::detail {

// UTS #46 ToASCII of a UTF-8 domain as the URL parser runs it (nontransitional, CheckBidi and
// CheckJoiners, no STD3 rules, no hyphen or DNS length checks), through ICU. An ASCII domain
// without a Punycode label is only lower-cased.
std::expected<std::string, ParseError> domain_to_ascii(std::string_view domain);

} // namespace zelvo::url::detail
