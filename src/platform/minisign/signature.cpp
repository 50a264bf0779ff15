/*
 * Parses a minisign signature file of four lines: an unchecked untrusted comment, the Base64
 * signature line, the trusted comment with its prefix, and the Base64 global signature. A missing
 * line, bad Base64 or wrong decoded size gives invalid_encoding. The algorithm tag and key id are
 * copied unchecked, and the Signature is filled only after all four lines pass.
 */
#include "platform/minisign/signature.hpp"

#include "platform/minisign/base64.hpp"
#include "platform/minisign/text_lines.hpp"

#include <cstring>

namespace zelvo::minisign {
namespace {

constexpr std::string_view trusted_comment_prefix = "trusted comment: ";

} // namespace

std::expected<Signature, MinisignError> parse_signature(std::string_view text) {
    if (!take_line(text)) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    const auto signature_line = take_line(text);
    if (!signature_line) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    const auto signature_bytes = decode_base64(*signature_line);
    if (!signature_bytes || signature_bytes->size() != sizeof(SignatureLine)) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    const auto comment_line = take_line(text);
    // The prefix must match exactly, the blank after the colon included.
    if (!comment_line || !comment_line->starts_with(trusted_comment_prefix)) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    const auto global_line = take_line(text);
    if (!global_line) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    const auto global_bytes = decode_base64(*global_line);
    Signature signature;
    // signature exists before this check only so that its global signature's size can be used.
    if (!global_bytes || global_bytes->size() != signature.global_sig.size()) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    std::memcpy(&signature.line, signature_bytes->data(), sizeof(SignatureLine));
    // Only the prefix is dropped; the rest of the comment is kept byte for byte.
    signature.trusted_comment = comment_line->substr(trusted_comment_prefix.size());
    std::memcpy(signature.global_sig.data(), global_bytes->data(), signature.global_sig.size());
    return signature;
}

} // namespace zelvo::minisign
