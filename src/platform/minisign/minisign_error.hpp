#pragma once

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

} // namespace zelvo
