#include "model/sketch/LoopGeometry.h"
#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace morvo {
namespace {

using WalkedLoop = Sketch::WalkedLoop;
using ProfileError = Sketch::ProfileError;

std::vector<MKProfileSeg> segsOf(const WalkedLoop& loop) {
    std::vector<MKProfileSeg> segs;
    for (const auto& walked : loop) segs.push_back(walked.seg);
    return segs;
}

double segmentLength(const MKProfileSeg& seg) {
    const double chord = std::hypot(seg.x2 - seg.x1, seg.y2 - seg.y1);
    switch (seg.kind) {
    case MKProfileSeg::arc: {
        // An arc whose end meets its start is a full turn, not nothing.
        const Point2D start = arcSegmentPoint(seg, 0), half = arcSegmentPoint(seg, 0.5);
        return std::hypot(half.x - start.x, half.y - start.y) + chord;
    }
    case MKProfileSeg::bezier:
        return std::hypot(seg.cx - seg.x1, seg.cy - seg.y1) + std::hypot(seg.c2x - seg.cx, seg.c2y - seg.cy) +
               std::hypot(seg.x2 - seg.c2x, seg.y2 - seg.c2y);
    default:
        return chord;
    }
}

// A loop whose every segment has no length (a line from a point back to the
// same point) encloses nothing and would make the kernel refuse the whole
// profile as unconnected.
bool enclosesNothing(const WalkedLoop& loop) {
    return std::all_of(loop.begin(), loop.end(), [](const auto& w) { return segmentLength(w.seg) < 1e-9; });
}

}  // namespace

std::optional<MKProfileSeg> Sketch::orientedSeg(const Segment& segment, std::int64_t from, std::int64_t to) const {
    const auto a = point(from), b = point(to);
    if (!a || !b) return std::nullopt;
    const bool forward = from == segment.start;
    if (segment.center) {
        const auto c = point(*segment.center);
        if (!c) return std::nullopt;
        return profileArc(a->x, a->y, b->x, b->y, c->x, c->y, forward);
    }
    if (segment.bezier) {
        const Point2D c1 = forward ? segment.bezier->first : segment.bezier->second;
        const Point2D c2 = forward ? segment.bezier->second : segment.bezier->first;
        return profileBezier(a->x, a->y, c1.x, c1.y, c2.x, c2.y, b->x, b->y);
    }
    return profileLine(a->x, a->y, b->x, b->y);
}

Sketch::WalkedLoop Sketch::walkedLoop(const std::vector<MKProfileSeg>& segments, std::int64_t entityId) {
    WalkedLoop loop;
    for (const auto& seg : segments) loop.push_back({seg, entityId});
    return loop;
}

std::vector<Sketch::Segment> Sketch::outlineSegments() const {
    std::vector<Segment> segments;
    for (const auto& l : lines.get())
        if (!l.isConstruction) segments.push_back({l.id, l.start, l.end, std::nullopt, std::nullopt, std::nullopt});
    for (const auto& a : arcs.get())
        if (!a.isConstruction) segments.push_back({a.id, a.start, a.end, a.center, std::nullopt, std::nullopt});
    for (const auto& piece : splineWalkSegments())
        segments.push_back({piece.id, piece.start, piece.end, std::nullopt, piece.bezier, piece.owner});
    return segments;
}

Sketch::WalkedProfile Sketch::walkOutline() const {
    const std::vector<Segment> segments = outlineSegments();
    if (segments.empty()) return std::vector<WalkedLoop>{};

    // Points join by identifier only: two points at one place stay apart.
    std::map<std::int64_t, std::vector<std::size_t>> adjacency;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        adjacency[segments[i].start].push_back(i);
        adjacency[segments[i].end].push_back(i);
    }
    for (const auto& [pointId, list] : adjacency)
        if (list.size() >= 3) return ProfileError::branchingVertex;

    std::vector<bool> used(segments.size(), false);
    auto farEnd = [&](std::size_t i, std::int64_t from) {
        return from == segments[i].start ? segments[i].end : segments[i].start;
    };
    auto following = [&](std::int64_t at, std::size_t current) -> std::optional<std::size_t> {
        for (std::size_t i : adjacency[at])
            if (segments[i].id != segments[current].id) return i;
        return std::nullopt;
    };

    // Marks the segment used and walks it from `at`; false when a point is missing.
    auto walk = [&](WalkedLoop& loop, std::size_t current, std::int64_t at) {
        used[current] = true;
        const auto seg = orientedSeg(segments[current], at, farEnd(current, at));
        if (seg) loop.push_back({*seg, segments[current].id});
        return seg.has_value();
    };

    std::vector<WalkedLoop> loops;
    for (const auto& [start, list] : adjacency) {
        if (list.size() != 1 || used[list[0]]) continue;
        WalkedLoop loop;
        std::int64_t at = start;
        std::size_t current = list[0];
        while (true) {
            const std::int64_t far = farEnd(current, at);
            if (!walk(loop, current, at)) return ProfileError::openChain;
            const auto next = following(far, current);
            if (!next) {
                at = far;
                break;
            }
            if (used[*next]) return ProfileError::openChain;
            at = far;
            current = *next;
        }
        const auto closing = constructionPath(at, start);
        if (!closing) return ProfileError::openChain;
        loop.insert(loop.end(), closing->begin(), closing->end());
        loops.push_back(std::move(loop));
    }

    for (std::size_t first = 0; first < segments.size(); ++first) {
        if (used[first]) continue;
        WalkedLoop loop;
        const std::int64_t origin = segments[first].start;
        std::int64_t at = origin;
        std::size_t current = first;
        while (true) {
            const std::int64_t far = farEnd(current, at);
            if (!walk(loop, current, at)) return ProfileError::openChain;
            if (far == origin) break;
            const auto next = following(far, current);
            if (!next || used[*next]) return ProfileError::openChain;
            at = far;
            current = *next;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

std::vector<Sketch::WalkedLoop> Sketch::dropInvertedLoops(const std::vector<Point2D>& seeds,
                                                          std::vector<WalkedLoop> loops) {
    if (seeds.empty() || loops.empty()) return loops;
    std::vector<Polygon> polygons;
    for (const auto& loop : loops) polygons.push_back(loopPolygon(segsOf(loop)));
    std::vector<bool> removed(loops.size(), false);
    for (const Point2D& seed : seeds) {
        std::vector<std::size_t> around;
        for (std::size_t i = 0; i < polygons.size(); ++i)
            if (polygonContains(polygons[i], seed)) around.push_back(i);
        if (around.empty()) continue;
        std::size_t innermost = around.front();
        for (std::size_t k = 1; k < around.size(); ++k)
            if (loopDepth(around[k], polygons, around) > loopDepth(innermost, polygons, around)) innermost = around[k];
        removed[innermost] = true;
    }
    std::vector<WalkedLoop> kept;
    for (std::size_t i = 0; i < loops.size(); ++i)
        if (!removed[i]) kept.push_back(std::move(loops[i]));
    return kept;
}

Sketch::WalkedProfile Sketch::walkedProfileLoops() const { return walkedProfileLoops(invertedSeeds.get()); }

Sketch::WalkedProfile Sketch::walkedProfileLoops(const std::vector<Point2D>& seeds) const {
    auto anyOutline = [](const auto& records) {
        return std::any_of(records.begin(), records.end(), [](const auto& r) { return !r.isConstruction; });
    };
    std::vector<WalkedLoop> walked;
    std::set<std::int64_t> consumed;
    if (anyOutline(lines.get()) || anyOutline(arcs.get()) || anyOutline(splines.get())) {
        WalkedProfile walk = walkOutline();
        if (auto* loops = std::get_if<std::vector<WalkedLoop>>(&walk)) {
            walked = std::move(*loops);
        } else {
            const ProfileError walkError = std::get<ProfileError>(walk);
            auto [arranged, circlesUsed] = arrangementProfile();
            if (const auto* arrangedError = std::get_if<ProfileError>(&arranged)) {
                if (*arrangedError != ProfileError::noClosedProfile) return *arrangedError;
                return walkError;
            }
            walked = std::move(std::get<std::vector<WalkedLoop>>(arranged));
            consumed = std::move(circlesUsed);
        }
    }

    std::vector<WalkedLoop> circleLoops;
    for (const auto& c : circles.get()) {
        if (c.isConstruction || c.isInverted || consumed.count(c.id)) continue;
        const auto centre = point(c.center);
        if (!centre || !(c.radius > 1e-9)) continue;
        const double cx = centre->x, cy = centre->y, r = c.radius;
        circleLoops.push_back(walkedLoop(
            {profileArc(cx + r, cy, cx - r, cy, cx, cy, true), profileArc(cx - r, cy, cx + r, cy, cx, cy, true)},
            c.id));
    }
    std::vector<WalkedLoop> ellipseLoops;
    for (const auto& e : ellipses.get()) {
        if (e.isConstruction) continue;
        const auto segs = ellipseSegments(e.id);
        if (!segs.empty()) ellipseLoops.push_back(walkedLoop(segs, e.id));
    }

    if (consumed.empty()) {
        std::vector<std::vector<MKProfileSeg>> all;
        for (const auto* group : {&circleLoops, &ellipseLoops, &walked})
            for (const auto& loop : *group) all.push_back(segsOf(loop));
        if (loopsCross(all)) {
            auto [arranged, circlesUsed] = arrangementProfile();
            if (auto* loops = std::get_if<std::vector<WalkedLoop>>(&arranged)) {
                walked = std::move(*loops);
                std::erase_if(circleLoops, [&, &circlesUsed = circlesUsed](const WalkedLoop& loop) {
                    const MKProfileSeg& first = loop.front().seg;
                    if (first.kind != MKProfileSeg::arc) return false;
                    for (std::int64_t circleId : circlesUsed) {
                        const auto c = circle(circleId);
                        const auto centre = c ? point(c->center) : std::nullopt;
                        if (centre && std::fabs(first.cx - centre->x) <= 1e-9 &&
                            std::fabs(first.cy - centre->y) <= 1e-9)
                            return true;
                    }
                    return false;
                });
            }
        }
    }

    std::vector<WalkedLoop> loops = std::move(circleLoops);
    loops.insert(loops.end(), ellipseLoops.begin(), ellipseLoops.end());
    loops.insert(loops.end(), walked.begin(), walked.end());
    loops = dropInvertedLoops(seeds, std::move(loops));
    std::erase_if(loops, enclosesNothing);
    if (loops.empty()) return ProfileError::noClosedProfile;
    return loops;
}

Sketch::Profile Sketch::profileLoops() const {
    WalkedProfile walked = walkedProfileLoops();
    if (const auto* error = std::get_if<ProfileError>(&walked)) return *error;
    std::vector<std::vector<MKProfileSeg>> loops;
    for (const auto& loop : std::get<std::vector<WalkedLoop>>(walked)) loops.push_back(segsOf(loop));
    return loops;
}

std::vector<std::vector<std::int64_t>> Sketch::profileLoopEntityIds() const {
    WalkedProfile walked = walkedProfileLoops();
    std::vector<std::vector<std::int64_t>> ids;
    if (const auto* loops = std::get_if<std::vector<WalkedLoop>>(&walked)) {
        for (const auto& loop : *loops) {
            ids.emplace_back();
            for (const auto& w : loop) ids.back().push_back(w.entityId);
        }
    }
    return ids;
}

std::string Sketch::profileErrorMessage(ProfileError error) const {
    switch (error) {
    case ProfileError::noClosedProfile: {
        auto anyOutline = [](const auto& records) {
            return std::any_of(records.begin(), records.end(), [](const auto& r) { return !r.isConstruction; });
        };
        if (!anyOutline(lines.get()) && !anyOutline(arcs.get()) && !anyOutline(circles.get()) &&
            !anyOutline(splines.get()) && !anyOutline(ellipses.get()))
            return "Draw a closed shape to extrude — construction lines are guides, not an outline";
        return "Draw a closed profile to extrude";
    }
    case ProfileError::openChain: {
        const std::size_t n = looseEnds().size();
        return "The shape isn't closed — " + std::to_string(n) + " loose end" + (n == 1 ? "" : "s") +
               ", marked in red. Join them, draw the missing side, or end them on a construction line and it "
               "closes along it";
    }
    case ProfileError::branchingVertex:
        return "A point joins more than two lines — the outline has to be one loop, so trim the extra away";
    case ProfileError::bridge:
        return "A line joins two shapes without enclosing anything — delete it, or close it into a shape";
    }
    return {};
}

}  // namespace morvo
