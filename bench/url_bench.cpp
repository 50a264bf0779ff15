/*
 * Times URL parsing with Google Benchmark in three cases: an absolute HTTPS URL with query and
 * fragment, a host written with non-ASCII bytes, and a relative reference resolved against a
 * parsed base.
 */
#include "platform/url/url.hpp"

#include <benchmark/benchmark.h>

namespace {

// Every iteration parses again. A parse failure stops the benchmark with an error instead of
// timing the failure path. A null base means the input is parsed as an absolute URL.
void parse_or_fail(benchmark::State& state, std::string_view input,
                   const zelvo::url::Url* base = nullptr) {
    for (auto _ : state) {
        auto url = zelvo::url::parse_url(input, base);
        if (!url) {
            state.SkipWithError("the input did not parse");
            return;
        }
        benchmark::DoNotOptimize(url);
    }
}

void BM_ParseHttpsUrl(benchmark::State& state) {
    parse_or_fail(state, "https://releases.zelvo.example/storage/v1/object/public/"
                         "desktop-releases/latest-{{target}}.json?arch=x86_64#notes");
}
BENCHMARK(BM_ParseHttpsUrl);

void BM_ParseIdnHost(benchmark::State& state) {
    parse_or_fail(state, "https://b\xC3\xBC\x63her.b\xC3\xA4\x63ker.example/listings");
}
BENCHMARK(BM_ParseIdnHost);

// The base is parsed once, outside the timed loop, so only resolving the relative reference
// against it is measured.
void BM_ResolveRelative(benchmark::State& state) {
    const auto base = zelvo::url::parse_url("https://zelvo.example/listings/category/page?id=7");
    if (!base) {
        state.SkipWithError("the base did not parse");
        return;
    }
    parse_or_fail(state, "../search/./results?q=chairs&sort=price#top", &*base);
}
BENCHMARK(BM_ResolveRelative);

} // namespace
