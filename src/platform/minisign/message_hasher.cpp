#include "platform/minisign/message_hasher.hpp"

#include <sodium.h>

namespace zelvo::minisign {

static_assert(std::tuple_size_v<MessageDigest> == crypto_generichash_BYTES_MAX);

struct MessageHasher::State {
    crypto_generichash_state blake2b;
};

MessageHasher::MessageHasher() : state_(std::make_unique<State>()) {
    // sodium_init selects the fastest BLAKE2b code for this processor; BLAKE2b works without it.
    // It fails only when libsodium cannot work at all, and then so does the signature check that
    // follows the hashing.
    [[maybe_unused]] const int initialised = sodium_init();
    crypto_generichash_init(&state_->blake2b, nullptr, 0, crypto_generichash_BYTES_MAX);
}

MessageHasher::~MessageHasher() = default;
MessageHasher::MessageHasher(MessageHasher&& other) noexcept = default;
MessageHasher& MessageHasher::operator=(MessageHasher&& other) noexcept = default;

void MessageHasher::update(std::span<const std::uint8_t> piece) {
    crypto_generichash_update(&state_->blake2b, piece.data(), piece.size());
}

MessageDigest MessageHasher::digest() const {
    State finished = *state_;
    MessageDigest digest;
    crypto_generichash_final(&finished.blake2b, digest.data(), digest.size());
    return digest;
}

} // namespace zelvo::minisign
