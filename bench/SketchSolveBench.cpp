// The sketch solver on a chain of K rectangles: each rectangle is four separate
// segments held together by four coincidences, two horizontal and two vertical
// rules, a width of 10 and a height of 5 + (k mod 3) for the k-th rectangle. Its
// lower left corner sits on the previous rectangle's lower right corner, the
// first on a point fixed at the origin, so the last corner lands at (10K, 0).
// The start positions are jittered by up to 2 mm with a fixed seed.
#include "kernel/solver/SolveSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace {

using morvo::MKConstraintKind;

struct ChainSketch {
    std::vector<morvo::MKSolvePoint> points;
    std::vector<morvo::MKSolveLine> lines;
    std::vector<morvo::MKSolveConstraint> constraints;
    std::int32_t lastCorner = 0;
};

ChainSketch rectangleChain(int count) {
    ChainSketch sketch;
    std::mt19937 random(20261217);
    // A jitter in [-2, 2] from the generator's raw output, the same on every library.
    auto jitter = [&] { return 4.0 * static_cast<double>(random()) / static_cast<double>(std::mt19937::max()) - 2.0; };
    std::int32_t nextId = 1;
    auto addConstraint = [&](MKConstraintKind kind, double value, std::int32_t pointA, std::int32_t pointB,
                             std::int32_t entityA) {
        sketch.constraints.push_back(
            {nextId++, static_cast<std::int32_t>(kind), value, pointA, pointB, entityA, 0, 0, 0});
    };

    const std::int32_t origin = nextId++;
    sketch.points.push_back({origin, 0, 0});
    addConstraint(MKConstraintKind::fixed, 0, origin, 0, 0);

    std::int32_t previousCorner = origin;
    for (int k = 0; k < count; ++k) {
        const double left = 10.0 * k, width = 10, height = 5 + k % 3;
        const double cornerU[4] = {left, left + width, left + width, left};
        const double cornerV[4] = {0, 0, height, height};
        // Segment i runs from corner i to corner i + 1: bottom, right, top, left.
        std::int32_t start[4], end[4], line[4];
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            start[i] = nextId++;
            sketch.points.push_back({start[i], cornerU[i] + jitter(), cornerV[i] + jitter()});
            end[i] = nextId++;
            sketch.points.push_back({end[i], cornerU[j] + jitter(), cornerV[j] + jitter()});
            line[i] = nextId++;
            sketch.lines.push_back({line[i], start[i], end[i]});
        }
        for (int i = 0; i < 4; ++i) addConstraint(MKConstraintKind::coincident, 0, end[i], start[(i + 1) % 4], 0);
        addConstraint(MKConstraintKind::horizontal, 0, 0, 0, line[0]);
        addConstraint(MKConstraintKind::horizontal, 0, 0, 0, line[2]);
        addConstraint(MKConstraintKind::vertical, 0, 0, 0, line[1]);
        addConstraint(MKConstraintKind::vertical, 0, 0, 0, line[3]);
        addConstraint(MKConstraintKind::distance, width, start[0], end[0], 0);
        addConstraint(MKConstraintKind::distance, height, start[1], end[1], 0);
        addConstraint(MKConstraintKind::coincident, 0, start[0], previousCorner, 0);
        previousCorner = end[0];
    }
    sketch.lastCorner = previousCorner;
    return sketch;
}

void sketchChainSolve(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const ChainSketch sketch = rectangleChain(count);
    morvo::SolveResult result;
    for (auto _ : state) {
        result = morvo::solveSystem(sketch.points, sketch.lines, {}, {}, {}, sketch.constraints, 0);
        benchmark::DoNotOptimize(result);
    }
    for (const auto& p : result.points) {
        if (p.pointId != sketch.lastCorner) continue;
        if (!result.converged || std::fabs(p.u - 10.0 * count) > 1e-6 || std::fabs(p.v) > 1e-6)
            state.SkipWithError(
                ("the last corner landed at " + std::to_string(p.u) + ", " + std::to_string(p.v)).c_str());
    }
    state.counters["constraints"] = static_cast<double>(sketch.constraints.size());
    state.counters["dof"] = static_cast<double>(result.degreesOfFreedom);
}

BENCHMARK(sketchChainSolve)->Arg(10)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
