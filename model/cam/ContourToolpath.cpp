#include "model/cam/ContourToolpath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/cam/ProfileLoopGeometry.h"
#include "model/cam/ToolpathSteps.h"
#include "model/cam/ToolpathVectors.h"

namespace morvo {

using namespace toolpathvec;
using namespace toolpathsteps;

namespace {

using Move = Toolpath::Move;

struct Pass {
    const CutProfile* profile = nullptr;
    std::vector<double> levels;
    double feed = 0;
    const std::map<int, double>* floors = nullptr;
};

// One loop of a pass, ready to cut.
struct LoopPlan {
    std::size_t index = 0;
    ProfileLoop loop;           // directed for climb or conventional milling
    ArcLengthPolyline lap;      // 3° polyline
    ArcLengthPolyline rampLap;  // 15° polyline
    std::vector<double> levels;
};

class ContourBuilder {
public:
    ContourBuilder(const ContourToolpathInput& in) : in_(in), frame_(in.profile.plane) {
        tabTop_ = (in.noTabs ? 0 : in.tabHeight) - in.depth;
        tabsInForce_ = in.tabHeight > 0 && in.tabWidth > 0 && in.tabCount > 0;
        span_ = (2 * in.toolRadius + in.tabWidth) / 2;
        slope_ = in.rampAngle > 0 ? std::tan(in.rampAngle * std::numbers::pi / 180) : 0;
    }

    std::vector<LoopPlan> plan(const Pass& pass) const {
        std::vector<LoopPlan> plans;
        const auto& loops = pass.profile->loops;
        for (std::size_t i = 0; i < loops.size(); ++i) {
            if (loops[i].empty()) continue;
            bool hole = i > 0;
            if ((in_.loopsChoice == 1 && hole) || (in_.loopsChoice == 2 && !hole)) continue;
            LoopPlan plan;
            plan.index = i;
            plan.levels = pass.levels;
            if (hole) {
                auto floor = pass.floors->find(static_cast<int>(i));
                if (floor != pass.floors->end()) {
                    double f = floor->second;
                    plan.levels.clear();
                    for (double h : pass.levels)
                        if (-h < f - 1e-6) plan.levels.push_back(h);
                    plan.levels.push_back(-f);
                }
            }
            ProfileLoop directed = counterClockwiseLoop(loops[i]);
            if (in_.climb != hole) directed = reversedLoop(directed);
            plan.lap = loopPolyline(directed, 3);
            if (hole && plan.lap.back().s < 2 * in_.toolRadius) continue;  // the tool does not fit
            plan.rampLap = loopPolyline(directed, 15);
            plan.loop = std::move(directed);
            plans.push_back(std::move(plan));
        }
        return plans;
    }

    // An upper bound of the moves a loop makes, to refuse runaway settings before making them.
    double estimatedMoves(const LoopPlan& plan) const {
        double perLevel = static_cast<double>(plan.loop.size()) + 6 + 4 * static_cast<double>(plan.rampLap.size());
        if (tabsInForce_ && plan.index == 0)
            perLevel += static_cast<double>(plan.lap.size()) + 4 * static_cast<double>(in_.tabCount) + 2;
        return perLevel * static_cast<double>(plan.levels.size()) + 2;
    }

    void cut(const Pass& pass, const LoopPlan& plan) {
        const double feed = pass.feed;
        bool hole = plan.index > 0;
        const MKProfileSeg& first = plan.loop.front();
        Point2D s{first.x1, first.y1};
        Point2D entry = s;
        if (in_.leadIn > 0) {
            Point2D t = segmentStartTangent(first);
            Point2D inward = loopSignedArea(plan.loop) > 0 ? Point2D{-t.y, t.x} : Point2D{t.y, -t.x};
            double lead = in_.leadIn;
            if (hole) {
                double cx = 0, cy = 0;
                std::size_t count = plan.lap.size() - 1;
                for (std::size_t k = 0; k < count; ++k) cx += plan.lap[k].p.x, cy += plan.lap[k].p.y;
                double divisor = plan.lap.size() < 3 ? 1.0 : static_cast<double>(count);
                lead = std::clamp(std::hypot(cx / divisor - s.x, cy / divisor - s.y) - 0.05, 0.0, in_.leadIn);
            } else {
                lead = -lead;
            }
            entry = {s.x + lead * inward.x, s.y + lead * inward.y};
        }
        bool leads = in_.leadIn > 0 && std::hypot(entry.x - s.x, entry.y - s.y) > 1e-9;

        MKVec3 safePoint = at(entry, in_.safe);
        if (firstLoop_) {
            start_ = safePoint;
            firstLoop_ = false;
        } else {
            moves_.push_back(rapidTo(safePoint));
        }

        const double loopLength = plan.lap.back().s;
        double p = 0;
        for (std::size_t level = 0; level < plan.levels.size(); ++level) {
            const double h = plan.levels[level];
            double r = (!in_.noTabs && h < tabTop_ - 1e-9) ? tabTop_ : h;
            double laps = 0;
            bool ramping = false;
            if (slope_ > 0 && r < p - 1e-9) {
                laps = std::ceil((p - r) / std::max(slope_ * loopLength, 1e-9));
                ramping = laps < 4;
            }
            double k = ramping ? p : h;
            moves_.push_back(feedTo(at(entry, k), in_.plunge));
            if (leads) moves_.push_back(leadTo(at(s, k), feed));
            if (ramping) {
                double n = std::max(laps, 1.0);
                double c = plan.rampLap.back().s;
                for (double j = 0; j < n; ++j) {
                    for (std::size_t q = 1; q < plan.rampLap.size(); ++q) {
                        double fraction = c > 0 ? (c * j + plan.rampLap[q].s) / (c * n) : (j + 1) / n;
                        Move m = feedTo(at(plan.rampLap[q].p, p - (p - r) * fraction), feed);
                        m.ramp = true;
                        moves_.push_back(m);
                    }
                }
                if (r > h + 1e-9) moves_.push_back(feedTo(at(s, h), in_.plunge));
            }
            bool tabbed = tabsInForce_ && plan.index == 0 && h < tabTop_ - 1e-9;
            if (tabbed) {
                tabbedLap(plan, h, level + 1 == plan.levels.size(), feed);
            } else {
                plainLap(plan.loop, h, feed);
            }
            if (leads) moves_.push_back(leadTo(at(entry, h), feed));
            p = h;
        }
        moves_.push_back(rapidTo(safePoint));
    }

    Toolpath finish() {
        Toolpath path;
        path.moves = straightenBadArcs(moves_, start_);
        path.toolId = in_.toolId;
        path.operationId = in_.operationId;
        path.start = start_;
        path.frame = in_.profile.plane;
        path.tabs = std::move(tabs_);
        return path;
    }

private:
    MKVec3 at(Point2D p, double height) const { return frame_.at(p.x, p.y, height); }

    Move leadTo(MKVec3 to, double feed) const {
        Move m = feedTo(to, feed);
        m.lead = true;
        return m;
    }

    void plainLap(const ProfileLoop& loop, double h, double feed) {
        for (const auto& segment : loop) {
            MKVec3 end = at({segment.x2, segment.y2}, h);
            if (segment.kind == MKProfileSeg::arc) {
                moves_.push_back(arcTo(segment.counterClockwise != 0, end, at({segment.cx, segment.cy}, h), feed));
            } else {
                moves_.push_back(feedTo(end, feed));
            }
        }
    }

    void tabbedLap(const LoopPlan& plan, double h, bool lastLevel, double feed) {
        const auto& lap = plan.lap;
        const double total = lap.back().s;
        const auto count = static_cast<double>(in_.tabCount);
        std::vector<double> bounds;
        for (int j = 0; j < in_.tabCount; ++j) {
            double centre = total * (j + 0.5) / count;
            bounds.push_back(centre - span_);
            bounds.push_back(centre + span_);
            if (lastLevel) {
                auto station = pointAlongPolyline(lap, centre);
                tabs_.push_back({station.point, station.direction, in_.tabWidth, 2 * in_.toolRadius, in_.tabHeight, h});
            }
        }
        std::sort(bounds.begin(), bounds.end());
        auto insideSpan = [&](double at) {
            for (int j = 0; j < in_.tabCount; ++j) {
                double centre = total * (j + 0.5) / count;
                if (at >= centre - span_ && at <= centre + span_) return true;
            }
            return false;
        };
        bool up = false;
        Point2D here = lap.front().p;
        for (std::size_t e = 0; e + 1 < lap.size(); ++e) {
            double s0 = lap[e].s, s1 = lap[e + 1].s;
            if (s1 - s0 <= 1e-9) continue;
            Point2D a = lap[e].p, b = lap[e + 1].p;
            std::vector<double> cuts;
            for (double bound : bounds)
                if (bound > s0 && bound < s1) cuts.push_back(bound);
            cuts.push_back(s1);
            double from = s0;
            for (double to : cuts) {
                bool inside = insideSpan((from + to) / 2);
                if (inside && !up) {
                    Move rise = feedTo(at(here, tabTop_), feed);
                    rise.tab = true;
                    moves_.push_back(rise);
                    up = true;
                } else if (!inside && up) {
                    Move drop = feedTo(at(here, h), in_.plunge);
                    drop.tab = true;
                    moves_.push_back(drop);
                    up = false;
                }
                double t = (to - s0) / (s1 - s0);
                here = to >= s1 ? b : Point2D{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
                Move along = feedTo(at(here, up ? tabTop_ : h), feed);
                along.tab = up;
                moves_.push_back(along);
                from = to;
            }
        }
        if (up) {
            // A span running past the lap's end: come back down so the lap ends at its level.
            Move drop = feedTo(at(here, h), in_.plunge);
            drop.tab = true;
            moves_.push_back(drop);
        }
    }

    const ContourToolpathInput& in_;
    UnitFrame frame_;
    double tabTop_ = 0;
    bool tabsInForce_ = false;
    double span_ = 0;
    double slope_ = 0;
    bool firstLoop_ = true;
    MKVec3 start_;
    std::vector<Move> moves_;
    std::vector<Toolpath::Tab> tabs_;
};

}  // namespace

Toolpath contourToolpath(const ContourToolpathInput& in) {
    Toolpath empty;
    empty.toolId = in.toolId;
    empty.operationId = in.operationId;
    empty.frame = in.profile.plane;
    for (double value : {in.depth, in.toolRadius, in.safe, in.leadIn, in.rampAngle, in.tabWidth, in.tabHeight})
        if (std::isnan(value)) return empty;

    auto levels = depthLevels(in.depth, in.stepdown);
    if (!levels) return tooManyPasses(std::move(empty));

    std::vector<Pass> passes;
    if (in.roughProfile) {
        passes.push_back({&*in.roughProfile, *levels, in.feed, &in.roughHoleFloors});
        passes.push_back({&in.profile, {levels->back()}, in.finishAtCuttingFeed ? in.feed : in.finishFeed,
                          &in.holeFloors});
    } else {
        passes.push_back({&in.profile, *levels, in.feed, &in.holeFloors});
    }

    ContourBuilder builder(in);
    std::vector<std::vector<LoopPlan>> plans;
    double estimate = 0;
    for (const auto& pass : passes) {
        plans.push_back(builder.plan(pass));
        for (const auto& plan : plans.back()) estimate += builder.estimatedMoves(plan);
    }
    if (!(estimate <= static_cast<double>(kMaxToolpathMoves))) return tooManyPasses(std::move(empty));

    for (std::size_t i = 0; i < passes.size(); ++i)
        for (const auto& plan : plans[i]) builder.cut(passes[i], plan);
    return builder.finish();
}

}  // namespace morvo
