#pragma once

#include "platform/minisign/minisign_error.hpp"
#include "platform/minisign/wire_format.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace zelvo::minisign {

// The decoded signature line of a minisign signature file, byte for byte.
struct SignatureLine {
    AlgorithmTag sig_alg;
    KeyId keynum;
    Ed25519Signature sig;
};
static_assert(sizeof(SignatureLine) == algorithm_tag_size + key_id_size + signature_size);

// A minisign signature file: an untrusted comment line, the Base64 signature line, the trusted
// comment line and the Base64 global signature over `line.sig` followed by the trusted comment.
struct Signature {
    SignatureLine line;
    std::string trusted_comment; // without its "trusted comment: " prefix
    Ed25519Signature global_sig;
};

std::expected<Signature, MinisignError> parse_signature(std::string_view text);

} // namespace zelvo::minisign
