// A long lazy list in a scroll view: one wheel step, then layout and drawing,
// should cost the same for ten thousand rows as for a hundred.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/Scroll.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

static void lazyListScrollAndDraw(benchmark::State& state) {
    size_t rows = size_t(state.range(0));
    UiDriver d(
        [rows] {
            LazyRows list{rows, [](size_t i) { return std::to_string(i); },
                          [](size_t i) { return Text("Row " + std::to_string(i)).frame(std::nullopt, 28); }};
            return ScrollView(LazyVStack(list, 0));
        },
        {320, 600});
    double direction = -1;
    int steps = 0;
    for (auto _ : state) {
        // Back and forth, so the list never reaches its end.
        if (++steps % 50 == 0) direction = -direction;
        d.window().scroll({160, 300}, {0, direction}, false);
        auto image = d.render(1);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(lazyListScrollAndDraw)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
