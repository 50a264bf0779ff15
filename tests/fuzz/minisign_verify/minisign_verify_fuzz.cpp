// The minisign verifier on any signature text, against a fixed key and package that the real
// minisign tool signed (key.pub, package.bin; its two signatures, pre-hashed and legacy, open
// the corpus). Property: a signature that verifies carries exactly the content of one of those
// two: no changed signature, trusted comment or global signature verifies.

#include "harness_support.hpp"
#include "platform/minisign/public_key.hpp"
#include "platform/minisign/signature.hpp"
#include "platform/minisign/verify.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using zelvo::fuzz::require;
using zelvo::minisign::PublicKey;
using zelvo::minisign::Signature;

// Paths relative to ZELVO_FUZZ_DATA_DIR, read once by LLVMFuzzerInitialize.
constexpr std::string_view key_file = "key.pub";
constexpr std::string_view package_file = "package.bin";
constexpr std::array<std::string_view, 2> genuine_signature_files = {"corpus/prehashed.minisig",
                                                                     "corpus/legacy.minisig"};

// The fixture every input is checked against: the key, the package's bytes and the parsed genuine
// signatures.
struct SignedPackage {
    PublicKey key;
    std::vector<std::uint8_t> package;
    std::vector<Signature> genuine;
};

// Empty until LLVMFuzzerInitialize has run. The input function dereferences it, so the initializer
// must run first; both the fuzzer and the replay driver call it before any input.
std::optional<SignedPackage> signed_package;

// A missing fixture file aborts, so the whole run fails instead of checking inputs against
// nothing.
std::string read_data_file(std::string_view name) {
    const std::filesystem::path path = std::filesystem::path(ZELVO_FUZZ_DATA_DIR) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::abort();
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Equal algorithm, key number, signature, trusted comment and global signature count as the same
// content; any other field of the two may differ.
bool same_content(const Signature& a, const Signature& b) {
    return a.line.sig_alg == b.line.sig_alg && a.line.keynum == b.line.keynum &&
           a.line.sig == b.line.sig && a.trusted_comment == b.trusted_comment &&
           a.global_sig == b.global_sig;
}

} // namespace

// Each fixture signature must parse and verify here, so the property below is tested against a key
// and package that do accept signatures.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto key = zelvo::minisign::parse_public_key(read_data_file(key_file));
    require(key.has_value(), "the fixture key reads");
    const std::string package = read_data_file(package_file);
    SignedPackage fixture{*key, {package.begin(), package.end()}, {}};
    for (const std::string_view name : genuine_signature_files) {
        const auto signature = zelvo::minisign::parse_signature(read_data_file(name));
        require(signature.has_value(), "a fixture signature reads");
        require(
            zelvo::minisign::verify_signature(fixture.key, *signature, fixture.package).has_value(),
            "a fixture signature verifies");
        fixture.genuine.push_back(*signature);
    }
    signed_package = std::move(fixture);
    return 0;
}

// Text that does not parse as a signature is dropped without checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto signature = zelvo::minisign::parse_signature(zelvo::fuzz::as_text(data, size));
    if (!signature) {
        return 0;
    }
    const auto verified =
        zelvo::minisign::verify_signature(signed_package->key, *signature, signed_package->package);
    if (!verified) {
        require(!zelvo::describe_minisign_error(verified.error()).empty(),
                "a failure has its text");
        return 0;
    }
    bool genuine = false;
    for (const Signature& known : signed_package->genuine) {
        // A match with any one of the genuine signatures is enough.
        genuine = genuine || same_content(*signature, known);
    }
    // A signature that verifies but matches neither fixture breaks the property and aborts.
    require(genuine, "only the genuine signatures verify");
    return 0;
}
