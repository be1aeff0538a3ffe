// The benchmark binary's own baseline: the cost of a benchmark that does nothing.
#include <benchmark/benchmark.h>

static void baseline(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(baseline);
