// Whole-part work as a user meets it: the rebuild after one parameter change,
// the extrude of a plate with many holes, and whole processes running a
// script (the program started as a child, as a build script starts it).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/script/ScriptRunner.h"
#include "model/sketch/Sketch.h"

using namespace morvo;

namespace {

// A pad 60 × 40 × 20 with its top edges rounded 2 and a 6 deep M4 hole near a
// corner; with `copies` above 1, a linear pattern of the hole 6 apart in x.
// Answers the pad's feature id.
int padFilletHole(Document& document, int copies) {
    auto outcome = ScriptRunner::run("part\nsketch xy\nrect 0 0 60 40\nextrude 20\nfillet 2 top\n", &document);
    if (outcome.failure) throw std::runtime_error(*outcome.failure);
    PartModel& part = document.part();
    const int padId = part.features.get()[1].id;

    auto sketch = std::make_shared<Sketch>(part.takeSketchId(), SketchPlane::datum(SketchPlane::Base::xy, 20));
    sketch->addPoint(8, 8);
    sketch->solve();
    auto sketches = part.sketches.get();
    sketches.push_back(sketch);
    part.sketches.set(std::move(sketches));

    auto features = part.features.get();
    Feature row;
    row.id = static_cast<int>(part.takeFeatureId());
    row.kind = Feature::Kind::sketch;
    row.sketchId = static_cast<int>(sketch->id);
    features.push_back(row);
    Feature hole;
    hole.id = static_cast<int>(part.takeFeatureId());
    hole.kind = Feature::Kind::hole;
    hole.sketchId = static_cast<int>(sketch->id);
    hole.value = 6;
    hole.holeSize = "M4";
    hole.holeStyle = HoleStyle::clearance;
    features.push_back(hole);
    if (copies > 1) {
        Feature pattern;
        pattern.id = static_cast<int>(part.takeFeatureId());
        pattern.kind = Feature::Kind::pattern;
        pattern.patternSource = hole.id;
        pattern.patternKind = Feature::PatternKind::linear;
        pattern.patternCount = copies;
        pattern.patternDX = 6;
        features.push_back(pattern);
    }
    part.features.set(std::move(features));
    document.rebuild(true);
    return padId;
}

// With `display` 0 the document is a script's, which makes no display mesh;
// with 1 it meshes for display after every rebuild, as a window's does.
void rebuildAfterPadChange(benchmark::State& state) {
    auto document = Document::make(nullptr);
    document->rebuildState.rebuildsSynchronously.set(true);
    document->rebuildState.displayMeshOnDemand = state.range(1) == 0;
    const int padId = padFilletHole(*document, static_cast<int>(state.range(0)));
    if (!document->shape()) {
        state.SkipWithError("the part does not build");
        return;
    }
    double length = 20;
    for (auto _ : state) {
        length = length == 20 ? 21 : 20;
        document->setFeatureValue(padId, false, length);
    }
}
BENCHMARK(rebuildAfterPadChange)
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->ArgNames({"copies", "display"})
    ->Unit(benchmark::kMillisecond);

std::string plateScript() {
    std::string text = "part\nsketch xy\nrect 0 0 200 200\n";
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            text += "circle " + std::to_string(5 + 10 * i) + " " + std::to_string(5 + 10 * j) + " 2.5\n";
    return text;
}

// The extrude line alone: the sketch is drawn before the clock runs.
void plateWith400HolesExtrude(benchmark::State& state) {
    const std::string sketch = plateScript();
    for (auto _ : state) {
        state.PauseTiming();
        auto document = Document::make(nullptr);
        document->rebuildState.rebuildsSynchronously.set(true);
        document->rebuildState.displayMeshOnDemand = true;
        auto drawn = ScriptRunner::run(sketch, document.get());
        state.ResumeTiming();
        auto outcome = ScriptRunner::run("extrude 10\n", document.get());
        if (outcome.failure) state.SkipWithError(outcome.failure->c_str());
    }
}
BENCHMARK(plateWith400HolesExtrude)->Unit(benchmark::kMillisecond)->Iterations(3);

// The display mesh of that plate at the window's fineness, made when it is
// first drawn; each round meshes a new plate, so no face is kept from before.
void plateWith400HolesDisplayMesh(benchmark::State& state) {
    const std::string sketch = plateScript() + "extrude 10\n";
    for (auto _ : state) {
        state.PauseTiming();
        auto document = Document::make(nullptr);
        document->rebuildState.rebuildsSynchronously.set(true);
        document->rebuildState.displayMeshOnDemand = true;
        auto outcome = ScriptRunner::run(sketch, document.get());
        if (outcome.failure) state.SkipWithError(outcome.failure->c_str());
        state.ResumeTiming();
        if (!document->displayMesh()) state.SkipWithError("no display mesh");
    }
}
BENCHMARK(plateWith400HolesDisplayMesh)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The program next to this benchmark binary.
std::filesystem::path program() { return std::filesystem::canonical("/proc/self/exe").parent_path() / "morvo"; }

// Runs `morvo -Script <file>` with its output discarded; false when it fails.
bool runScriptProcess(const std::filesystem::path& script) {
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string path = program().string();
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        ::execl(path.c_str(), path.c_str(), "-Script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void scriptProcess(benchmark::State& state, const std::string& name, const std::string& text) {
    const auto folder = std::filesystem::temp_directory_path() / ("morvo-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::string body = text;
    for (std::size_t at; (at = body.find("@")) != std::string::npos;) body.replace(at, 1, folder.string());
    const auto script = folder / name;
    std::ofstream(script) << body;
    for (auto _ : state)
        if (!runScriptProcess(script)) state.SkipWithError("the script failed");
    std::filesystem::remove_all(folder);
}

void emptyScriptProcess(benchmark::State& state) { scriptProcess(state, "empty.morvo-script", ""); }
BENCHMARK(emptyScriptProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void referenceBoxScriptProcess(benchmark::State& state) {
    scriptProcess(state, "box.morvo-script",
                  "part\nsketch xy\nrect 0 0 100 60\nextrude 20\nfillet 5 top\nmeasure\n"
                  "export step @/box.step\nexport stl @/box.stl\n");
}
BENCHMARK(referenceBoxScriptProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
