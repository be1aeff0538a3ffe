// The solver in its plain dense form: every Jacobian column re-evaluates every
// row, the normal matrix is n x n and each try is one Gaussian elimination with
// partial pivoting, and the rank runs over the whole Jacobian. The tests hold
// the sparse solver to this reference.
#include "kernel/solver/tests/DenseSolveReference.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace morvo {
namespace {

struct Vec2 {
    double u = 0;
    double v = 0;
};

Vec2 operator-(Vec2 a, Vec2 b) { return {a.u - b.u, a.v - b.v}; }
double cross(Vec2 p, Vec2 q) { return p.u * q.v - p.v * q.u; }
double dot(Vec2 p, Vec2 q) { return p.u * q.u + p.v * q.v; }
double length(Vec2 p) { return std::hypot(p.u, p.v); }

constexpr double kFailTolerance = 1e-5;
constexpr double kShortLine = 1e-12;

struct Rows {
    std::vector<double> values;
    std::vector<std::int32_t> ids;  // > 0: a constraint; 0: drag; < 0: an arc's own rule

    void add(double value, std::int32_t id) {
        values.push_back(value);
        ids.push_back(id);
    }
    double sumOfSquares() const {
        double sum = 0;
        for (double r : values) sum += r * r;
        return sum;
    }
};

struct SolveSystem {
    const std::vector<MKSolvePoint>& points;
    const std::vector<MKSolveLine>& lineList;
    const std::vector<MKSolveArc>& arcList;
    const std::vector<MKSolveCircle>& circleList;
    const std::vector<MKSolveEllipse>& ellipseList;
    const std::vector<MKSolveConstraint>& constraints;

    SolveSystem(const std::vector<MKSolvePoint>& p, const std::vector<MKSolveLine>& l, const std::vector<MKSolveArc>& a,
                const std::vector<MKSolveCircle>& c, const std::vector<MKSolveEllipse>& e,
                const std::vector<MKSolveConstraint>& k)
        : points(p), lineList(l), arcList(a), circleList(c), ellipseList(e), constraints(k) {}

    std::map<std::int32_t, Vec2> pointInput;
    std::map<std::int32_t, double> circleRadiusInput;
    std::map<std::int32_t, MKSolveCircle> circles;
    std::map<std::int32_t, MKSolveEllipse> ellipses;
    std::map<std::int32_t, MKSolveLine> lines;
    std::map<std::int32_t, MKSolveArc> arcs;
    std::set<std::int32_t> fixedPoints;

    // Variable index by identifier (a repeated identifier maps to its last
    // element) and by array element (-1: no variable).
    std::map<std::int32_t, int> pointVar, circleVar, ellipseVar;
    std::vector<int> pointElementVar, circleElementVar, ellipseElementVar;
    int n = 0;

    std::set<std::int32_t> invalid;
    bool drag = false;
    std::int32_t draggedPointId = 0;

    bool knownPoint(std::int32_t id) const { return pointInput.count(id) != 0; }

    Vec2 pointPosition(std::int32_t id, const std::vector<double>& x) const {
        if (auto it = pointVar.find(id); it != pointVar.end()) return {x[it->second], x[it->second + 1]};
        if (auto it = pointInput.find(id); it != pointInput.end()) return it->second;
        return {};
    }

    std::optional<std::pair<Vec2, Vec2>> lineEnds(std::int32_t id, const std::vector<double>& x) const {
        auto it = lines.find(id);
        if (it == lines.end()) return std::nullopt;
        return std::make_pair(pointPosition(it->second.startPointId, x), pointPosition(it->second.endPointId, x));
    }

    std::optional<Vec2> lineDirection(std::int32_t id, const std::vector<double>& x) const {
        auto ends = lineEnds(id, x);
        if (!ends) return std::nullopt;
        Vec2 d = ends->second - ends->first;
        if (length(d) <= kShortLine) return std::nullopt;
        return d;
    }

    double entityRadius(std::int32_t id, const std::vector<double>& x) const {
        if (auto it = arcs.find(id); it != arcs.end())
            return length(pointPosition(it->second.startPointId, x) - pointPosition(it->second.centerPointId, x));
        if (auto it = circleVar.find(id); it != circleVar.end()) return x[it->second];
        if (auto it = circleRadiusInput.find(id); it != circleRadiusInput.end()) return it->second;
        return 0;
    }

    Vec2 entityCentre(std::int32_t id, const std::vector<double>& x) const {
        if (auto it = arcs.find(id); it != arcs.end()) return pointPosition(it->second.centerPointId, x);
        if (auto it = circles.find(id); it != circles.end()) return pointPosition(it->second.centerPointId, x);
        return {};
    }

    struct Axes {
        double major = 0, minor = 0, rotation = 0;
    };
    Axes ellipseAxes(std::int32_t id, const std::vector<double>& x) const {
        auto it = ellipses.find(id);
        if (it == ellipses.end()) return {};
        Axes axes{it->second.majorRadius, it->second.minorRadius, it->second.rotation};
        if (auto var = ellipseVar.find(id); var != ellipseVar.end()) {
            axes.major = x[var->second];
            axes.minor = x[var->second + 1];
        }
        return axes;
    }

    bool entityInvalid(std::int32_t id) const {
        auto refersToMissing = [&](std::int32_t pointId) { return pointId > 0 && !knownPoint(pointId); };
        if (auto it = lines.find(id); it != lines.end())
            return refersToMissing(it->second.startPointId) || refersToMissing(it->second.endPointId);
        if (auto it = arcs.find(id); it != arcs.end())
            return refersToMissing(it->second.centerPointId) || refersToMissing(it->second.startPointId) ||
                   refersToMissing(it->second.endPointId);
        if (auto it = circles.find(id); it != circles.end()) return refersToMissing(it->second.centerPointId);
        if (auto it = ellipses.find(id); it != ellipses.end()) return refersToMissing(it->second.centerPointId);
        return true;
    }
};

void buildSolveSystem(SolveSystem& s) {
    for (const auto& p : s.points) s.pointInput[p.pointId] = {p.u, p.v};
    for (const auto& c : s.circleList) s.circleRadiusInput[c.circleId] = c.radius;
    for (const auto& c : s.constraints)
        if (c.kind == static_cast<std::int32_t>(MKConstraintKind::fixed)) s.fixedPoints.insert(c.pointA);

    for (const auto& p : s.points) {
        int var = -1;
        if (!s.fixedPoints.count(p.pointId)) {
            var = s.n;
            s.pointVar[p.pointId] = var;
            s.n += 2;
        }
        s.pointElementVar.push_back(var);
    }
    for (const auto& c : s.circleList) {
        int var = -1;
        if (s.knownPoint(c.centerPointId)) {
            var = s.n;
            s.circleVar[c.circleId] = var;
            s.n += 1;
        }
        s.circleElementVar.push_back(var);
    }
    for (const auto& e : s.ellipseList) {
        int var = -1;
        if (s.knownPoint(e.centerPointId)) {
            var = s.n;
            s.ellipseVar[e.ellipseId] = var;
            s.n += 2;
        }
        s.ellipseElementVar.push_back(var);
    }

    for (const auto& l : s.lineList) s.lines[l.lineId] = l;
    for (const auto& a : s.arcList) s.arcs[a.arcId] = a;
    for (const auto& c : s.circleList) s.circles[c.circleId] = c;
    for (const auto& e : s.ellipseList) s.ellipses[e.ellipseId] = e;

    for (const auto& c : s.constraints) {
        bool bad = (c.pointA > 0 && !s.knownPoint(c.pointA)) || (c.pointB > 0 && !s.knownPoint(c.pointB)) ||
                   (c.entityA > 0 && s.entityInvalid(c.entityA)) || (c.entityB > 0 && s.entityInvalid(c.entityB));
        if (c.kind == static_cast<std::int32_t>(MKConstraintKind::sharedMidpoint))
            bad = bad || (c.other > 0 && !s.knownPoint(c.other)) || (c.other2 > 0 && !s.knownPoint(c.other2));
        if (bad) s.invalid.insert(c.constraintId);
    }
}

std::vector<double> initialVariables(const SolveSystem& s) {
    std::vector<double> x(s.n, 0.0);
    for (std::size_t i = 0; i < s.points.size(); ++i) {
        if (int var = s.pointElementVar[i]; var >= 0) {
            x[var] = s.points[i].u;
            x[var + 1] = s.points[i].v;
        }
    }
    for (std::size_t i = 0; i < s.circleList.size(); ++i)
        if (int var = s.circleElementVar[i]; var >= 0) x[var] = s.circleList[i].radius;
    for (std::size_t i = 0; i < s.ellipseList.size(); ++i) {
        if (int var = s.ellipseElementVar[i]; var >= 0) {
            x[var] = s.ellipseList[i].majorRadius;
            x[var + 1] = s.ellipseList[i].minorRadius;
        }
    }
    return x;
}

// Angle residual in radians, folded so a direction and its reverse both hold.
double angleResidual(Vec2 da, Vec2 db, double degrees) {
    double theta = std::atan2(cross(da, db), dot(da, db)) - degrees * M_PI / 180.0;
    while (theta > M_PI) theta -= 2 * M_PI;
    while (theta < -M_PI) theta += 2 * M_PI;
    if (std::fabs(theta) > M_PI / 2) theta += theta > 0 ? -M_PI : M_PI;
    return theta;
}

void addConstraintRows(const SolveSystem& s, const MKSolveConstraint& c, const std::vector<double>& x, Rows& rows) {
    const std::int32_t id = c.constraintId;
    const Vec2 a = s.pointPosition(c.pointA, x);
    const Vec2 b = s.pointPosition(c.pointB, x);
    switch (static_cast<MKConstraintKind>(c.kind)) {
    case MKConstraintKind::coincident:
        rows.add(a.u - b.u, id);
        rows.add(a.v - b.v, id);
        break;
    case MKConstraintKind::horizontal:
        if (auto ends = s.lineEnds(c.entityA, x)) rows.add(ends->first.v - ends->second.v, id);
        break;
    case MKConstraintKind::vertical:
        if (auto ends = s.lineEnds(c.entityA, x)) rows.add(ends->first.u - ends->second.u, id);
        break;
    case MKConstraintKind::distance:
        rows.add(length(b - a) - c.value, id);
        break;
    case MKConstraintKind::diameter:
        rows.add(2 * s.entityRadius(c.entityA, x) - c.value, id);
        break;
    case MKConstraintKind::equalLength: {
        auto la = s.lineEnds(c.entityA, x), lb = s.lineEnds(c.entityB, x);
        if (la && lb) rows.add(length(la->second - la->first) - length(lb->second - lb->first), id);
        break;
    }
    case MKConstraintKind::perpendicular:
    case MKConstraintKind::parallel: {
        auto da = s.lineDirection(c.entityA, x), db = s.lineDirection(c.entityB, x);
        if (!da || !db) break;
        const double scale = length(*da) * length(*db);
        const bool perpendicular = c.kind == static_cast<std::int32_t>(MKConstraintKind::perpendicular);
        rows.add((perpendicular ? dot(*da, *db) : cross(*da, *db)) / scale, id);
        break;
    }
    case MKConstraintKind::pointOnLine:
    case MKConstraintKind::splineTangent: {
        auto ends = s.lineEnds(c.entityA, x);
        if (!ends) break;
        const Vec2 d = ends->second - ends->first;
        if (length(d) <= kShortLine) break;
        rows.add(cross(a - ends->first, d) / length(d), id);
        break;
    }
    case MKConstraintKind::fixed:
        break;
    case MKConstraintKind::lineTangent: {
        auto ends = s.lineEnds(c.entityB, x);
        if (!ends) break;
        const Vec2 d = ends->second - ends->first;
        if (length(d) <= kShortLine) break;
        rows.add(
            std::fabs(cross(s.entityCentre(c.entityA, x) - ends->first, d)) / length(d) - s.entityRadius(c.entityA, x),
            id);
        break;
    }
    case MKConstraintKind::circleTangent: {
        const double ra = s.entityRadius(c.entityA, x), rb = s.entityRadius(c.entityB, x);
        const double t = c.other == 0 ? ra + rb : std::fabs(ra - rb);
        rows.add(length(s.entityCentre(c.entityB, x) - s.entityCentre(c.entityA, x)) - t, id);
        break;
    }
    case MKConstraintKind::symmetric: {
        auto ends = s.lineEnds(c.entityA, x);
        if (!ends) break;
        const Vec2 d = ends->second - ends->first;
        const double len = length(d);
        if (len <= kShortLine) break;
        const Vec2 m{(a.u + b.u) / 2, (a.v + b.v) / 2};
        rows.add(cross(m - ends->first, d) / len, id);
        rows.add(dot(b - a, d) / len, id);
        break;
    }
    case MKConstraintKind::midpoint:
        if (auto ends = s.lineEnds(c.entityA, x)) {
            rows.add(a.u - (ends->first.u + ends->second.u) / 2, id);
            rows.add(a.v - (ends->first.v + ends->second.v) / 2, id);
        }
        break;
    case MKConstraintKind::equalRadius:
        rows.add(s.entityRadius(c.entityA, x) - s.entityRadius(c.entityB, x), id);
        break;
    case MKConstraintKind::angle: {
        auto da = s.lineDirection(c.entityA, x), db = s.lineDirection(c.entityB, x);
        if (da && db) rows.add(angleResidual(*da, *db, c.value), id);
        break;
    }
    case MKConstraintKind::pointOnCircle:
        rows.add(length(a - s.entityCentre(c.entityA, x)) - s.entityRadius(c.entityA, x), id);
        break;
    case MKConstraintKind::pointOnEllipse: {
        auto it = s.ellipses.find(c.entityA);
        if (it == s.ellipses.end()) break;
        const auto axes = s.ellipseAxes(c.entityA, x);
        if (axes.major < 1e-9 || axes.minor < 1e-9) break;
        const Vec2 p = a - s.pointPosition(it->second.centerPointId, x);
        const double cosR = std::cos(axes.rotation), sinR = std::sin(axes.rotation);
        const double px = p.u * cosR + p.v * sinR;
        const double py = p.v * cosR - p.u * sinR;
        rows.add(std::min(axes.major, axes.minor) *
                     (px * px / (axes.major * axes.major) + py * py / (axes.minor * axes.minor) - 1),
                 id);
        break;
    }
    case MKConstraintKind::ellipseMajorRadius:
        rows.add(s.ellipseAxes(c.entityA, x).major - c.value, id);
        break;
    case MKConstraintKind::ellipseMinorRadius:
        rows.add(s.ellipseAxes(c.entityA, x).minor - c.value, id);
        break;
    case MKConstraintKind::sharedMidpoint: {
        const Vec2 o = s.pointPosition(c.other, x), p = s.pointPosition(c.other2, x);
        rows.add((a.u + b.u) / 2 - (o.u + p.u) / 2, id);
        rows.add((a.v + b.v) / 2 - (o.v + p.v) / 2, id);
        break;
    }
    default:
        break;
    }
}

Rows evaluateResiduals(const SolveSystem& s, const std::vector<double>& x) {
    Rows rows;
    // An arc's end stays on the circle through its start.
    for (const auto& arc : s.arcList) {
        const Vec2 centre = s.pointPosition(arc.centerPointId, x);
        rows.add(
            length(s.pointPosition(arc.endPointId, x) - centre) - length(s.pointPosition(arc.startPointId, x) - centre),
            -arc.arcId);
    }
    for (const auto& c : s.constraints)
        if (!s.invalid.count(c.constraintId)) addConstraintRows(s, c, x, rows);
    if (s.drag && s.draggedPointId >= 1) {
        if (auto it = s.pointVar.find(s.draggedPointId); it != s.pointVar.end()) {
            const Vec2 p0 = s.pointInput.at(s.draggedPointId);
            rows.add(0.25 * (x[it->second] - p0.u), 0);
            rows.add(0.25 * (x[it->second + 1] - p0.v), 0);
        }
    }
    return rows;
}

using Matrix = std::vector<std::vector<double>>;

Matrix numericJacobian(const SolveSystem& s, const std::vector<double>& x, std::size_t m) {
    Matrix jacobian(m, std::vector<double>(s.n, 0.0));
    std::vector<double> shifted = x;
    for (int j = 0; j < s.n; ++j) {
        const double h = std::max(std::fabs(x[j]), 1.0) * 1e-6;
        shifted[j] = x[j] + h;
        const Rows plus = evaluateResiduals(s, shifted);
        shifted[j] = x[j] - h;
        const Rows minus = evaluateResiduals(s, shifted);
        shifted[j] = x[j];
        // A line that degenerates drops its rows; such a column says nothing.
        if (plus.values.size() != m || minus.values.size() != m) continue;
        for (std::size_t i = 0; i < m; ++i) jacobian[i][j] = (plus.values[i] - minus.values[i]) / (2 * h);
    }
    return jacobian;
}

// Gaussian elimination with partial pivoting; false when a pivot is too small.
bool solveLinear(Matrix a, std::vector<double> b, std::vector<double>& out) {
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t pivot = k;
        for (std::size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
        if (std::fabs(a[pivot][k]) < 1e-14) return false;
        std::swap(a[k], a[pivot]);
        std::swap(b[k], b[pivot]);
        for (std::size_t i = k + 1; i < n; ++i) {
            const double f = a[i][k] / a[k][k];
            if (f == 0) continue;
            for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    out.assign(n, 0.0);
    for (std::size_t k = n; k-- > 0;) {
        double sum = b[k];
        for (std::size_t j = k + 1; j < n; ++j) sum -= a[k][j] * out[j];
        out[k] = sum / a[k][k];
    }
    return true;
}

void dampedSolve(const SolveSystem& s, std::vector<double>& x, Rows& rows) {
    double cost = rows.sumOfSquares();
    double lambda = 1e-6;
    for (int iteration = 0; iteration < 200; ++iteration) {
        if (rows.values.empty()) return;
        double largest = 0;
        for (double r : rows.values) largest = std::max(largest, std::fabs(r));
        if (largest < 1e-12) return;

        const std::size_t m = rows.values.size();
        const Matrix jacobian = numericJacobian(s, x, m);
        Matrix normal(s.n, std::vector<double>(s.n, 0.0));
        std::vector<double> gradient(s.n, 0.0);
        for (std::size_t i = 0; i < m; ++i) {
            const auto& row = jacobian[i];
            for (int p = 0; p < s.n; ++p) {
                if (row[p] == 0) continue;
                gradient[p] -= row[p] * rows.values[i];
                for (int q = 0; q < s.n; ++q) normal[p][q] += row[p] * row[q];
            }
        }

        bool accepted = false;
        for (int attempt = 0; attempt < 8 && !accepted; ++attempt) {
            Matrix damped = normal;
            for (int d = 0; d < s.n; ++d) damped[d][d] += lambda;
            std::vector<double> step;
            if (!solveLinear(std::move(damped), gradient, step)) {
                lambda *= 10;
                continue;
            }
            std::vector<double> trial = x;
            for (int j = 0; j < s.n; ++j) trial[j] += step[j];
            Rows trialRows = evaluateResiduals(s, trial);
            const double trialCost = trialRows.sumOfSquares();
            if (trialCost < cost) {
                x = std::move(trial);
                rows = std::move(trialRows);
                cost = trialCost;
                lambda = std::max(0.3 * lambda, 1e-12);
                accepted = true;
            } else {
                lambda *= 10;
            }
        }
        if (!accepted) return;
    }
}

std::set<std::int32_t> failedSet(const SolveSystem& s, const Rows& rows) {
    std::set<std::int32_t> failed = s.invalid;
    for (std::size_t i = 0; i < rows.values.size(); ++i)
        if (rows.ids[i] > 0 && std::fabs(rows.values[i]) > kFailTolerance) failed.insert(rows.ids[i]);
    return failed;
}

std::int64_t degreesOfFreedom(const SolveSystem& s, const std::vector<double>& x) {
    const Rows rows = evaluateResiduals(s, x);
    const std::size_t m = rows.values.size();
    Matrix jacobian = numericJacobian(s, x, m);
    std::vector<bool> used(m, false);
    std::size_t rank = 0;
    for (int c = 0; c < s.n && rank < m; ++c) {
        std::size_t pivot = m;
        double best = 1e-7;
        for (std::size_t r = 0; r < m; ++r) {
            if (used[r]) continue;
            if (std::fabs(jacobian[r][c]) > best) {
                best = std::fabs(jacobian[r][c]);
                pivot = r;
            }
        }
        if (pivot == m) continue;
        used[pivot] = true;
        for (std::size_t r = 0; r < m; ++r) {
            if (r == pivot) continue;
            const double f = jacobian[r][c] / jacobian[pivot][c];
            if (f == 0) continue;
            for (int j = c; j < s.n; ++j) jacobian[r][j] -= f * jacobian[pivot][j];
        }
        ++rank;
    }
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(s.n) - static_cast<std::int64_t>(rank));
}

void writeSolution(const SolveSystem& s, const std::vector<double>& x, SolveResult& result) {
    result.points = s.points;
    for (std::size_t i = 0; i < result.points.size(); ++i) {
        if (int var = s.pointElementVar[i]; var >= 0) {
            result.points[i].u = x[var];
            result.points[i].v = x[var + 1];
        }
    }
    result.circles = s.circleList;
    for (std::size_t i = 0; i < result.circles.size(); ++i)
        if (int var = s.circleElementVar[i]; var >= 0) result.circles[i].radius = x[var];
    result.ellipses = s.ellipseList;
    for (std::size_t i = 0; i < result.ellipses.size(); ++i) {
        if (int var = s.ellipseElementVar[i]; var >= 0) {
            result.ellipses[i].majorRadius = x[var];
            result.ellipses[i].minorRadius = x[var + 1];
        }
    }
}

}  // namespace

SolveResult denseSolveReference(const std::vector<MKSolvePoint>& points, const std::vector<MKSolveLine>& lines,
                                const std::vector<MKSolveArc>& arcs, const std::vector<MKSolveCircle>& circles,
                                const std::vector<MKSolveEllipse>& ellipses,
                                const std::vector<MKSolveConstraint>& constraints, std::int32_t draggedPointId) {
    SolveSystem s(points, lines, arcs, circles, ellipses, constraints);
    buildSolveSystem(s);
    s.draggedPointId = draggedPointId;
    std::vector<double> x = initialVariables(s);
    s.drag = true;
    Rows rows = evaluateResiduals(s, x);

    SolveResult result;
    std::set<std::int32_t> failed;
    if (s.n == 0 || rows.values.empty()) {
        failed = failedSet(s, rows);
        result.degreesOfFreedom = s.n;
    } else {
        dampedSolve(s, x, rows);
        failed = failedSet(s, rows);
        // A drag the constraints cannot follow may still leave a sketch whose
        // constraints all hold once the pointer's pull is let go.
        if (!failed.empty() && draggedPointId >= 1) {
            const std::vector<double> kept = x;
            s.drag = false;
            Rows again = evaluateResiduals(s, x);
            dampedSolve(s, x, again);
            std::set<std::int32_t> failedAgain = failedSet(s, again);
            if (failedAgain.size() < failed.size())
                failed = std::move(failedAgain);
            else
                x = kept;
        }
        s.drag = false;
        result.degreesOfFreedom = degreesOfFreedom(s, x);
    }
    result.failedConstraintIds.assign(failed.begin(), failed.end());
    result.converged = failed.empty();
    writeSolution(s, x, result);
    return result;
}

}  // namespace morvo
