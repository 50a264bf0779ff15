#include "platform/minisign/verify.hpp"

#include <array>
#include <sodium.h>
#include <vector>

namespace zelvo::minisign {
namespace {

constexpr std::array<std::uint8_t, 2> legacy_alg = {'E', 'd'};
constexpr std::array<std::uint8_t, 2> prehashed_alg = {'E', 'D'};

static_assert(sizeof(SignatureLine::sig) == crypto_sign_BYTES);
static_assert(sizeof(PublicKeyLine::public_key) == crypto_sign_PUBLICKEYBYTES);

std::unexpected<MinisignError> fail(MinisignError::Kind kind) {
    return std::unexpected(MinisignError{kind, {}});
}

bool verifies(const std::array<std::uint8_t, 64>& sig, std::span<const std::uint8_t> message,
              const PublicKey& key) {
    return crypto_sign_verify_detached(sig.data(), message.data(), message.size(),
                                       key.line.public_key.data()) == 0;
}

bool verifies_prehashed(const std::array<std::uint8_t, 64>& sig,
                        std::span<const std::uint8_t> message, const PublicKey& key) {
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest;
    crypto_generichash(digest.data(), digest.size(), message.data(), message.size(), nullptr, 0);
    return verifies(sig, digest, key);
}

} // namespace

std::expected<void, MinisignError> verify_signature(const PublicKey& key,
                                                    const Signature& signature,
                                                    std::span<const std::uint8_t> message) {
    // sodium_init is idempotent and thread-safe; it fails only when libsodium cannot work at all.
    if (sodium_init() < 0) {
        return fail(MinisignError::Kind::verification_failed);
    }
    if (signature.line.keynum != key.line.keynum) {
        return fail(MinisignError::Kind::key_id_mismatch);
    }
    const auto& alg = signature.line.sig_alg;
    if (alg != legacy_alg && alg != prehashed_alg) {
        return fail(MinisignError::Kind::unsupported_algorithm);
    }
    const bool message_verified = alg == prehashed_alg
                                      ? verifies_prehashed(signature.line.sig, message, key)
                                      : verifies(signature.line.sig, message, key);
    if (!message_verified) {
        return fail(MinisignError::Kind::verification_failed);
    }

    std::vector<std::uint8_t> global_message(signature.line.sig.begin(), signature.line.sig.end());
    global_message.insert(global_message.end(), signature.trusted_comment.begin(),
                          signature.trusted_comment.end());
    if (!verifies(signature.global_sig, global_message, key)) {
        return fail(MinisignError::Kind::verification_failed);
    }
    return {};
}

} // namespace zelvo::minisign
