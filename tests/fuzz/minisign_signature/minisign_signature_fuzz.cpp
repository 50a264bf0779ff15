// The minisign signature reader on any text. Properties: the trusted comment of an accepted
// signature is one line; a failure has its text.

#include "harness_support.hpp"
#include "platform/minisign/signature.hpp"

using zelvo::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto signature = zelvo::minisign::parse_signature(zelvo::fuzz::as_text(data, size));
    if (!signature) {
        require(!zelvo::describe_minisign_error(signature.error()).empty(),
                "a failure has its text");
        return 0;
    }
    require(signature->trusted_comment.find('\n') == std::string::npos,
            "the trusted comment is one line");
    return 0;
}
