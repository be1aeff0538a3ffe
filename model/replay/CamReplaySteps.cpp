// The CAM operation steps of the replay. Each prepares what its generator
// needs from the body at its place in the history, and records exactly one
// answer under its operation: the toolpath, or the sentence why there is
// none. None of them changes the body or fails the replay.
#include <algorithm>
#include <exception>
#include <variant>

#include "exchange/cut/CutProfile.h"
#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/cam/ContourToolpath.h"
#include "model/cam/FaceToolpath.h"
#include "model/cam/HoleToolpaths.h"
#include "model/cam/PocketToolpath.h"
#include "model/cam/StockCutting.h"
#include "model/replay/BuildReplay.h"
#include "model/replay/CamLookups.h"
#include "model/replay/Replay.h"
#include "model/replay/ReplayGeometry.h"

namespace morvo {
namespace {

using Step = ReplayStep;

constexpr const char* kNothingToCut = "Nothing to cut yet";
constexpr const char* kNoHoleFits = "No hole the tool fits in — bore with a smaller endmill";
constexpr const char* kOutsideStock = "The faces are outside the stock";
constexpr const char* kFacingWantsFlat = "Facing wants a flat face";
constexpr const char* kEngraveLostFace = "The engrave's sketch has lost its face";
constexpr const char* kNoHolesToDrill = "No holes to drill — add a Hole feature first";
constexpr const char* kNoTappedHoles = "No tapped holes to tap";
constexpr const char* kPocketTooNarrow = "The pocket is narrower than the tool";
constexpr const char* kPocketClear = "Nothing left to cut — the pocket is clear";

// Material thinner than this is no material.
constexpr double kNoVolume = 1e-6;

void recordError(ReplayResult& result, int id, std::string sentence) {
    result.toolpaths.erase(id);
    result.toolpathErrors[id] = std::move(sentence);
}

// A toolpath the cap refused carries no moves worth keeping: its sentence is
// recorded instead.
void recordToolpath(ReplayResult& result, int id, Toolpath path) {
    if (path.tooManyPasses) return recordError(result, id, kTooManyPassesSentence);
    result.toolpathErrors.erase(id);
    result.toolpaths[id] = std::make_shared<const Toolpath>(std::move(path));
}

std::vector<DrillHole> holesOf(const std::vector<Step::CamRecord>& records) {
    std::vector<DrillHole> holes;
    holes.reserve(records.size());
    for (const auto& record : records) holes.push_back(drillHoleFromRecord(record));
    return holes;
}

int loopChoice(const std::string& loops) {
    if (loops == "outer") return 1;
    if (loops == "holes") return 2;
    return 0;
}

void contour(const Step::CamContour& c, const MKShapeRef& body, ReplayResult& result) {
    if (!body) return recordError(result, c.featureId, kNothingToCut);
    try {
        ContourToolpathInput in;
        in.toolId = c.toolId;
        in.operationId = c.featureId;
        in.climb = c.climb;
        in.toolRadius = c.toolRadius;
        in.feed = c.feed;
        in.plunge = c.plunge;
        in.safe = c.safe;
        in.leadIn = c.leadIn;
        if (c.chamfer > 0) {
            // One pass along the edge, the tool's tip just outside it.
            in.profile = CutProfile::init(*body, c.faceName, c.tip + 1);
            in.finishFeed = 0;
            in.finishAtCuttingFeed = true;
            in.noTabs = true;
            in.depth = c.chamfer + 0.5;
            in.stepdown = c.chamfer + 0.5;
            Toolpath path = contourToolpath(in);
            path.chamfer = Toolpath::ChamferSweep{CutProfile::init(*body, c.faceName, -2 * c.chamfer),
                                                  CutProfile::init(*body, c.faceName, 0), c.chamfer};
            return recordToolpath(result, c.featureId, std::move(path));
        }
        in.profile = CutProfile::init(*body, c.faceName, 2 * c.toolRadius).throughCuts(*body);
        if (c.allowance > 1e-9)
            in.roughProfile =
                CutProfile::init(*body, c.faceName, 2 * (c.allowance + c.toolRadius)).throughCuts(*body);
        const CutProfile probe = CutProfile::init(*body, c.faceName, 0.2);
        in.holeFloors = in.profile.floorDepths(probe.loops, c.depth, *body);
        if (in.roughProfile) in.roughHoleFloors = in.roughProfile->floorDepths(probe.loops, c.depth, *body);
        if (c.tabCount < 1) {
            in.noTabs = true;
        } else {
            in.tabCount = c.tabCount;
            in.tabWidth = c.tabWidth;
            in.tabHeight = c.tabHeight;
        }
        in.loopsChoice = loopChoice(c.loops);
        in.finishFeed = c.finishFeed;
        in.depth = c.depth;
        in.stepdown = c.stepdown;
        in.rampAngle = c.rampAngle;
        recordToolpath(result, c.featureId, contourToolpath(in));
    } catch (const CutProfileError& error) {
        recordError(result, c.featureId, error.what());
    }
}

void bore(const Step::CamBore& b, ReplayResult& result) {
    const std::vector<DrillHole> holes = holesOf(b.holes);
    const bool fits = std::any_of(holes.begin(), holes.end(),
                                  [&](const DrillHole& h) { return h.diameter * 0.5 > b.toolRadius + 1e-6; });
    if (!fits) return recordError(result, b.featureId, kNoHoleFits);
    recordToolpath(result, b.featureId,
                   boreToolpath(holes, b.toolId, b.featureId, b.toolRadius, b.stepover, b.stepdown, b.feed, b.plunge));
}

void drill(const Step::CamDrill& d, ReplayResult& result) {
    const std::vector<DrillHole> holes = holesOf(d.holes);
    if (holes.empty()) return recordError(result, d.featureId, kNoHolesToDrill);
    if (d.tap && std::none_of(holes.begin(), holes.end(), [](const DrillHole& h) { return h.tapped; }))
        return recordError(result, d.featureId, kNoTappedHoles);
    // The cycle feeds at the plunge rate; the operation's feed is not the drill's.
    recordToolpath(result, d.featureId,
                   drillToolpath(holes, d.peck, d.chipBreak, d.toolId, d.featureId, d.tap, d.plunge, d.tapRPM));
}

void face(const Step::CamFace& f, const MKShapeRef& body, ReplayResult& result) {
    if (!body) return recordError(result, f.featureId, kNothingToCut);
    std::optional<CutProfile> profile;
    try {
        profile = CutProfile::init(*body, f.faceName, 0);
    } catch (const CutProfileError&) {
        return recordError(result, f.featureId, kFacingWantsFlat);
    }
    const auto bounds = profile->bounds();
    if (!bounds) return recordError(result, f.featureId, kFacingWantsFlat);
    FaceToolpathInput in;
    in.plane = profile->plane;
    in.toolId = f.toolId;
    in.featureId = f.featureId;
    in.min = {bounds->first.u, bounds->first.v};
    in.max = {bounds->second.u, bounds->second.v};
    in.toolRadius = f.toolRadius;
    in.stepover = f.stepover;
    in.height = f.height;
    in.stepdown = f.stepdown;
    in.feed = f.feed;
    in.plunge = f.plunge;
    in.safe = f.safe;
    recordToolpath(result, f.featureId, faceToolpath(in));
}

// The solid of the face's outline raised `height` above it, met with `solid`;
// none when any piece fails or nothing is left.
MKShapeRef materialOverFace(const MKShapeRef& solid, const MKShapeRef& body, const std::string& faceName,
                            double height, const char* tag) {
    if (!solid) return nullptr;
    const CutProfile region = CutProfile::init(*body, faceName, 0);
    const MKShapeRef raised = MKKernel::extrudeLoops(region.loopData(), region.plane, height, false, tag);
    if (!raised) return nullptr;
    MKShapeRef common = MKKernel::common(solid, raised, tag);
    if (!common || !(MKKernel::volumeOf(common) > kNoVolume)) return nullptr;
    return common;
}

// What earlier operations left in the stock box inside the pocket's region.
MKShapeRef restMaterial(const Step::CamPocket& p, const CAMStock& stock, const MKShapeRef& body,
                        const ReplayResult& result, const std::map<int, ToolpathRef>& carried) {
    std::vector<Toolpath> earlier;
    for (const auto* map : {&carried, &result.toolpaths})
        for (const auto& [id, path] : *map)
            if (path) earlier.push_back(*path);
    const ToolDiameterLookup diameterOf = [&](int toolId) -> std::optional<double> {
        auto found = p.tools.find(toolId);
        if (found == p.tools.end()) return std::nullopt;
        try {
            return CAMTool::fromJson(found->second).diameter;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const MKShapeRef remaining = cutStockBox(stock.min, stock.max, earlier, diameterOf);
    return materialOverFace(remaining, body, p.faceName, p.height, "rest");
}

void pocket(const Step::CamPocket& p, const MKShapeRef& body, ReplayResult& result,
            const std::map<int, ToolpathRef>& carried) {
    if (!body) return recordError(result, p.featureId, kNothingToCut);
    std::optional<CutProfile> inset;
    try {
        inset = CutProfile::init(*body, p.faceName, -2 * p.toolRadius);
    } catch (const CutProfileError&) {
        return recordError(result, p.featureId, kPocketTooNarrow);
    }
    MKShapeRef rest;
    if (p.rest && p.stock) {
        const auto stock = stockFromRecord(*p.stock);
        try {
            if (stock) rest = restMaterial(p, *stock, body, result, carried);
        } catch (const std::exception&) {
            rest = nullptr;
        }
        if (!rest) return recordError(result, p.featureId, kPocketClear);
    }
    MKShapeRef over;
    try {
        over = materialOverFace(body, body, p.faceName, p.height, "over");
    } catch (const std::exception&) {
        over = nullptr;
    }
    PocketToolpathInput in;
    in.plane = inset->plane;
    in.toolId = p.toolId;
    in.featureId = p.featureId;
    in.finishFeed = p.finishFeed;
    in.restMaterial = rest;
    in.adaptive = p.adaptive;
    in.toolRadius = p.toolRadius;
    in.stepover = p.stepover;
    in.height = p.height;
    in.stepdown = p.stepdown;
    in.feed = p.feed;
    in.plunge = p.plunge;
    in.safe = p.safe;
    in.allowance = p.allowance;
    in.rampAngle = p.rampAngle;
    in.islands = over;
    in.faceName = p.faceName;
    in.part = body;
    in.profile = pocketProfileAtKerf(p.faceName, body);
    recordToolpath(result, p.featureId, pocketToolpath(in));
}

// 3D surfacing and engraving prepare their inputs; their generators are not
// part of this build, so they record that sentence in place of a toolpath.
void surface(const Step::CamSurface& s, const MKShapeRef& body, ReplayResult& result) {
    if (!body) return recordError(result, s.featureId, kNothingToCut);
    double lo[2] = {s.stockMin[0] - s.toolRadius, s.stockMin[1] - s.toolRadius};
    double hi[2] = {s.stockMax[0] + s.toolRadius, s.stockMax[1] + s.toolRadius};
    if (s.areaMin && s.areaMax) {
        for (int i = 0; i < 2; ++i) {
            lo[i] = std::max(lo[i], (*s.areaMin)[static_cast<std::size_t>(i)] - s.toolRadius);
            hi[i] = std::min(hi[i], (*s.areaMax)[static_cast<std::size_t>(i)] + s.toolRadius);
        }
    }
    if (lo[0] >= hi[0] || lo[1] >= hi[1]) return recordError(result, s.featureId, kOutsideStock);
    recordError(result, s.featureId, kToolpathsNotBuilt);
}

void engrave(const Step::CamEngrave& e, const MKShapeRef& body, ReplayResult& result) {
    if (!resolvePlane(e.plane, e.sketchId, body, result)) return recordError(result, e.featureId, kEngraveLostFace);
    recordError(result, e.featureId, kToolpathsNotBuilt);
}

void runOperation(const ReplayStep& step, const MKShapeRef& body, ReplayResult& result,
                  const std::map<int, ToolpathRef>& carriedToolpaths) {
    if (const auto* c = std::get_if<Step::CamContour>(&step.kind)) return contour(*c, body, result);
    if (const auto* b = std::get_if<Step::CamBore>(&step.kind)) return bore(*b, result);
    if (const auto* s = std::get_if<Step::CamSurface>(&step.kind)) return surface(*s, body, result);
    if (const auto* f = std::get_if<Step::CamFace>(&step.kind)) return face(*f, body, result);
    if (const auto* e = std::get_if<Step::CamEngrave>(&step.kind)) return engrave(*e, body, result);
    if (const auto* d = std::get_if<Step::CamDrill>(&step.kind)) return drill(*d, result);
    if (const auto* p = std::get_if<Step::CamPocket>(&step.kind)) return pocket(*p, body, result, carriedToolpaths);
}

}  // namespace

void runCamStep(const ReplayStep& step, const MKShapeRef& body, ReplayResult& result,
                const std::map<int, ToolpathRef>& carriedToolpaths) {
    // A CAM step never fails the replay: whatever a generator throws becomes
    // the operation's sentence.
    try {
        runOperation(step, body, result, carriedToolpaths);
    } catch (const std::exception& error) {
        std::visit(
            [&](const auto& kind) {
                if constexpr (requires { kind.featureId; }) recordError(result, kind.featureId, error.what());
            },
            step.kind);
    }
}

}  // namespace morvo
