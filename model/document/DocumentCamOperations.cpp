// The verbs that add and change machining operations, drilling from the
// part's holes, and the face queries the operation sheets and the replay
// read. Every addition or change is one undo step and one rebuild; a
// refusal only sets errorMessage.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/MKShape.h"
#include "model/cam/CAMStock.h"
#include "exchange/cut/CutProfile.h"
#include "model/cam/DrillHole.h"
#include "model/cam/ToolLibrary.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

using Kind = Feature::Kind;

constexpr const char* kUpSentence =
    "That face doesn't face up — a 3-axis setup cuts from above (Z+). Pick a face looking up, or turn the part so "
    "this one does";
constexpr const char* kSetUpStockFirst = "Set up the stock first";
constexpr const char* kPickATool = "Pick a tool from the library";
// The tool runs this much deeper than the chamfer is wide.
constexpr double kChamferOverrun = 0.5;

MKVec3 unit(MKVec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? MKVec3{v.x / length, v.y / length, v.z / length} : v;
}
double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
MKVec3 minus(MKVec3 a, MKVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

bool isCamKind(Kind kind) {
    switch (kind) {
    case Kind::camSetup:
    case Kind::camContour:
    case Kind::camPocket:
    case Kind::camDrill:
    case Kind::camFace:
    case Kind::camEngrave:
    case Kind::camManual:
    case Kind::camSurface:
        return true;
    default:
        return false;
    }
}

// The refusal of a face an operation cannot cut from above, or none.
std::optional<std::string> faceProblem(const Document& document, const std::string& faceName, const char* notFlat) {
    const auto& solid = document.shape();
    const auto plane = solid ? solid->planeForFaceNamed(faceName) : std::nullopt;
    if (!plane) return notFlat;
    const MKPlane& p = plane->plane();
    if (!(unit({p.normalX, p.normalY, p.normalZ}).z > 0.999999)) return kUpSentence;
    return std::nullopt;
}

// The largest distance along `direction` from `origin` to a stock corner,
// at least 0; none without a stock.
std::optional<double> farthestStock(const std::optional<CAMStock>& stock, MKVec3 origin, MKVec3 direction) {
    if (!stock) return std::nullopt;
    double farthest = 0;
    for (const MKVec3& corner : stock->corners()) farthest = std::max(farthest, dot(minus(corner, origin), direction));
    return farthest;
}

}  // namespace

std::optional<int> Document::addOperation(Feature::Kind kind, CAMParameters settings,
                                          std::vector<std::string> faceNames, std::optional<std::string> holeSize) {
    pushUndoStep();
    Feature feature;
    try {
        feature.id = static_cast<int>(part_->takeFeatureId());
    } catch (const SketchError& refusal) {
        dropLastUndoStep();
        messages.errorMessage.set(refusal.what());
        return std::nullopt;
    }
    feature.kind = kind;
    feature.cam = std::move(settings);
    feature.faceNames = std::move(faceNames);
    feature.holeSize = std::move(holeSize);
    const int id = feature.id;
    addFeature(std::move(feature));
    rebuild();
    return id;
}

std::optional<int> Document::refuseOperation(const std::string& sentence) {
    messages.errorMessage.set(sentence);
    return std::nullopt;
}

std::optional<int> Document::addContourOperation(const std::string& faceName, int toolId, double depth,
                                                 std::optional<double> stepdown, bool climb,
                                                 std::optional<double> leadIn, std::optional<double> finishAllowance,
                                                 std::optional<double> finishFeed, std::optional<ContourTabs> tabs,
                                                 std::optional<double> rampAngle, std::optional<std::string> loops) {
    if (auto problem = faceProblem(*this, faceName, "Contour follows a flat face — select one first"))
        return refuseOperation(*problem);
    if (!ToolLibrary::shared().tool(toolId)) return refuseOperation(kPickATool);
    if (!(depth > 0)) return refuseOperation("A contour needs a depth");
    CAMParameters settings;
    settings.toolId = toolId;
    settings.depth = depth;
    settings.stepdown = stepdown;
    settings.climb = climb;
    settings.leadIn = leadIn;
    settings.finishAllowance = finishAllowance;
    settings.finishFeed = finishFeed;
    if (tabs) {
        settings.tabCount = tabs->count;
        settings.tabWidth = tabs->width;
        settings.tabHeight = tabs->height;
    }
    settings.rampAngle = rampAngle;
    settings.loops = std::move(loops);
    return addOperation(Kind::camContour, std::move(settings), {faceName});
}

std::optional<int> Document::addPocketOperation(const std::string& faceName, int toolId, double height,
                                                std::optional<double> stepdown, double stepover,
                                                std::optional<double> finishAllowance, std::optional<double> finishFeed,
                                                std::optional<double> rampAngle, bool rest, bool adaptive) {
    if (auto problem = faceProblem(*this, faceName, "Pocket clears a flat floor — select one first"))
        return refuseOperation(*problem);
    if (!ToolLibrary::shared().tool(toolId)) return refuseOperation(kPickATool);
    if (!(height > 0)) return refuseOperation("A pocket needs a height to clear");
    CAMParameters settings;
    settings.toolId = toolId;
    settings.depth = height;
    settings.stepdown = stepdown;
    settings.stepover = stepover;
    settings.finishAllowance = finishAllowance;
    settings.finishFeed = finishFeed;
    settings.rampAngle = rampAngle;
    // Stored only when asked for, never as false.
    if (rest) settings.rest = true;
    if (adaptive) settings.adaptive = true;
    return addOperation(Kind::camPocket, std::move(settings), {faceName});
}

std::optional<int> Document::addFaceOperation(const std::string& faceName, int toolId, double height,
                                              std::optional<double> stepdown, double stepover) {
    if (!camSetupFeature()) return refuseOperation(kSetUpStockFirst);
    if (auto problem = faceProblem(*this, faceName, "Facing runs over a flat face — select one first"))
        return refuseOperation(*problem);
    if (!ToolLibrary::shared().tool(toolId)) return refuseOperation(kPickATool);
    if (!(height > 0)) return refuseOperation("Facing needs a height of material above the face");
    CAMParameters settings;
    settings.toolId = toolId;
    settings.depth = height;
    settings.stepdown = stepdown;
    settings.stepover = stepover;
    return addOperation(Kind::camFace, std::move(settings), {faceName});
}

std::optional<int> Document::addChamferOperation(const std::string& faceName, int toolId, double width) {
    if (!camSetupFeature()) return refuseOperation(kSetUpStockFirst);
    if (auto problem = faceProblem(*this, faceName, "A chamfer runs along a flat face's edges — select one first"))
        return refuseOperation(*problem);
    const auto tool = ToolLibrary::shared().tool(toolId);
    if (!tool || tool->kind != CAMTool::Kind::chamfer) return refuseOperation("Pick a chamfer tool");
    // A tool without a tip counts as a 1 mm tip.
    const double reach = tool->diameter * 0.5 - tool->tip.value_or(1) * 0.5;
    if (!(width > 0 && width + kChamferOverrun <= reach + 1e-9))
        return refuseOperation(cformat("That tool chamfers up to %.1f mm", reach - kChamferOverrun));
    CAMParameters settings;
    settings.toolId = toolId;
    settings.depth = width + kChamferOverrun;
    settings.chamfer = width;
    return addOperation(Kind::camContour, std::move(settings), {faceName});
}

std::optional<int> Document::addManualOperation(const std::string& kind, const std::string& note, double dwell) {
    if (!camSetupFeature()) return refuseOperation(kSetUpStockFirst);
    CAMParameters settings;
    settings.manualKind = kind;
    if (!note.empty()) settings.note = note;
    if (dwell > 0) settings.dwell = dwell;
    return addOperation(Kind::camManual, std::move(settings), {});
}

void Document::replaceOperationParameters(int featureId, const CAMParameters& settings) {
    const auto& features = part_->features.get();
    auto found = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == featureId; });
    if (found == features.end()) return;
    const auto at = static_cast<std::size_t>(found - features.begin());
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& list) { list[at].cam = settings; });
    rebuild();
}

void Document::replaceDrillParameters(int featureId, const CAMParameters& settings, std::optional<std::string> size) {
    const auto& features = part_->features.get();
    auto found = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == featureId; });
    if (found == features.end()) return;
    const auto at = static_cast<std::size_t>(found - features.begin());
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& list) {
        list[at].cam = settings;
        list[at].holeSize = std::move(size);
    });
    rebuild();
}

void Document::updateOperation(int featureId, const CAMParameters& settings) {
    const auto& features = part_->features.get();
    auto found =
        std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == featureId && f.cam; });
    if (found == features.end()) return;
    replaceOperationParameters(featureId, settings);
}

bool Document::selectAdjacentOperation(int step) {
    std::vector<int> ids;
    for (const Feature& feature : part_->features.get())
        if (isCamKind(feature.kind)) ids.push_back(feature.id);
    if (ids.empty()) return false;
    const auto& selected = selection.selectedOperation.get();
    auto found = selected ? std::find(ids.begin(), ids.end(), *selected) : ids.end();
    if (found != ids.end()) {
        const auto k = (found - ids.begin()) + step;
        if (k < 0 || k >= static_cast<std::ptrdiff_t>(ids.size())) return false;
        selection.selectedOperation.set(ids[static_cast<std::size_t>(k)]);
        return true;
    }
    selection.selectedOperation.set(step < 0 ? ids.back() : ids.front());
    return true;
}

std::optional<std::pair<std::array<double, 2>, std::array<double, 2>>> Document::faceAreaBounds(
    const std::vector<std::string>& faceNames) const {
    const auto& solid = shape();
    if (!solid) return std::nullopt;
    const double inf = std::numeric_limits<double>::infinity();
    std::array<double, 2> lo{inf, inf}, hi{-inf, -inf};
    for (const std::string& name : faceNames) {
        const std::int64_t id = solid->faceIdForName(name);
        double fmin[3], fmax[3];
        if (id < 1 || !solid->boundsOfFaceId(id, fmin, fmax)) continue;
        for (int i = 0; i < 2; ++i) {
            lo[i] = std::min(lo[i], fmin[i]);
            hi[i] = std::max(hi[i], fmax[i]);
        }
    }
    if (!(hi[0] >= lo[0])) return std::nullopt;
    return std::pair{lo, hi};
}

std::optional<double> Document::stockDepthBelowFace(const std::string& faceName) const {
    const auto& solid = shape();
    const auto plane = solid ? solid->planeForFaceNamed(faceName) : std::nullopt;
    if (!plane) return std::nullopt;
    const MKPlane& p = plane->plane();
    const MKVec3 n = unit({p.normalX, p.normalY, p.normalZ});
    return farthestStock(camStock(), {p.originX, p.originY, p.originZ}, {-n.x, -n.y, -n.z});
}

bool Document::faceCarriesBoss(const std::string& faceName) const {
    const auto& solid = shape();
    if (!solid) return false;
    std::optional<CutProfile> profile;
    try {
        profile = CutProfile::init(*solid, faceName, 0.5);
    } catch (const std::exception&) {
        return false;
    }
    return profile->throughCuts(*solid).loops.size() < profile->loops.size();
}

std::vector<DrillHole> Document::drillableHoles(int featureId, const std::optional<std::string>& size) const {
    std::vector<DrillHole> holes;
    const auto stock = camStock();
    const double clearance = camClearance();
    for (const Feature& feature : part_->features.get()) {
        if (feature.id == featureId) break;
        if (feature.kind != Kind::hole || feature.suppressed || !feature.sketchId || !feature.holeSize ||
            !feature.holeStyle)
            continue;
        if (size && *feature.holeSize != *size) continue;
        const auto sketch = sketchWithId(feature.sketchId);
        if (!sketch) continue;
        const auto fastener = fastenerSize(*feature.holeSize);
        if (!fastener) continue;
        const HoleGeometry geometry = fastener->holeGeometry(*feature.holeStyle);
        const SketchPlane& plane = sketch->plane.get();
        const MKVec3 n = unit(plane.normal());
        const MKVec3 o = plane.origin();
        const MKVec3 down{-n.x, -n.y, -n.z};
        double depth = feature.value;
        if (!(depth > 0)) {
            // Through: down to the deepest stock corner, or not drillable yet.
            auto through = farthestStock(stock, o, down);
            if (!through) continue;
            depth = *through;
        }
        const double above = farthestStock(stock, o, n).value_or(0);
        for (const SketchPoint& point : sketch->standalonePoints()) {
            DrillHole hole;
            hole.centre = plane.worldPoint(point.x, point.y);
            hole.down = down;
            hole.diameter = geometry.diameter;
            hole.depth = depth;
            const bool counterbore = *feature.holeStyle == HoleStyle::counterbore;
            hole.cboreDiameter = counterbore ? geometry.cboreDiameter : 0;
            hole.cboreDepth = counterbore ? geometry.cboreDepth : 0;
            hole.retract = clearance + above;
            hole.stockAbove = above;
            hole.size = *feature.holeSize;
            hole.pitch = fastener->pitch;
            hole.tapped = *feature.holeStyle == HoleStyle::tapped;
            holes.push_back(std::move(hole));
        }
    }
    return holes;
}

std::vector<std::string> Document::camHoleSizes() const {
    std::vector<std::string> sizes;
    for (const DrillHole& hole : drillableHoles(std::numeric_limits<int>::max(), std::nullopt))
        if (std::find(sizes.begin(), sizes.end(), hole.size) == sizes.end()) sizes.push_back(hole.size);
    return sizes;
}

std::optional<int> Document::addDrillOperation(std::optional<double> peck, bool chipBreak, bool tap,
                                               std::optional<std::string> size) {
    if (!camSetupFeature()) return refuseOperation(kSetUpStockFirst);
    // No tool: the replay picks the tool and feeds for each hole.
    CAMParameters settings;
    settings.peck = peck;
    if (chipBreak) settings.chipBreak = true;
    if (tap) settings.tap = true;
    return addOperation(Kind::camDrill, std::move(settings), {}, std::move(size));
}

std::optional<int> Document::addBoreOperation(int toolId, std::optional<double> stepdown,
                                              std::optional<std::string> size, double stepover) {
    if (!camSetupFeature()) return refuseOperation(kSetUpStockFirst);
    const auto tool = ToolLibrary::shared().tool(toolId);
    if (!tool || tool->kind != CAMTool::Kind::endmill) return refuseOperation("Bore with an endmill");
    CAMParameters settings;
    settings.toolId = toolId;
    settings.stepdown = stepdown;
    settings.stepover = stepover;
    settings.bore = true;
    return addOperation(Kind::camDrill, std::move(settings), {}, std::move(size));
}

void Document::updateDrillOperation(int featureId, const CAMParameters& settings, std::optional<std::string> size) {
    const auto& features = part_->features.get();
    auto found = std::find_if(features.begin(), features.end(),
                              [&](const Feature& f) { return f.id == featureId && f.kind == Kind::camDrill; });
    if (found == features.end()) return;
    replaceDrillParameters(featureId, settings, std::move(size));
}

}  // namespace morvo
