/*
 * Maps each MinisignError kind to a fixed message. Only the io kind carries detail, which it takes
 * from io_text; the other kinds ignore io_text, so it may stay empty, as minisign_failure leaves
 * it.
 */
#include "platform/minisign/minisign_error.hpp"

#include <fmt/format.h>
#include <string_view>
#include <utility>

namespace zelvo {
namespace {

constexpr std::string_view invalid_encoding_text = "Invalid encoding in minisign data";
constexpr std::string_view verification_failed_text = "The signature verification failed";
constexpr std::string_view io_failure_text = "I/O error: {}";
constexpr std::string_view legacy_refused_text = "Unexpected signature algorithm";
constexpr std::string_view key_id_mismatch_text =
    "The signature was created with a different key than the one provided";
constexpr std::string_view unsupported_algorithm_text =
    "This signature algorithm is not supported by this implementation";
constexpr std::string_view legacy_streaming_text =
    "Streaming interface supports only non-legacy signatures";

} // namespace

std::string describe_minisign_error(const MinisignError& error) {
    switch (error.kind) {
    case MinisignError::Kind::invalid_encoding:
        return std::string(invalid_encoding_text);
    case MinisignError::Kind::verification_failed:
        return std::string(verification_failed_text);
    case MinisignError::Kind::io:
        // io_text goes in as is after the "I/O error: " prefix; an empty text leaves only the
        // prefix.
        return fmt::format(io_failure_text, error.io_text);
    case MinisignError::Kind::legacy_refused:
        return std::string(legacy_refused_text);
    case MinisignError::Kind::key_id_mismatch:
        return std::string(key_id_mismatch_text);
    case MinisignError::Kind::unsupported_algorithm:
        return std::string(unsupported_algorithm_text);
    case MinisignError::Kind::legacy_streaming:
        return std::string(legacy_streaming_text);
    }
    // Every kind returns inside the switch, so this marks the end as not reached.
    std::unreachable();
}

} // namespace zelvo
