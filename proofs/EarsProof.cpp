#include "model/document/DocumentServices.h"
#include "proofs/EarsProof.h"

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/script/ScriptRunner.h"
#include "platform/text/NumberText.h"
#include "proofs/Headless.h"

#include <cmath>
#include <cstring>

namespace morvo {

const char* const kEarsPlateScript = "part\nsketch xy\nrect 0 0 40 20\nextrude 5";
const char* const kEarsLScript = "part\nsketch xy\npolyline 0 0 30 0 30 10 10 10 10 30 0 30 0 0\nextrude 4";
const char* const kEarsRodScript = "part\nsketch xy\ncircle 0 0 10\nextrude 5";
const char* const kEarsHexagonScript =
    "part\nsketch xy\npolyline 10 0 5 8.660254 -5 8.660254 -10 0 -5 -8.660254 5 -8.660254 10 0\nextrude 3";

namespace {

constexpr std::size_t kCornerRecord = 24;
constexpr double kWithin = 1e-6;

struct Corner {
    double x, y, angle;
};

Corner cornerAt(const MKBytes& corners, std::size_t index) {
    Corner corner{};
    std::memcpy(&corner, corners.data() + index * kCornerRecord, kCornerRecord);
    return corner;
}

MKBytes cornersOf(const Document& document, double maxAngle) {
    return document.shape() ? MKKernel::bedCornersOf(document.shape(), maxAngle) : MKBytes{};
}

// NaN without a shape, so the check fails and says so.
double volumeOf(const Document& document) {
    return document.shape() ? MKKernel::volumeOf(document.shape()) : std::nan("");
}

void checkNear(double got, double expected, const std::string& message) {
    check(std::fabs(got - expected) <= kWithin,
          message + " — got " + shortestText(got) + ", expected " + shortestText(expected));
}

std::shared_ptr<Document> stage(const DocumentServices& services, std::string_view script) {
    auto document = makeHeadlessDocument(makeHeadlessRenderer, services).document;
    document->rebuildState.rebuildsSynchronously.set(true);
    ScriptRunner::run(script, document.get());
    return document;
}

}  // namespace

bool cornerRecordsCheck(const MKBytes& corners) {
    // Fewer than five records would have the check read past the buffer.
    if (corners.size() < 5 * kCornerRecord) return false;
    for (std::size_t i = 0; i < 5; ++i) {
        const Corner corner = cornerAt(corners, i);
        if (std::hypot(corner.x - 10, corner.y - 10) <= kWithin) return false;
    }
    for (std::size_t i = 0; i < 5; ++i)
        if (std::fabs(cornerAt(corners, i).angle - 90) > kWithin) return false;
    return true;
}

std::optional<std::string> uprightEdgeName(const MKShape& shape, std::int64_t edgeId) {
    double x1, y1, z1, x2, y2, z2;
    if (!shape.endsOfEdgeId(edgeId, &x1, &y1, &z1, &x2, &y2, &z2)) return std::nullopt;
    if (std::fabs(x1 - x2) >= 1e-9 || std::fabs(y1 - y2) >= 1e-9) return std::nullopt;
    return shape.nameForEdgeId(edgeId);
}

void runEarsProof(const DocumentServices& services, const EarsScripts& scripts) {
    constexpr double diameter = 10, limit = 100;
    const auto& printing = services.printing;
    {
        auto plate = stage(services, scripts.plate);
        checkEqual(printing.addMouseEars(*plate, 0.4, diameter, limit), 4, "ears: the plate's four corners");
        checkNear(volumeOf(*plate), 4094.2477796076937, "ears: three quarters of each disc outside, 0.4 thick");
        const double area = printing.firstLayerArea(*plate, PrintSimulationSettings{}).value_or(0);
        checkNear(area, 1035.6194490192345, "ears: and that much more on the bed");
    }
    {
        auto l = stage(services, scripts.l);
        const MKBytes corners = cornersOf(*l, limit);
        checkEqual(static_cast<std::int64_t>(corners.size() / kCornerRecord), 5, "ears: an L has five outside corners");
        check(cornerRecordsCheck(corners), "ears: all square, and none on the inside corner at (10, 10)");
        checkEqual(printing.addMouseEars(*l, 0.4, diameter, limit), 5, "ears: five on the L");
        checkNear(volumeOf(*l), 2117.8097245096174, "ears: the L's closed form");
    }
    {
        auto rod = stage(services, scripts.rod);
        const int placed = printing.addMouseEars(*rod, std::nullopt, diameter, limit);
        const auto& note = rod->messages.noteMessage.get();
        check(placed == 0 && note && note->find("No corners") != std::string::npos, "ears: a rod has no corners");
    }
    {
        auto rounded = stage(services, scripts.plate);
        std::vector<std::string> upright;
        if (const auto& shape = rounded->shape(); shape && shape->faceCount() > 0) {
            for (std::int64_t id = 1; id <= shape->edgeCount(); ++id)
                if (auto name = uprightEdgeName(*shape, id)) upright.push_back(*name);
        }
        services.part.addFillet(*rounded, upright, 3);
        check(upright.size() == 4 && rounded->shape() && cornersOf(*rounded, limit).empty(),
              "ears: a plate with its four upright edges rounded has no sharp corners");
    }
    {
        auto hexagon = stage(services, scripts.hexagon);
        check(hexagon->shape() && cornersOf(*hexagon, limit).empty() &&
                  cornersOf(*hexagon, 125).size() == 6 * kCornerRecord,
              "ears: a hexagon's 120° corners only under a limit past 120°");
    }
}

bool earsServicesReady(const DocumentServices& services) {
    return services.printing.addMouseEars && services.printing.firstLayerArea && services.part.addFillet;
}

void earsSuite(Document*, const DocumentServices& services) { runEarsProof(services); }

}  // namespace morvo
