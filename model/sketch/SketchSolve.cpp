#include "model/sketch/Sketch.h"

#include "kernel/MKKernel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvo {
namespace {

constexpr const char* kPointNotANumber = "The solver returned a point that is not a number";
constexpr const char* kRadiusNotANumber = "The solver returned a radius that is not a number";
constexpr const char* kIdentifiersTooLarge = "The sketch's identifiers are too large to solve";

bool fitsSolver(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The sketch as solver records. Absent when an identifier or reference does
// not fit the solver's 32 bits (only a damaged or crafted file gets there).
struct Packed {
    MKBytes points, lines, arcs, circles, ellipses, constraints;
    std::int32_t dragged = 0;
};

std::optional<Packed> pack(const Sketch& sketch, std::optional<std::int64_t> draggedPointId) {
    bool fits = true;
    auto narrow = [&fits](std::int64_t value) {
        if (!fitsSolver(value)) fits = false;
        return static_cast<std::int32_t>(value);
    };
    std::vector<MKSolvePoint> points;
    for (const auto& p : sketch.points.get()) points.push_back({narrow(p.id), p.x, p.y});
    std::vector<MKSolveLine> lines;
    for (const auto& l : sketch.lines.get()) lines.push_back({narrow(l.id), narrow(l.start), narrow(l.end)});
    std::vector<MKSolveArc> arcs;
    for (const auto& a : sketch.arcs.get())
        arcs.push_back({narrow(a.id), narrow(a.center), narrow(a.start), narrow(a.end)});
    std::vector<MKSolveCircle> circles;
    for (const auto& c : sketch.circles.get()) circles.push_back({narrow(c.id), narrow(c.center), c.radius});
    std::vector<MKSolveEllipse> ellipses;
    for (const auto& e : sketch.ellipses.get())
        ellipses.push_back({narrow(e.id), narrow(e.center), e.majorRadius, e.minorRadius, e.rotation});
    std::vector<MKSolveConstraint> constraints;
    for (const auto& c : sketch.constraints.get()) {
        if (c.isDriven) continue;  // a reference dimension never moves geometry
        constraints.push_back({narrow(c.id), static_cast<std::int32_t>(c.kind), c.value, narrow(c.pointA),
                               narrow(c.pointB), narrow(c.entityA), narrow(c.entityB), c.other, c.other2});
    }
    const std::int32_t dragged = narrow(draggedPointId.value_or(0));
    if (!fits) return std::nullopt;
    return Packed{packRecords(points),
                  packRecords(lines),
                  packRecords(arcs),
                  packRecords(circles),
                  packRecords(ellipses),
                  packRecords(constraints),
                  dragged};
}

double distanceBetween(const SketchPoint& a, const SketchPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

bool Sketch::solve(std::optional<std::int64_t> draggedPointId) {
    if (points->empty()) {
        degreesOfFreedom.set(0);
        solveSucceeded.set(true);
        failedConstraintIds.set({});
        solveInvalidReason.set(std::nullopt);
        return true;
    }

    const std::optional<Packed> packed = pack(*this, draggedPointId);
    if (!packed) {
        degreesOfFreedom.set(0);
        solveSucceeded.set(false);
        failedConstraintIds.set({});
        solveInvalidReason.set(kIdentifiersTooLarge);
        refreshDrivenValues();
        return false;
    }

    const MKSolveOutcome outcome =
        MKKernel::solveSketchWithPoints(packed->points, packed->lines, packed->arcs, packed->circles, packed->ellipses,
                                        packed->constraints, packed->dragged);
    degreesOfFreedom.set(outcome.degreesOfFreedom());
    solveSucceeded.set(outcome.succeeded());
    failedConstraintIds.set(
        std::set<std::int64_t>(outcome.failedConstraintIds().begin(), outcome.failedConstraintIds().end()));
    solveInvalidReason.set(std::nullopt);
    if (!outcome.succeeded()) {
        refreshDrivenValues();
        return false;
    }

    const auto solvedPoints = unpackRecords<MKSolvePoint>(outcome.points());
    const auto solvedCircles = unpackRecords<MKSolveCircle>(outcome.circles());
    const char* unusable = nullptr;
    if (std::any_of(solvedPoints.begin(), solvedPoints.end(),
                    [](const MKSolvePoint& p) { return !std::isfinite(p.u) || !std::isfinite(p.v); }))
        unusable = kPointNotANumber;
    else if (std::any_of(solvedCircles.begin(), solvedCircles.end(),
                         [](const MKSolveCircle& c) { return !std::isfinite(c.radius); }))
        unusable = kRadiusNotANumber;
    if (unusable) {
        solveSucceeded.set(false);
        solveInvalidReason.set(std::string(unusable));
        refreshDrivenValues();
        return false;
    }

    auto indexOf = [](const auto& records, std::int64_t recordId) -> std::ptrdiff_t {
        auto it = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.id == recordId; });
        return it == records.end() ? -1 : it - records.begin();
    };
    for (const auto& solved : solvedPoints) {
        const std::ptrdiff_t index = indexOf(points.get(), solved.pointId);
        if (index < 0) continue;
        points.edit([&](auto& all) { all[index].x = solved.u; });
        points.edit([&](auto& all) { all[index].y = solved.v; });
    }
    for (const auto& solved : solvedCircles) {
        const std::ptrdiff_t index = indexOf(circles.get(), solved.circleId);
        if (index >= 0) circles.edit([&](auto& all) { all[index].radius = solved.radius; });
    }
    for (const auto& solved : unpackRecords<MKSolveEllipse>(outcome.ellipses())) {
        if (!std::isfinite(solved.majorRadius) || !std::isfinite(solved.minorRadius)) continue;
        const std::ptrdiff_t index = indexOf(ellipses.get(), solved.ellipseId);
        if (index < 0) continue;
        ellipses.edit([&](auto& all) { all[index].majorRadius = solved.majorRadius; });
        ellipses.edit([&](auto& all) { all[index].minorRadius = solved.minorRadius; });
    }

    refreshDrivenValues();
    solveInvalidReason.set(degenerateGeometryReason());
    return true;
}

void Sketch::refreshDrivenValues() {
    const std::size_t count = constraints->size();
    for (std::size_t index = 0; index < count; ++index) {
        const SketchConstraint c = constraints.get()[index];
        if (!c.isDriven) continue;
        std::optional<double> value;
        switch (c.kind) {
        case MKConstraintKind::distance: {
            const auto a = point(c.pointA), b = point(c.pointB);
            if (a && b) value = distanceBetween(*a, *b);
            break;
        }
        case MKConstraintKind::diameter:
            if (const auto round = circle(c.entityA)) {
                value = 2 * round->radius;
            } else if (const auto a = arc(c.entityA)) {
                // An arc's radius is its centre-to-start distance.
                const auto centre = point(a->center), start = point(a->start);
                if (centre && start) value = 2 * distanceBetween(*centre, *start);
            }
            break;
        case MKConstraintKind::angle: {
            const auto la = line(c.entityA), lb = line(c.entityB);
            if (!la || !lb) break;
            const auto sa = point(la->start), ea = point(la->end), sb = point(lb->start), eb = point(lb->end);
            if (!sa || !ea || !sb || !eb) break;
            const double ax = ea->x - sa->x, ay = ea->y - sa->y, bx = eb->x - sb->x, by = eb->y - sb->y;
            const double la2 = std::hypot(ax, ay), lb2 = std::hypot(bx, by);
            // A line of no length has no direction; keep the last angle
            // rather than store a value that is not a number.
            if (la2 == 0 || lb2 == 0) break;
            const double cosine = std::clamp((ax * bx + ay * by) / (la2 * lb2), -1.0, 1.0);
            value = std::acos(cosine) * 180 / M_PI;
            break;
        }
        default:
            break;
        }
        if (value) constraints.edit([&](auto& all) { all[index].value = *value; });
    }
}

std::optional<std::string> Sketch::degenerateGeometryReason() const {
    constexpr double tiny = 1e-4;
    for (const auto& c : circles.get())
        if (c.radius < tiny) return "A circle solved to no radius";
    for (const auto& l : lines.get()) {
        const auto s = point(l.start), e = point(l.end);
        if (s && e && distanceBetween(*s, *e) < tiny) return "A line solved to no length";
    }
    for (const auto& a : arcs.get()) {
        const auto c = point(a.center), s = point(a.start);
        if (c && s && distanceBetween(*c, *s) < tiny) return "An arc solved to no radius";
    }
    return std::nullopt;
}

SolveBadge Sketch::solveBadge() const {
    if (!solveSucceeded.get()) return {"conflict", "Constraints conflict — the last one was rejected", 2};
    if (!solveInvalidReason.get()) return {"ok", "Solver state", 0};
    return {"degenerate",
            *solveInvalidReason.get() + " — the constraints agree, but the shape they describe has nothing in it", 1};
}

}  // namespace morvo
