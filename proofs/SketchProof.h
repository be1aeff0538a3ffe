#pragma once
// "-SketchProof": the whole self-proof of the application in one process —
// the sample plate and a constrained rectangle, then every suite in order.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace morvo {

class Document;

inline constexpr std::int64_t kSketchProofMinimumChecks = 6600;

// The document verbs the first checks use, replaceable so the checks
// themselves can be tried on stand-ins.
struct SketchProofVerbs {
    // Replaces the part with the sample plate, whose sketch the controller
    // then edits, and rebuilds; a refusal sentence, or none.
    std::function<std::optional<std::string>(Document&)> loadSamplePlate;
    // Writes the shape as STEP; the status text ("Exported …" on success).
    std::function<std::string(Document&, const std::filesystem::path&)> exportSTEP;
};
SketchProofVerbs sketchProofVerbs();

// The sample-plate and constrained-rectangle checks on `document`; they leave
// "sketch.step" in `folder` when the export works.
void runSketchProofSteps(Document& document, const SketchProofVerbs& verbs, const std::filesystem::path& folder);

// Every slot in order: suites that run with the sketch document's services
// run, the others are skipped, the fixed facts are recorded in their places.
// `sketchDocument` goes to the bracket suite; without it no service is filled.
void runSuiteSlots(Document* sketchDocument);

[[noreturn]] void runSketchProof();

}  // namespace morvo
