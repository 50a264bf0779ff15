#pragma once

#include "platform/minisign/minisign_error.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <string_view>

namespace zelvo::minisign {

// The decoded key line of a minisign public-key file, byte for byte.
struct PublicKeyLine {
    std::array<std::uint8_t, 2> sig_alg;
    std::array<std::uint8_t, 8> keynum;
    std::array<std::uint8_t, 32> public_key;
};
static_assert(sizeof(PublicKeyLine) == 42);

// A minisign public-key file: an untrusted comment line, then the Base64 key line.
struct PublicKey {
    PublicKeyLine line;
};

std::expected<PublicKey, MinisignError> parse_public_key(std::string_view text);

} // namespace zelvo::minisign
