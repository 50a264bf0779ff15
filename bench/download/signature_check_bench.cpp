// verify_package_signature over a 256 MiB package, and the same check fed in 16 KiB pieces as the
// download feeds it, beside the floor neither can beat: libsodium's BLAKE2b-512 of the same buffer.

#include "update/download/signature_check.hpp"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sodium.h>
#include <span>
#include <string>
#include <vector>

namespace {

// 256 shifted left by 20 bits is 268,435,456 bytes. Each benchmark stops with an error unless
// package.bin has exactly this size.
constexpr std::size_t package_size = 256U << 20;

// The package and its signature, made by run_download_bench.py (ZELVO_BENCH_DIR).
struct SignedPackage {
    std::vector<std::uint8_t> bytes;
    std::string signature;
    std::string public_key;
};

// Strips only trailing line feeds, which drops the newline that ends the Base64 signature and key
// files.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// A function-local static loads the files once, on first use. All three benchmarks then share the
// same 256 MiB read, and the read stays out of their timed loops. ZELVO_BENCH_DIR names the
// folder; without it, the working directory is used.
const SignedPackage& signed_package() {
    static const SignedPackage package = [] {
        const char* dir = std::getenv("ZELVO_BENCH_DIR");
        const std::string folder = dir != nullptr ? dir : ".";
        SignedPackage made;
        const std::string bytes = read_text(folder + "/package.bin");
        // The package is copied from the string into a byte vector so it can be passed as a span
        // of uint8_t.
        made.bytes.assign(bytes.begin(), bytes.end());
        made.signature = read_text(folder + "/package.bin.minisig.b64");
        made.public_key = read_text(folder + "/signing.pub.b64");
        return made;
    }();
    return package;
}

void verify_package_signature_256mib(benchmark::State& state) {
    const auto& package = signed_package();
    if (package.bytes.size() != package_size) {
        state.SkipWithError("package.bin is not 256 MiB; run run_download_bench.py first");
        return;
    }
    for (auto _ : state) {
        const auto verified = zelvo::update::verify_package_signature(
            package.bytes, package.signature, package.public_key);
        // A failed check stops the benchmark with an error instead of timing a rejected package.
        if (!verified) {
            state.SkipWithError("the signature does not verify");
            return;
        }
    }
    // Reporting bytes lets the framework show throughput: iterations times 256 MiB.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * package_size));
}

// The pieces the HTTP client hands over: libcurl's default write size.
constexpr std::size_t piece_size = 16U << 10;

void streaming_signature_check_256mib(benchmark::State& state) {
    const auto& package = signed_package();
    if (package.bytes.size() != package_size) {
        state.SkipWithError("package.bin is not 256 MiB; run run_download_bench.py first");
        return;
    }
    // The subspan length min(piece_size, remaining) keeps the last piece in bounds. Since 256 MiB
    // is a multiple of 16 KiB, every piece here is full: 16,384 pieces per round.
    const std::span<const std::uint8_t> bytes = package.bytes;
    for (auto _ : state) {
        // A fresh check is made each iteration, so every round feeds all pieces and then calls
        // finish with the whole buffer.
        zelvo::update::StreamingSignatureCheck check(package.signature, package.public_key);
        for (std::size_t start = 0; start < bytes.size(); start += piece_size) {
            check.add(bytes.subspan(start, std::min(piece_size, bytes.size() - start)));
        }
        if (!check.finish(bytes)) {
            state.SkipWithError("the signature does not verify");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * package_size));
}

void blake2b_512_256mib(benchmark::State& state) {
    const auto& package = signed_package();
    // sodium_init returns a negative value only when libsodium cannot be initialised; calling it
    // again after success is allowed.
    if (sodium_init() < 0 || package.bytes.size() != package_size) {
        state.SkipWithError("no package or no libsodium");
        return;
    }
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest;
    for (auto _ : state) {
        // With no key and the maximum output length of 64 bytes, crypto_generichash is plain
        // BLAKE2b-512. This is the hashing floor the two signature checks are compared against.
        crypto_generichash(digest.data(), digest.size(), package.bytes.data(), package.bytes.size(),
                           nullptr, 0);
        // DoNotOptimize keeps the digest live, so the hash call cannot be removed as unused.
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * package_size));
}

// MinTime(3) runs each benchmark for at least three seconds, and results are shown in
// milliseconds.
BENCHMARK(verify_package_signature_256mib)->Unit(benchmark::kMillisecond)->MinTime(3);
// Wall time: the hashing runs on a thread of its own.
BENCHMARK(streaming_signature_check_256mib)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime();
BENCHMARK(blake2b_512_256mib)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
