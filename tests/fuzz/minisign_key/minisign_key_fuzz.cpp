// The minisign public-key reader on any text. Properties: an accepted key names an Ed25519
// algorithm; a failure has its text.

#include "harness_support.hpp"
#include "platform/minisign/public_key.hpp"

using zelvo::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto key = zelvo::minisign::parse_public_key(zelvo::fuzz::as_text(data, size));
    if (!key) {
        require(!zelvo::describe_minisign_error(key.error()).empty(), "a failure has its text");
        return 0;
    }
    const auto& alg = key->line.sig_alg;
    require(alg[0] == 'E' && (alg[1] == 'd' || alg[1] == 'D'), "the key is an Ed25519 key");
    return 0;
}
