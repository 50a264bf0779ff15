/*
 * Parses a minisign public-key file. The first line is skipped unread, and the second is
 * Base64-decoded; it must decode to exactly the size of PublicKeyLine, whose bytes are copied in
 * as they stand.
 */
#include "platform/minisign/public_key.hpp"

#include "platform/minisign/base64.hpp"
#include "platform/minisign/text_lines.hpp"

#include <cstring>

namespace zelvo::minisign {

std::expected<PublicKey, MinisignError> parse_public_key(std::string_view text) {
    // The comment is not checked, but it must be present for the next line to be taken as the key.
    if (!take_line(text)) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    const auto key_line = take_line(text);
    if (!key_line) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    const auto bytes = decode_base64(*key_line);
    if (!bytes || bytes->size() != sizeof(PublicKeyLine)) {
        return minisign_failure(MinisignError::Kind::invalid_encoding);
    }
    PublicKey key;
    std::memcpy(&key.line, bytes->data(), sizeof(PublicKeyLine));
    // A correctly sized line with any other tag is still refused.
    if (key.line.sig_alg != legacy_sig_alg && key.line.sig_alg != prehashed_sig_alg) {
        return minisign_failure(MinisignError::Kind::unsupported_algorithm);
    }
    return key;
}

} // namespace zelvo::minisign
