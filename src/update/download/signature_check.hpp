#pragma once

#include "platform/minisign/background_hasher.hpp"
#include "platform/minisign/public_key.hpp"
#include "platform/minisign/signature.hpp"
#include "update/update_error.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace zelvo::update {

// Proves that `package` was signed with the maker's key. Both texts are Base64: the signature
// text of the release and the public-key text of the updater settings, each the whole minisign
// file. Fails with base64_invalid, signature_not_text (carrying the undecoded text) or
// signature_invalid.
std::expected<void, UpdateError> verify_package_signature(std::span<const std::uint8_t> package,
                                                          std::string_view signature_text,
                                                          std::string_view public_key_text);

// The key and the signature read from their texts.
struct SigningTexts {
    minisign::PublicKey key;
    minisign::Signature signature;
};

// verify_package_signature for a package that arrives in pieces. The texts are read at once,
// but what is wrong with them is reported only by `finish`, exactly as verify_package_signature
// reports it. When the signature is pre-hashed and names the key, each piece is hashed as it
// arrives, on a thread of its own, and `finish` only checks the digest; otherwise `finish` checks
// the whole package.
class StreamingSignatureCheck {
public:
    StreamingSignatureCheck(std::string_view signature_text, std::string_view public_key_text);

    void add(std::span<const std::uint8_t> piece);

    // `package` is every piece added, in order.
    std::expected<void, UpdateError> finish(std::span<const std::uint8_t> package);

private:
    std::expected<SigningTexts, UpdateError> texts_;
    std::optional<minisign::BackgroundHasher> hasher_; // present while hashing as pieces arrive
};

} // namespace zelvo::update
