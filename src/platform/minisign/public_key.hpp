#pragma once

#include "platform/minisign/minisign_error.hpp"
#include "platform/minisign/wire_format.hpp"

#include <expected>
#include <string_view>

namespace zelvo::minisign {

// The decoded key line of a minisign public-key file, byte for byte.
struct PublicKeyLine {
    AlgorithmTag sig_alg;
    KeyId keynum;
    Ed25519PublicKey public_key;
};
static_assert(sizeof(PublicKeyLine) == algorithm_tag_size + key_id_size + public_key_size);

// A minisign public-key file: an untrusted comment line, then the Base64 key line.
struct PublicKey {
    PublicKeyLine line;
};

std::expected<PublicKey, MinisignError> parse_public_key(std::string_view text);

} // namespace zelvo::minisign
