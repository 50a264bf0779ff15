#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::url::detail {

// Whether the last label of a domain (ignoring one trailing empty label) is a number, decimal
// digits or "0x" followed by hex digits, so that the domain has to be read as an IPv4 address.
bool ends_in_a_number(std::string_view domain);

// Reads one to four dot-separated numbers (decimal, "0x" hex or "0" octal) as an IPv4 address,
// the last number filling the remaining bytes.
std::optional<std::uint32_t> parse_ipv4(std::string_view text);

// Dotted decimal.
std::string serialise_ipv4(std::uint32_t address);

} // namespace zelvo::url::detail
