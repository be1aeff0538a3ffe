// Turning CAM operation features into steps: every setting the operation
// leaves unset is filled here, from the tool's cutting data or a fixed
// default, so the toolpath generators never meet a missing value.
#include <algorithm>

#include "model/replay/BuildReplay.h"
#include "model/replay/CamLookups.h"
#include "model/replay/StepGeometry.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using Kind = Feature::Kind;
using Step = ReplayStep;

Json vectorJson(const MKVec3& v) { return Json::array({v.x, v.y, v.z}); }

MKVec3 vectorFrom(const Json& json) {
    if (!json.is_array() || json.size() != 3) return {};
    return {json[0].get<double>(), json[1].get<double>(), json[2].get<double>()};
}

// The tool an operation names, with its feeds; none without a record, an id
// or a tool of that id.
struct ChosenTool {
    CAMTool tool;
    CAMFeeds feeds;
    double radius() const { return tool.diameter / 2; }
};

std::optional<ChosenTool> chosenTool(const CamLookups& cam, const Feature& f) {
    if (!f.cam || !f.cam->toolId || !cam.tool) return std::nullopt;
    auto tool = cam.tool(*f.cam->toolId);
    if (!tool) return std::nullopt;
    CAMFeeds feeds = cam.cuttingData ? cam.cuttingData(*tool) : tool->cuttingData(std::nullopt, std::nullopt);
    return ChosenTool{*tool, feeds};
}

double clearance(const CamLookups& cam) { return cam.clearance ? cam.clearance() : kCamClearanceWithoutSetup; }
double spindleLimit(const CamLookups& cam) { return cam.spindleLimit ? cam.spindleLimit() : kCamSpindleLimitWithoutSetup; }

std::optional<CAMStock> stockOf(const ReplayInput& input) {
    if (!input.camStock) return std::nullopt;
    auto corners = input.camStock();
    if (!corners) return std::nullopt;
    CAMStock stock;
    stock.min = {corners->first[0], corners->first[1], corners->first[2]};
    stock.max = {corners->second[0], corners->second[1], corners->second[2]};
    return stock;
}

// The sketch's open path as one open run, else each closed loop as a closed
// run; none when its profile fails.
std::optional<std::vector<std::pair<MKBytes, bool>>> engraveRuns(const Sketch& sketch) {
    if (auto path = sketch.openPath()) return std::vector<std::pair<MKBytes, bool>>{{packRecords(*path), false}};
    const Sketch::Profile profile = sketch.profileLoops();
    const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    if (!loops) return std::nullopt;
    std::vector<std::pair<MKBytes, bool>> runs;
    for (const auto& loop : *loops) runs.emplace_back(packRecords(loop), true);
    return runs;
}

}  // namespace

ReplayStep::CamRecord drillHoleRecord(const DrillHole& hole) {
    return Json{{"centre", vectorJson(hole.centre)},
                {"down", vectorJson(hole.down)},
                {"diameter", hole.diameter},
                {"depth", hole.depth},
                {"cboreDiameter", hole.cboreDiameter},
                {"cboreDepth", hole.cboreDepth},
                {"retract", hole.retract},
                {"stockAbove", hole.stockAbove},
                {"size", hole.size},
                {"pitch", hole.pitch},
                {"tapped", hole.tapped}};
}

DrillHole drillHoleFromRecord(const ReplayStep::CamRecord& record) {
    DrillHole hole;
    if (!record.is_object()) return hole;
    hole.centre = vectorFrom(record.value("centre", Json()));
    hole.down = vectorFrom(record.value("down", Json()));
    hole.diameter = record.value("diameter", 0.0);
    hole.depth = record.value("depth", 0.0);
    hole.cboreDiameter = record.value("cboreDiameter", 0.0);
    hole.cboreDepth = record.value("cboreDepth", 0.0);
    hole.retract = record.value("retract", 0.0);
    hole.stockAbove = record.value("stockAbove", 0.0);
    hole.size = record.value("size", std::string());
    hole.pitch = record.value("pitch", 0.0);
    hole.tapped = record.value("tapped", false);
    return hole;
}

ReplayStep::CamRecord stockRecord(const CAMStock& stock) {
    return Json{{"min", vectorJson(stock.min)}, {"max", vectorJson(stock.max)}};
}

std::optional<CAMStock> stockFromRecord(const ReplayStep::CamRecord& record) {
    if (!record.is_object() || !record.contains("min") || !record.contains("max")) return std::nullopt;
    CAMStock stock;
    stock.min = vectorFrom(record["min"]);
    stock.max = vectorFrom(record["max"]);
    return stock;
}

std::optional<ReplayStep::Kind> camStepKind(const ReplayInput& input, const Feature& f) {
    const CamLookups& cam = input.cam;
    const std::optional<std::string> face =
        f.faceNames.empty() ? std::nullopt : std::optional<std::string>(f.faceNames.front());

    switch (f.kind) {
    case Kind::camContour: {
        const auto chosen = chosenTool(cam, f);
        if (!face || !chosen) return std::nullopt;
        const CAMParameters& s = *f.cam;
        const double r = chosen->radius();
        Step::CamContour c;
        c.featureId = f.id;
        c.faceName = *face;
        c.toolId = chosen->tool.id;
        c.toolRadius = r;
        c.depth = s.depth.value_or(0);
        c.stepdown = s.stepdown.value_or(r);
        c.feed = s.feed.value_or(chosen->feeds.feed);
        c.plunge = s.plunge.value_or(chosen->feeds.plunge);
        c.climb = s.climb.value_or(true);
        c.leadIn = s.leadIn.value_or(0);
        c.safe = cam.contourSafeHeight ? cam.contourSafeHeight(*face) : clearance(cam);
        c.allowance = s.finishAllowance.value_or(0);
        c.finishFeed = s.finishFeed.value_or(c.feed);
        c.tabCount = s.tabCount.value_or(0);
        c.tabWidth = s.tabWidth.value_or(6);
        c.tabHeight = s.tabHeight.value_or(2);
        c.rampAngle = s.rampAngle.value_or(0);
        c.chamfer = s.chamfer.value_or(0);
        c.tip = chosen->tool.tip.value_or(1);
        c.loops = s.loops.value_or("both");
        return c;
    }

    case Kind::camPocket: {
        const auto chosen = chosenTool(cam, f);
        if (!face || !chosen) return std::nullopt;
        const CAMParameters& s = *f.cam;
        const double r = chosen->radius();
        Step::CamPocket p;
        p.featureId = f.id;
        p.faceName = *face;
        p.toolId = chosen->tool.id;
        p.toolRadius = r;
        p.stepover = s.stepover.value_or(0.5) * chosen->tool.diameter;
        p.height = s.depth.value_or(0);
        p.stepdown = s.stepdown.value_or(r);
        p.feed = s.feed.value_or(chosen->feeds.feed);
        p.plunge = s.plunge.value_or(chosen->feeds.plunge);
        p.safe = clearance(cam);
        p.allowance = s.finishAllowance.value_or(0);
        p.finishFeed = s.finishFeed.value_or(p.feed);
        p.rampAngle = s.rampAngle.value_or(0);
        p.rest = s.rest.value_or(false);
        if (auto stock = stockOf(input)) p.stock = stockRecord(*stock);
        // A hand-edited library may repeat an id: the first tool keeps it.
        if (cam.allTools)
            for (const CAMTool& tool : cam.allTools()) p.tools.emplace(tool.id, tool.toJson());
        p.adaptive = s.adaptive.value_or(false);
        return p;
    }

    case Kind::camFace: {
        const auto chosen = chosenTool(cam, f);
        if (!face || !chosen) return std::nullopt;
        const CAMParameters& s = *f.cam;
        const double r = chosen->radius();
        Step::CamFace c;
        c.featureId = f.id;
        c.faceName = *face;
        c.toolId = chosen->tool.id;
        c.toolRadius = r;
        c.stepover = s.stepover.value_or(0.6) * chosen->tool.diameter;
        c.height = s.depth.value_or(0);
        c.stepdown = s.stepdown.value_or(r);
        c.feed = s.feed.value_or(chosen->feeds.feed);
        c.plunge = s.plunge.value_or(chosen->feeds.plunge);
        c.safe = clearance(cam);
        return c;
    }

    case Kind::camEngrave: {
        const auto sketch = input.sketchWithId(f.sketchId);
        if (!sketch) return std::nullopt;
        const auto runs = engraveRuns(*sketch);
        if (!runs || runs->empty()) return std::nullopt;
        const auto chosen = chosenTool(cam, f);
        if (!chosen) return std::nullopt;
        const CAMParameters& s = *f.cam;
        Step::CamEngrave e;
        e.featureId = f.id;
        e.sketchId = static_cast<int>(sketch->id);
        for (const auto& [run, closed] : *runs) {
            e.runs.push_back(run);
            e.closed.push_back(closed);
        }
        e.plane = planeSource(*sketch);
        e.toolId = chosen->tool.id;
        e.depth = s.depth.value_or(0);
        e.stepdown = s.stepdown.value_or(chosen->radius());
        e.feed = s.feed.value_or(chosen->feeds.feed);
        e.plunge = s.plunge.value_or(chosen->feeds.plunge);
        e.safe = clearance(cam);
        return e;
    }

    case Kind::camSurface: {
        const auto chosen = chosenTool(cam, f);
        const auto stock = stockOf(input);
        if (!chosen || !stock) return std::nullopt;
        const CAMParameters& s = *f.cam;
        const double r = chosen->radius();
        Step::CamSurface c;
        c.featureId = f.id;
        c.finish = s.surface == "finish";
        c.cross = s.crossRaster.value_or(false);
        if (cam.surfaceArea) {
            if (auto area = cam.surfaceArea(f.faceNames)) {
                c.areaMin = area->first;
                c.areaMax = area->second;
            }
        }
        c.toolId = chosen->tool.id;
        c.toolRadius = r;
        c.ball = chosen->tool.kind == CAMTool::Kind::ballnose;
        c.stepover = s.stepover.value_or(c.finish ? 0.1 : 0.4) * chosen->tool.diameter;
        c.stepdown = s.stepdown.value_or(r);
        c.allowance = c.finish ? 0 : s.finishAllowance.value_or(0.3);
        c.feed = s.feed.value_or(chosen->feeds.feed);
        c.plunge = s.plunge.value_or(chosen->feeds.plunge);
        c.safe = stock->max.z + clearance(cam);
        c.stockMin = {stock->min.x, stock->min.y, stock->min.z};
        c.stockMax = {stock->max.x, stock->max.y, stock->max.z};
        return c;
    }

    case Kind::camDrill: {
        std::vector<Step::CamRecord> holes;
        if (cam.drillableHoles)
            for (const DrillHole& hole : cam.drillableHoles(f.id, f.holeSize)) holes.push_back(drillHoleRecord(hole));
        const auto chosen = chosenTool(cam, f);
        if (chosen && f.cam->bore.value_or(false)) {
            const CAMParameters& s = *f.cam;
            const double r = chosen->radius();
            Step::CamBore b;
            b.featureId = f.id;
            b.holes = std::move(holes);
            b.toolId = chosen->tool.id;
            b.toolRadius = r;
            b.stepover = s.stepover.value_or(0.5) * chosen->tool.diameter;
            b.stepdown = s.stepdown.value_or(r);
            b.feed = s.feed.value_or(chosen->feeds.feed);
            b.plunge = s.plunge.value_or(chosen->feeds.plunge);
            return b;
        }
        // Every setting of a drill has a default, so it always makes a step.
        const CAMParameters s = f.cam.value_or(CAMParameters{});
        Step::CamDrill d;
        d.featureId = f.id;
        d.holes = std::move(holes);
        d.toolId = s.toolId.value_or(0);
        d.feed = s.feed.value_or(chosen ? chosen->feeds.feed : 150);
        d.plunge = s.plunge.value_or(chosen ? chosen->feeds.plunge : 150);
        d.peck = s.peck;
        d.chipBreak = s.chipBreak.value_or(false);
        d.tap = s.tap.value_or(false);
        d.tapRPM = std::min(s.rpm.value_or(500), spindleLimit(cam));
        return d;
    }

    default:
        return std::nullopt;
    }
}

}  // namespace morvo
