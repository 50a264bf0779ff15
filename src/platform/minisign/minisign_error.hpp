#pragma once

#include <expected>
#include <string>

namespace zelvo {

// Why a minisign public key or signature was refused.
struct MinisignError {
    enum class Kind {
        invalid_encoding,
        verification_failed,
        io,
        legacy_refused,
        key_id_mismatch,
        unsupported_algorithm,
        legacy_streaming
    } kind;
    std::string io_text;
};

std::string describe_minisign_error(const MinisignError& error);

// The failure of a parse or check step, as the step returns it.
inline std::unexpected<MinisignError> minisign_failure(MinisignError::Kind kind) {
    return std::unexpected(MinisignError{kind, {}});
}

} // namespace zelvo
