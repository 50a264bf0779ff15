/*
 * Verifies a package against a minisign signature, either over the whole buffer at once or while
 * the package streams in. Both the signature and the key arrive as Base64 text that is decoded,
 * checked as UTF-8 and parsed by the helpers here. The streaming check does this in its
 * constructor and keeps the outcome, so a bad text is reported only from finish. When the
 * signature uses the pre-hashed algorithm and names the key, a background hasher digests each
 * added piece and finish verifies that digest. Otherwise finish verifies the full package it is
 * given.
 */
#include "update/download/signature_check.hpp"

#include "platform/minisign/base64.hpp"
#include "platform/minisign/public_key.hpp"
#include "platform/minisign/signature.hpp"
#include "platform/minisign/verify.hpp"
#include "platform/text/utf8.hpp"

#include <string>

namespace zelvo::update {
namespace {

// Decodes one Base64 text to the minisign file it carries.
std::expected<std::string, UpdateError> decode_minisign_text(std::string_view base64_text) {
    auto bytes = decode_base64(base64_text);
    if (!bytes) {
        return std::unexpected(UpdateError::base64_invalid(bytes.error()));
    }
    // The decoded bytes are copied into a string so the UTF-8 check and the minisign parsers work
    // on text. Invalid UTF-8 reports the original Base64 text, not the decoded bytes.
    std::string text(bytes->begin(), bytes->end());
    if (!is_valid_utf8(text)) {
        return std::unexpected(UpdateError::signature_not_text(std::string(base64_text)));
    }
    return text;
}

// Reads the key first, then the signature, each decoded and then parsed.
std::expected<SigningTexts, UpdateError> read_signing_texts(std::string_view signature_text,
                                                            std::string_view public_key_text) {
    // The key is read before the signature, so when both texts are bad the key's error is the one
    // reported.
    const auto key_text = decode_minisign_text(public_key_text);
    if (!key_text) {
        return std::unexpected(key_text.error());
    }
    const auto key = minisign::parse_public_key(*key_text);
    if (!key) {
        return std::unexpected(UpdateError::signature_invalid(key.error()));
    }
    const auto sig_text = decode_minisign_text(signature_text);
    if (!sig_text) {
        return std::unexpected(sig_text.error());
    }
    const auto signature = minisign::parse_signature(*sig_text);
    if (!signature) {
        return std::unexpected(UpdateError::signature_invalid(signature.error()));
    }
    return SigningTexts{*key, *signature};
}

std::expected<void, UpdateError> as_update_result(std::expected<void, MinisignError> verified) {
    if (!verified) {
        return std::unexpected(UpdateError::signature_invalid(verified.error()));
    }
    return {};
}

} // namespace

std::expected<void, UpdateError> verify_package_signature(std::span<const std::uint8_t> package,
                                                          std::string_view signature_text,
                                                          std::string_view public_key_text) {
    const auto texts = read_signing_texts(signature_text, public_key_text);
    if (!texts) {
        return std::unexpected(texts.error());
    }
    return as_update_result(minisign::verify_signature(texts->key, texts->signature, package));
}

StreamingSignatureCheck::StreamingSignatureCheck(std::string_view signature_text,
                                                 std::string_view public_key_text)
    : texts_(read_signing_texts(signature_text, public_key_text)) {
    // A signature that names another key fails before anything is hashed.
    if (texts_ && texts_->signature.line.sig_alg == minisign::prehashed_sig_alg &&
        texts_->signature.line.keynum == texts_->key.line.keynum) {
        // Without a hasher, add does nothing and finish hands the whole package to
        // verify_signature, which then decides the cases of another key or another algorithm.
        hasher_.emplace();
    }
}

void StreamingSignatureCheck::add(std::span<const std::uint8_t> piece) {
    if (hasher_) {
        hasher_->update(piece);
    }
}

std::expected<void, UpdateError>
StreamingSignatureCheck::finish(std::span<const std::uint8_t> package) {
    // An error from reading the texts takes precedence over everything else, whether or not pieces
    // were added. This reports it exactly as verify_package_signature would.
    if (!texts_) {
        return std::unexpected(texts_.error());
    }
    if (hasher_) {
        // hasher_->finish() yields the digest of the pieces in the order add received them. The
        // package argument is not read on this path.
        return as_update_result(minisign::verify_prehashed_signature(texts_->key, texts_->signature,
                                                                     hasher_->finish()));
    }
    return as_update_result(minisign::verify_signature(texts_->key, texts_->signature, package));
}

} // namespace zelvo::update
