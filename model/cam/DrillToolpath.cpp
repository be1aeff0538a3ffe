#include <algorithm>
#include <cmath>

#include "model/cam/HoleToolpaths.h"
#include "model/cam/ToolpathSteps.h"
#include "model/cam/ToolpathVectors.h"

namespace morvo {

using namespace toolpathvec;
using namespace toolpathsteps;

namespace {

// Holes by ascending key, equal keys keeping their order.
std::vector<const DrillHole*> sortedBy(const std::vector<DrillHole>& holes, double DrillHole::*key) {
    std::vector<const DrillHole*> sorted;
    for (const auto& hole : holes) sorted.push_back(&hole);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [key](const DrillHole* a, const DrillHole* b) { return a->*key < b->*key; });
    return sorted;
}

DrillCut cutOf(const DrillHole& hole, DrillCut::Cycle cycle, double feed) {
    return {hole.centre, hole.down, hole.diameter, hole.depth, hole.retract, cycle, feed};
}

// Pecks or bites a cycle makes in its hole: 1 for a plain plunge.
double bitesOf(const DrillCut& cut) {
    using Kind = DrillCut::Cycle::Kind;
    if ((cut.cycle.kind == Kind::peck || cut.cycle.kind == Kind::chipBreak) && cut.depth > cut.cycle.step)
        return std::ceil(cut.depth / cut.cycle.step);
    return 1;
}

}  // namespace

Toolpath drillToolpath(const std::vector<DrillHole>& holes, std::optional<double> peck, bool chipBreak, int toolId,
                       int featureId, bool tap, double drillingFeed, double tapRPM) {
    using Kind = DrillCut::Cycle::Kind;
    Toolpath path;
    path.toolId = toolId;
    path.operationId = featureId;

    std::vector<DrillCut> cuts;
    if (!tap) {
        DrillCut::Cycle cycle = DrillCut::Cycle::drill();
        if (peck && *peck > 0) {
            // A typed step, raised like the others so a cycle always ends.
            double step = typedStep(*peck);
            cycle = chipBreak ? DrillCut::Cycle::chipBreak(step) : DrillCut::Cycle::peck(step);
        }
        for (const DrillHole* hole : sortedBy(holes, &DrillHole::diameter)) cuts.push_back(cutOf(*hole, cycle, drillingFeed));
        for (const DrillHole* hole : sortedBy(holes, &DrillHole::cboreDiameter)) {
            if (!(hole->cboreDiameter > hole->diameter && hole->cboreDepth > 0)) continue;
            DrillCut cut = cutOf(*hole, cycle, drillingFeed);
            cut.diameter = hole->cboreDiameter;
            cut.depth = hole->cboreDepth;
            cuts.push_back(cut);
        }
    } else {
        for (const DrillHole* hole : sortedBy(holes, &DrillHole::diameter))
            if (hole->tapped && hole->pitch > 0)
                cuts.push_back(cutOf(*hole, DrillCut::Cycle::tap(hole->pitch), tapRPM * hole->pitch));
    }

    double estimate = 0;
    for (const auto& cut : cuts) {
        double bites = bitesOf(cut);
        if (!(bites <= static_cast<double>(kMaxToolpathPasses))) return tooManyPasses(std::move(path));
        estimate += 3 * bites + 2;
    }
    if (estimate > static_cast<double>(kMaxToolpathMoves)) return tooManyPasses(std::move(path));

    std::vector<Toolpath::Move> moves;
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const DrillCut& cut = cuts[i];
        const MKVec3 axis = unit(-cut.down);
        const MKVec3 retractPoint = cut.centre + cut.retract * axis;
        auto at = [&](double x) { return cut.centre - x * axis; };
        auto drillTo = [&](MKVec3 to) {
            Toolpath::Move m = feedTo(to, cut.feed);
            m.diameter = cut.diameter;
            moves.push_back(m);
        };
        if (i == 0) {
            path.start = retractPoint;
        } else {
            moves.push_back(rapidTo(retractPoint));
        }
        const double w = cut.cycle.step;
        if (cut.cycle.kind == Kind::peck && cut.depth > w) {
            double x = 0;
            while (true) {
                x = std::min(cut.depth, x + w);
                drillTo(at(x));
                moves.push_back(rapidTo(retractPoint));
                if (!(x < cut.depth - 1e-9)) break;
                moves.push_back(rapidTo(at(std::max(x - 0.5, 0.0))));
            }
        } else if (cut.cycle.kind == Kind::chipBreak && cut.depth > w) {
            double x = 0;
            while (true) {
                x = std::min(cut.depth, x + w);
                drillTo(at(x));
                if (x >= cut.depth - 1e-9) break;
                moves.push_back(rapidTo(at(x - 0.5)));
            }
            moves.push_back(rapidTo(retractPoint));
        } else if (cut.cycle.kind == Kind::tap) {
            drillTo(at(cut.depth));
            drillTo(retractPoint);
        } else {
            drillTo(at(cut.depth));
            moves.push_back(rapidTo(retractPoint));
        }
    }

    path.moves = straightenBadArcs(moves, path.start);
    path.drillCuts = std::move(cuts);
    if (!path.drillCuts.empty()) path.toolDiameter = path.drillCuts.front().diameter;
    if (tap) path.spindleRPM = tapRPM;
    return path;
}

}  // namespace morvo
