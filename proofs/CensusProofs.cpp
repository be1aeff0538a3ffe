// Name censuses of a filleted plate, and rebuild timings printed for reading
// (no bound is set on them: a loaded machine must not fail a run).
#include "proofs/NamingProofs.h"

#include "platform/text/NumberText.h"
#include "proofs/NamingSteps.h"
#include "proofs/ProofSteps.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace morvo {

using namespace proofsteps;
using namespace namingsteps;

namespace {

struct Census {
    std::map<std::string, int> counts;
    std::int64_t distinct() const { return static_cast<std::int64_t>(counts.size()); }
    std::int64_t duplicated() const {
        return std::count_if(counts.begin(), counts.end(), [](const auto& entry) { return entry.second > 1; });
    }
};

Census faceCensus(const MKShape& shape) {
    Census census;
    for (std::int64_t id = 1; id <= shape.faceCount(); ++id)
        if (const auto name = shape.nameForFaceId(id)) ++census.counts[*name];
    return census;
}

Census edgeCensus(const MKShape& shape) {
    Census census;
    for (std::int64_t id = 1; id <= shape.edgeCount(); ++id)
        if (const auto name = shape.nameForEdgeId(id)) ++census.counts[*name];
    return census;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <class Step>
double timed(Step step) {
    const auto start = Clock::now();
    step();
    return millisecondsSince(start);
}

}  // namespace

void proofUniqueNames(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->loadSamplePlate();
    if (!document->shape()) return;
    const Census plate = faceCensus(*document->shape());
    printDiagnostic("UNIQUE plate faces=" + std::to_string(document->shape()->faceCount()) + " distinct=" +
                    std::to_string(plate.distinct()) + " duplicated=" + std::to_string(plate.duplicated()));

    document->addFillet({}, 2);
    if (!document->shape()) return;
    const MKShapeRef filleted = document->shape();
    const Census faces = faceCensus(*filleted);
    printDiagnostic("UNIQUE filleted faces=" + std::to_string(filleted->faceCount()) +
                    " distinct=" + std::to_string(faces.distinct()));
    std::vector<std::pair<std::string, int>> duplicates;
    for (const auto& entry : faces.counts)
        if (entry.second > 1) duplicates.push_back(entry);
    std::stable_sort(duplicates.begin(), duplicates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t i = 0; i < duplicates.size() && i < 4; ++i)
        printDiagnostic("UNIQUE   " + duplicates[i].first + " x" + std::to_string(duplicates[i].second));
    const Census edges = edgeCensus(*filleted);
    printDiagnostic("UNIQUE filleted edges distinct=" + std::to_string(edges.distinct()) +
                    " duplicated=" + std::to_string(edges.duplicated()));

    check(faces.duplicated() == 0, "every face of a filleted solid has a unique name");
    check(edges.duplicated() < 7, "duplicate edge names do not increase beyond the known 6");
}

void proofRebuildTiming(const DocumentServices& services) {
    auto document = syncDocument(services);
    const std::pair<const char*, void (Document::*)()> samples[] = {
        {"plate", &Document::loadSamplePlate},
        {"bracket", &Document::loadSampleBracket},
        {"rounded", &Document::loadSampleRoundedPlate},
        {"pulley", &Document::loadSamplePulley},
    };
    for (const auto& [name, load] : samples) {
        ((*document).*load)();
        const double total = timed([&] {
            for (int i = 0; i < 10; ++i) document->rebuild(true);
        });
        printDiagnostic(cformat("TIMING %s rebuild: %.1f ms (%ld faces)", name, total / 10,
                                static_cast<long>(faceCount(*document))));
    }

    document->loadSampleBracket();
    const double fillet = timed([&] { document->addFillet({}, 2); });
    printDiagnostic(
        cformat("TIMING bracket + fillet: %.0f ms (%ld faces)", fillet, static_cast<long>(faceCount(*document))));

    const auto rounding = lastOfKind(*document, Feature::Kind::fillet);
    const auto base = firstOfKind(*document, Feature::Kind::extrude);
    if (!rounding || !base) return;
    const double radiusEdit = timed([&] { document->setFeatureValue(rounding->id, true, 2.5); });
    const double upstreamEdit = timed([&] { document->setFeatureValue(base->id, true, 13); });
    const double noOp = timed([&] { document->rebuild(true); });
    printDiagnostic(cformat("TIMING edit fillet radius: %.0f ms", radiusEdit));
    printDiagnostic(cformat("TIMING edit upstream sketch: %.0f ms", upstreamEdit));
    printDiagnostic(cformat("TIMING no-op rebuild: %.1f ms (cache hit)", noOp));
}

}  // namespace morvo
