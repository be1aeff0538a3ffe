#include "model/cam/Toolpath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/cam/ProfileLoopGeometry.h"
#include "model/cam/ToolpathVectors.h"
#include "platform/text/NumberText.h"

namespace morvo {

using namespace toolpathvec;

namespace {

constexpr double kArcStepDegrees = 10;
constexpr double kUnfedRate = 1000;

// x, or the floor when x is below it or not a number.
double atLeast(double x, double floor) { return x >= floor ? x : floor; }

double moveRate(const Toolpath::Move& move, double rapidRate) {
    if (move.kind == Toolpath::Move::Kind::rapid) return atLeast(rapidRate, 1);
    return atLeast(move.feed.value_or(kUnfedRate), 1);
}

}  // namespace

bool Toolpath::Region::operator==(const Region& other) const {
    if (!(plane == other.plane) || thickness != other.thickness || throughMove != other.throughMove) return false;
    if (faces.size() != other.faces.size()) return false;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (!sameProfileLoops(faces[i], other.faces[i])) return false;
    return true;
}

bool Toolpath::operator==(const Toolpath& other) const {
    return moves == other.moves && toolId == other.toolId && operationId == other.operationId &&
           start == other.start && envelopes.size() == other.envelopes.size() &&
           regions.size() == other.regions.size() && tooManyPasses == other.tooManyPasses;
}

std::vector<Toolpath::Move> straightenBadArcs(const std::vector<Toolpath::Move>& moves, const MKVec3& start) {
    std::vector<Toolpath::Move> result = moves;
    MKVec3 p = start;
    for (auto& move : result) {
        if (move.isArc() && move.centre) {
            double h = distance(p, *move.centre);
            double g = distance(move.to, *move.centre);
            if (std::abs(h - g) > 0.01 * std::max(h, g) + 0.02) {
                move.kind = Toolpath::Move::Kind::feed;
                move.centre.reset();
            }
        }
        p = move.to;
    }
    return result;
}

Toolpath::Role Toolpath::role(const Move& move, const MKVec3& from) const {
    if (move.kind == Move::Kind::rapid) return Role::rapid;
    if (move.lead) return Role::lead;
    if (move.ramp) return Role::ramp;
    if (move.isArc()) return Role::cut;
    MKVec3 d = move.to - from;
    double l = length(d);
    if (l <= 1e-9) return Role::cut;
    if (!frame) return Role::plunge;
    MKVec3 n = unit(planeNormal(*frame));
    return std::abs(dot((1.0 / l) * d, n)) > 0.999 ? Role::plunge : Role::cut;
}

MKVec3 Toolpath::arcAxis(const Move& arc, const MKVec3& from) const {
    MKVec3 c = arc.centre.value_or(MKVec3{});
    MKVec3 radial = from - c;
    double a = length(radial);
    MKVec3 w;
    bool chosen = false;
    if (frame && a > 0) {
        MKVec3 n = planeNormal(*frame);
        if (length(n) > 1e-9) {
            n = unit(n);
            if (std::abs(dot((1.0 / a) * radial, n)) < 0.5) {
                w = n;
                chosen = true;
            }
        }
    }
    if (!chosen) {
        MKVec3 turn = cross(radial, arc.to - c);
        if (length(turn) > 1e-9) {
            w = unit(turn);
        } else if (0.9 * a > std::abs(from.z - c.z)) {
            w = unit(cross(radial, MKVec3{0, 0, 1}));
        } else {
            w = unit(cross(radial, MKVec3{1, 0, 0}));
        }
    }
    return arc.kind == Move::Kind::arcCW ? -w : w;
}

namespace {

// The straight segments of one move starting at p, as the toolpath's
// segments query makes them.
void appendMoveSegments(const Toolpath& path, const Toolpath::Move& move, const MKVec3& p, double stepDegrees,
                        std::vector<Toolpath::Segment>& out) {
    using Kind = Toolpath::Move::Kind;
    Toolpath::Role role = path.role(move, p);
    if (!move.isArc()) {
        out.push_back({p, move.to, move.kind != Kind::rapid, role});
        return;
    }
    bool fits = false;
    double a = 0;
    MKVec3 c;
    if (move.centre) {
        c = *move.centre;
        a = distance(p, c);
        double b = distance(move.to, c);
        fits = a > 1e-9 && std::abs(a - b) <= 0.01 * a + 0.02;
    }
    if (!fits) {
        out.push_back({p, move.to, true, role});
        return;
    }
    MKVec3 w = path.arcAxis(move, p);
    MKVec3 u = (1.0 / a) * (p - c);
    MKVec3 v = cross(w, u);
    MKVec3 e = move.to - c;
    double theta = std::atan2(dot(e, v), dot(e, u));
    if (theta <= 1e-9) theta += 2 * std::numbers::pi;
    double step = (stepDegrees > 0 ? stepDegrees : kArcStepDegrees) * std::numbers::pi / 180;
    auto n = static_cast<std::int64_t>(std::max(1.0, std::ceil(theta / step)));
    MKVec3 previous = p;
    for (std::int64_t j = 1; j <= n; ++j) {
        MKVec3 point = move.to;
        if (j < n) {
            double angle = theta * static_cast<double>(j) / static_cast<double>(n);
            point = c + a * (std::cos(angle) * u + std::sin(angle) * v);
        }
        out.push_back({previous, point, true, role});
        previous = point;
    }
}

// The segments of one move timed on its own, as a one-move toolpath with the
// same frame: a misfit arc is straightened first.
std::vector<Toolpath::Segment> oneMoveSegments(const Toolpath& path, const Toolpath::Move& move, const MKVec3& from) {
    Toolpath single;
    single.frame = path.frame;
    single.start = from;
    single.moves = straightenBadArcs({move}, from);
    std::vector<Toolpath::Segment> out;
    appendMoveSegments(single, single.moves.front(), from, kArcStepDegrees, out);
    return out;
}

double moveMinutes(const Toolpath& path, const Toolpath::Move& move, const MKVec3& from, double rapidRate) {
    double total = 0;
    for (const auto& segment : oneMoveSegments(path, move, from)) total += distance(segment.from, segment.to);
    return total / moveRate(move, rapidRate);
}

}  // namespace

std::vector<Toolpath::Segment> Toolpath::segments(double maxStepDegrees) const {
    std::vector<Segment> out;
    out.reserve(moves.size());
    MKVec3 p = start;
    for (const auto& move : moves) {
        appendMoveSegments(*this, move, p, maxStepDegrees, out);
        p = move.to;
    }
    return out;
}

double Toolpath::cuttingLength() const {
    double total = 0;
    for (const auto& segment : segments(kArcStepDegrees))
        if (segment.cutting) total += distance(segment.from, segment.to);
    return total;
}

double Toolpath::minutes(double rapidRate) const {
    double total = 0;
    MKVec3 p = start;
    for (const auto& move : moves) {
        total += moveMinutes(*this, move, p, rapidRate);
        p = move.to;
    }
    return total;
}

std::vector<Toolpath::TimedSegment> Toolpath::timedSegments(double rapidRate) const {
    std::vector<TimedSegment> out;
    MKVec3 p = start;
    for (const auto& move : moves) {
        double rate = moveRate(move, rapidRate);
        for (const auto& segment : oneMoveSegments(*this, move, p))
            out.push_back({segment.from, segment.to, segment.role, distance(segment.from, segment.to) / rate});
        p = move.to;
    }
    return out;
}

std::vector<Toolpath::Stroke> Toolpath::progress(double minutesDone, double rapidRate) const {
    std::vector<Stroke> out;
    double total = 0;
    for (const auto& segment : timedSegments(rapidRate)) {
        if (segment.minutes <= 0 || total + segment.minutes <= minutesDone) {
            out.push_back({segment.from, segment.to, segment.role});
            total += std::max(segment.minutes, 0.0);
            continue;
        }
        double f = std::clamp((minutesDone - total) / segment.minutes, 0.0, 1.0);
        if (f > 0) out.push_back({segment.from, segment.from + f * (segment.to - segment.from), segment.role});
        break;
    }
    return out;
}

std::vector<Toolpath::SimulationLevel> Toolpath::simulationLevels(double rapidRate) const {
    std::vector<SimulationLevel> out;
    if (!envelopes.empty() || !drillCuts.empty() || chamfer || !frame) return out;
    double rate = atLeast(rapidRate, 1);
    if (!regions.empty()) {
        std::vector<double> after(moves.size() + 1, 0.0);
        MKVec3 p = start;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            after[i + 1] = after[i] + moveMinutes(*this, moves[i], p, rate);
            p = moves[i].to;
        }
        for (const auto& region : regions) {
            if (region.throughMove == std::numeric_limits<std::int64_t>::max() || region.throughMove < -1) continue;
            std::int64_t k = region.throughMove + 1;
            if (k > static_cast<std::int64_t>(moves.size())) continue;
            out.push_back({k, after[static_cast<std::size_t>(k)]});
        }
        return out;
    }
    if (!bores.empty()) return out;
    bool inCut = false;
    double before = 0;
    MKVec3 p = start;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        Role r = role(moves[i], p);
        if (inCut && (r == Role::rapid || r == Role::plunge || r == Role::ramp)) {
            out.push_back({static_cast<std::int64_t>(i), before});
            inCut = false;
        }
        if (r == Role::cut) inCut = true;
        before += moveMinutes(*this, moves[i], p, rate);
        p = moves[i].to;
    }
    return out;
}

Toolpath Toolpath::prefix(std::int64_t count) const {
    Toolpath result = *this;
    auto keep = static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(moves.size())));
    result.moves.resize(keep);
    std::erase_if(result.regions, [count](const Region& region) { return region.throughMove >= count; });
    return result;
}

std::vector<Toolpath::Band> Toolpath::bands() const {
    std::vector<Band> out;
    if (!envelopes.empty()) {
        for (const auto& envelope : envelopes) out.push_back({envelope.plane, envelope.loop, envelope.thickness, true});
        return out;
    }
    if (!frame) return out;
    const MKVec3 origin = planeOrigin(*frame);
    const MKVec3 n = unit(planeNormal(*frame));
    const MKVec3 u = unit(planeU(*frame));
    const MKVec3 v = cross(n, u);
    auto depthOf = [&](const MKVec3& q) { return dot(q - origin, n); };
    auto planar = [&](const MKVec3& q) { return Point2D{dot(q - origin, u), dot(q - origin, v)}; };

    ProfileLoop run;
    double runDepth = depthOf(start);
    std::optional<double> slabTop;
    bool open = false;

    // Ends the run; true when it made a band.
    auto endRun = [&]() {
        if (run.empty()) return false;
        Point2D first{run.front().x1, run.front().y1};
        Point2D last{run.back().x2, run.back().y2};
        bool closed = run.size() > 1 && std::hypot(last.x - first.x, last.y - first.y) <= 1e-6;
        double thickness = slabTop ? *slabTop - runDepth : 0.0;
        if (!(thickness >= 0.01)) thickness = 0.01;
        MKPlane plane = *frame;
        MKVec3 moved = origin + (runDepth + thickness) * n;
        plane.originX = moved.x, plane.originY = moved.y, plane.originZ = moved.z;
        out.push_back({plane, closed ? counterClockwiseLoop(run) : run, thickness, closed});
        run.clear();
        return true;
    };
    auto addStraight = [&](const MKVec3& from, const MKVec3& to) {
        Point2D a = planar(from), b = planar(to);
        if (std::hypot(b.x - a.x, b.y - a.y) > 1e-9) run.push_back(profileLine(a.x, a.y, b.x, b.y));
    };

    MKVec3 p = start;
    for (const auto& move : moves) {
        double change = depthOf(move.to) - depthOf(p);
        bool changesDepth = std::abs(change) > 1e-9;
        if (move.kind == Move::Kind::rapid) {
            endRun();
            slabTop.reset();
            open = false;
        } else if (move.lead || move.ramp) {
            if (changesDepth) {
                double ended = runDepth;
                if (endRun()) slabTop = ended;
                runDepth = depthOf(move.to);
            }
            open = true;
        } else if (move.tab && open) {
            addStraight(p, move.to);
        } else if (changesDepth) {
            double ended = runDepth;
            if (endRun()) {
                slabTop = ended;
            } else if (!slabTop) {
                slabTop = std::min(materialTop, depthOf(p));
            }
            runDepth = depthOf(move.to);
            open = true;
        } else {
            if (move.isArc() && move.centre) {
                Point2D a = planar(p), b = planar(move.to), c = planar(*move.centre);
                run.push_back(profileArc(a.x, a.y, b.x, b.y, c.x, c.y, move.kind == Move::Kind::arcCCW));
            } else if (distance(p, move.to) >= 1e-6) {
                addStraight(p, move.to);
            }
            open = true;
        }
        p = move.to;
    }
    endRun();
    return out;
}

std::vector<Toolpath::BandLoop> Toolpath::bandLoops() const {
    std::vector<BandLoop> out;
    for (auto& band : bands()) out.push_back({band.plane, std::move(band.loop), band.thickness});
    return out;
}

std::vector<Toolpath::StraightFeed> Toolpath::straightFeeds() const {
    std::vector<StraightFeed> out;
    MKVec3 p = start;
    for (const auto& move : moves) {
        if (move.kind == Move::Kind::feed) out.push_back({p, move.to, move.diameter});
        p = move.to;
    }
    return out;
}

std::string CAMCheck::summary() const {
    std::vector<std::string> parts;
    parts.push_back(gouge > 0.05 ? cformat("\u26A0 GOUGE \u2014 %.2f cm\u00B3 of the part cut", gouge / 1000)
                                 : std::string("no gouge"));
    if (!rapidCollisions.empty()) {
        auto n = rapidCollisions.size();
        parts.push_back("\u26A0 " + std::to_string(n) + " rapid" + (n == 1 ? "" : "s") + " through stock");
    }
    parts.push_back(cformat("%.2f cm\u00B3 left to cut", remaining / 1000));
    if (free > 0.05) parts.push_back(cformat("%.1f cm\u00B3 falls away", free / 1000));
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? " \u00B7 " : "") + parts[i];
    return text;
}

}  // namespace morvo
