#pragma once

#include "platform/minisign/minisign_error.hpp"

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace zelvo::minisign {

// The decoded signature line of a minisign signature file, byte for byte.
struct SignatureLine {
    std::array<std::uint8_t, 2> sig_alg;
    std::array<std::uint8_t, 8> keynum;
    std::array<std::uint8_t, 64> sig;
};
static_assert(sizeof(SignatureLine) == 74);

// The algorithm tags of a signature line: a legacy signature over the message itself, and a
// pre-hashed one over the message's BLAKE2b-512 digest.
inline constexpr std::array<std::uint8_t, 2> legacy_sig_alg = {'E', 'd'};
inline constexpr std::array<std::uint8_t, 2> prehashed_sig_alg = {'E', 'D'};

// A minisign signature file: an untrusted comment line, the Base64 signature line, the trusted
// comment line and the Base64 global signature over `line.sig` followed by the trusted comment.
struct Signature {
    SignatureLine line;
    std::string trusted_comment; // without its "trusted comment: " prefix
    std::array<std::uint8_t, 64> global_sig;
};

std::expected<Signature, MinisignError> parse_signature(std::string_view text);

} // namespace zelvo::minisign
