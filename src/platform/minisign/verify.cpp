/*
 * Verifies minisign signatures with libsodium's Ed25519. Both entry points run check_signer first
 * and check_global_signature last. Between them, the message signature is checked over the raw
 * message ("Ed"), over a digest computed here ("ED"), or over a digest the caller computed. Any
 * failing step returns at once, so later checks never run.
 */
#include "platform/minisign/verify.hpp"

#include <sodium.h>
#include <vector>

namespace zelvo::minisign {
namespace {

// These asserts tie the wire-format sizes to libsodium's, so the fixed arrays can be handed to it
// as raw pointers.
static_assert(signature_size == crypto_sign_BYTES);
static_assert(public_key_size == crypto_sign_PUBLICKEYBYTES);

bool verifies(const Ed25519Signature& sig, std::span<const std::uint8_t> message,
              const PublicKey& key) {
    // libsodium returns 0 only for a matching signature; any other result counts as a failed
    // check.
    return crypto_sign_verify_detached(sig.data(), message.data(), message.size(),
                                       key.line.public_key.data()) == 0;
}

MessageDigest digest_of(std::span<const std::uint8_t> message) {
    // Feeds the whole message to MessageHasher in one update, so this gives the same digest a
    // caller gets by feeding it piece by piece.
    MessageHasher hasher;
    hasher.update(message);
    return hasher.digest();
}

// The checks before the message: libsodium usable, the key named, the algorithm known.
std::expected<void, MinisignError> check_signer(const PublicKey& key, const Signature& signature) {
    // sodium_init is idempotent and thread-safe; it fails only when libsodium cannot work at all.
    if (sodium_init() < 0) {
        // A libsodium that cannot start reports verification_failed rather than a kind of its own.
        return minisign_failure(MinisignError::Kind::verification_failed);
    }
    // Comparing key ids first means a signature made by another key reports key_id_mismatch
    // instead of a failed verification.
    if (signature.line.keynum != key.line.keynum) {
        return minisign_failure(MinisignError::Kind::key_id_mismatch);
    }
    const auto& alg = signature.line.sig_alg;
    if (alg != legacy_sig_alg && alg != prehashed_sig_alg) {
        return minisign_failure(MinisignError::Kind::unsupported_algorithm);
    }
    return {};
}

// The check after the message: the global signature over the signature and the trusted comment.
std::expected<void, MinisignError> check_global_signature(const PublicKey& key,
                                                          const Signature& signature) {
    // The global message is the 64 signature bytes followed by the trusted comment, for example 64
    // + 20 = 84 bytes for a 20-byte comment.
    std::vector<std::uint8_t> global_message(signature.line.sig.begin(), signature.line.sig.end());
    global_message.insert(global_message.end(), signature.trusted_comment.begin(),
                          signature.trusted_comment.end());
    if (!verifies(signature.global_sig, global_message, key)) {
        return minisign_failure(MinisignError::Kind::verification_failed);
    }
    return {};
}

} // namespace

std::expected<void, MinisignError> verify_signature(const PublicKey& key,
                                                    const Signature& signature,
                                                    std::span<const std::uint8_t> message) {
    if (const auto signer = check_signer(key, signature); !signer) {
        return signer;
    }
    // The tag decides what was signed: "ED" signed the digest, so the message is hashed here,
    // while "Ed" signed the raw bytes; check_signer has already turned away any other tag.
    const bool message_verified = signature.line.sig_alg == prehashed_sig_alg
                                      ? verifies(signature.line.sig, digest_of(message), key)
                                      : verifies(signature.line.sig, message, key);
    if (!message_verified) {
        return minisign_failure(MinisignError::Kind::verification_failed);
    }
    // The global signature is checked only once the message signature has passed.
    return check_global_signature(key, signature);
}

std::expected<void, MinisignError> verify_prehashed_signature(const PublicKey& key,
                                                              const Signature& signature,
                                                              const MessageDigest& digest) {
    if (const auto signer = check_signer(key, signature); !signer) {
        return signer;
    }
    // A legacy tag passes check_signer, but it needs the whole message, which this path never has.
    if (signature.line.sig_alg != prehashed_sig_alg) {
        return minisign_failure(MinisignError::Kind::legacy_streaming);
    }
    if (!verifies(signature.line.sig, digest, key)) {
        return minisign_failure(MinisignError::Kind::verification_failed);
    }
    return check_global_signature(key, signature);
}

} // namespace zelvo::minisign
