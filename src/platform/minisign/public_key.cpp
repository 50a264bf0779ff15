#include "platform/minisign/public_key.hpp"

#include "platform/minisign/base64.hpp"
#include "platform/minisign/text_lines.hpp"

#include <cstring>

namespace zelvo::minisign {
namespace {

constexpr std::uint8_t key_alg_first = 'E';
constexpr std::uint8_t key_alg_second_lower = 'd';
constexpr std::uint8_t key_alg_second_upper = 'D';

std::unexpected<MinisignError> fail(MinisignError::Kind kind) {
    return std::unexpected(MinisignError{kind, {}});
}

} // namespace

std::expected<PublicKey, MinisignError> parse_public_key(std::string_view text) {
    if (!take_line(text)) {
        return fail(MinisignError::Kind::invalid_encoding);
    }
    const auto key_line = take_line(text);
    if (!key_line) {
        return fail(MinisignError::Kind::invalid_encoding);
    }
    const auto bytes = decode_base64(*key_line);
    if (!bytes || bytes->size() != sizeof(PublicKeyLine)) {
        return fail(MinisignError::Kind::invalid_encoding);
    }
    PublicKey key;
    std::memcpy(&key.line, bytes->data(), sizeof(PublicKeyLine));
    const bool known_alg =
        key.line.sig_alg[0] == key_alg_first && (key.line.sig_alg[1] == key_alg_second_lower ||
                                                 key.line.sig_alg[1] == key_alg_second_upper);
    if (!known_alg) {
        return fail(MinisignError::Kind::unsupported_algorithm);
    }
    return key;
}

} // namespace zelvo::minisign
