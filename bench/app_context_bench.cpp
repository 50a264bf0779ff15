#include "config/app_context.hpp"

#include <benchmark/benchmark.h>

namespace zelvo {
namespace {

// One whole context build, as the context thread does it once per start.
void BM_BuildAppContext(benchmark::State& state) {
    for (auto _ : state) {
        auto context = build_app_context(CompiledAssets{});
        benchmark::DoNotOptimize(context);
    }
}
BENCHMARK(BM_BuildAppContext);

} // namespace
} // namespace zelvo
