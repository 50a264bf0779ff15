#pragma once

#include "platform/minisign/message_hasher.hpp"
#include "platform/minisign/minisign_error.hpp"
#include "platform/minisign/public_key.hpp"
#include "platform/minisign/signature.hpp"

#include <cstdint>
#include <expected>
#include <span>

namespace zelvo::minisign {

// Checks, in this order, that the signature names the key, that its algorithm is legacy ("Ed",
// over the message itself) or pre-hashed ("ED", over the message's BLAKE2b-512 digest), that it
// verifies over the message, and that the global signature verifies over the signature bytes
// followed by the trusted comment. Legacy signatures are accepted.
std::expected<void, MinisignError> verify_signature(const PublicKey& key,
                                                    const Signature& signature,
                                                    std::span<const std::uint8_t> message);

// The same checks in the same order for a message known only by its BLAKE2b-512 digest, as
// MessageHasher computes it while the message arrives. A legacy signature cannot be checked this
// way: it fails with legacy_streaming once the key and the algorithm have been checked.
std::expected<void, MinisignError> verify_prehashed_signature(const PublicKey& key,
                                                              const Signature& signature,
                                                              const MessageDigest& digest);

} // namespace zelvo::minisign
