#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvo::url::detail {

using Ipv6Address = std::array<std::uint16_t, 8>;

// Reads the text between the brackets: eight hex pieces, "::" compression, and an IPv4 address
// in place of the last two pieces.
std::optional<Ipv6Address> parse_ipv6(std::string_view text);

// Lower-case hex pieces with the first longest run of two or more zero pieces compressed,
// without brackets.
std::string serialise_ipv6(const Ipv6Address& address);

} // namespace zelvo::url::detail
