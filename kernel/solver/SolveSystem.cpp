#include "kernel/solver/SolveSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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
    std::vector<int> groupStart;    // the rows of group g are [groupStart[g], groupStart[g + 1])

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

// The rows come in groups, each evaluated on its own: every arc's rule, then
// every constraint, then the drag. Rows never read one another, so a group's
// rows are the same whether it is evaluated alone or with all the others.
int groupCount(const SolveSystem& s) { return static_cast<int>(s.arcList.size() + s.constraints.size()) + 1; }

void addGroupRows(const SolveSystem& s, int group, const std::vector<double>& x, Rows& rows) {
    const int arcs = static_cast<int>(s.arcList.size());
    const int constraints = static_cast<int>(s.constraints.size());
    if (group < arcs) {
        // An arc's end stays on the circle through its start.
        const auto& arc = s.arcList[group];
        const Vec2 centre = s.pointPosition(arc.centerPointId, x);
        rows.add(
            length(s.pointPosition(arc.endPointId, x) - centre) - length(s.pointPosition(arc.startPointId, x) - centre),
            -arc.arcId);
    } else if (group < arcs + constraints) {
        const auto& c = s.constraints[group - arcs];
        if (!s.invalid.count(c.constraintId)) addConstraintRows(s, c, x, rows);
    } else if (s.drag && s.draggedPointId >= 1) {
        if (auto it = s.pointVar.find(s.draggedPointId); it != s.pointVar.end()) {
            const Vec2 p0 = s.pointInput.at(s.draggedPointId);
            rows.add(0.25 * (x[it->second] - p0.u), 0);
            rows.add(0.25 * (x[it->second + 1] - p0.v), 0);
        }
    }
}

Rows evaluateResiduals(const SolveSystem& s, const std::vector<double>& x) {
    Rows rows;
    const int groups = groupCount(s);
    rows.groupStart.reserve(groups + 1);
    for (int g = 0; g < groups; ++g) {
        rows.groupStart.push_back(static_cast<int>(rows.values.size()));
        addGroupRows(s, g, x, rows);
    }
    rows.groupStart.push_back(static_cast<int>(rows.values.size()));
    return rows;
}

// Blocks up to this many variables are solved by the plain elimination with
// partial pivoting, which keeps their steps bit for bit; larger ones by the
// sparse factorisation, whose steps agree up to rounding.
constexpr int kLargestDenseBlock = 128;

// One set of variables that constraints connect. A small block keeps its
// normal matrix whole (row by row in variable order); a large one keeps the
// pattern of its factor in a fill-reducing elimination order.
struct Block {
    std::vector<int> vars;  // ascending
    bool dense = true;
    std::vector<int> order;     // elimination position -> index into vars
    std::vector<int> position;  // index into vars -> elimination position
    std::vector<int> columnStart;
    std::vector<int> columnRows;  // positions below the diagonal, ascending per column

    int size() const { return static_cast<int>(vars.size()); }
    // Where the normal matrix's entry for the variables vars[a] and vars[b]
    // lives: whole matrices by row; factors the diagonal first, then the columns
    // of L.
    int slot(int a, int b) const {
        if (dense) return std::min(a, b) * size() + std::max(a, b);
        int i = position[a], j = position[b];
        if (i == j) return i;
        if (i < j) std::swap(i, j);
        const auto first = columnRows.begin() + columnStart[j], last = columnRows.begin() + columnStart[j + 1];
        return size() + static_cast<int>(std::lower_bound(first, last, i) - columnRows.begin());
    }
    int slotCount() const { return dense ? size() * size() : size() + static_cast<int>(columnRows.size()); }
};

// Which variables each group reads, and the blocks they fall into. Built once
// per call from the identifiers alone; a group that reads more than it needs
// only joins blocks that would otherwise be separate.
struct Structure {
    std::vector<std::vector<int>> groupVars;                  // ascending per group
    std::vector<std::vector<std::pair<int, int>>> varGroups;  // per variable: (group, index in groupVars)
    std::vector<int> blockOf;                                 // per variable; -1: read by no group
    std::vector<int> localIndex;                              // per variable: its index in its block's vars
    std::vector<Block> blocks;
    std::vector<int> groupBlock;               // -1: the group reads no variable
    std::vector<std::vector<int>> groupSlots;  // pairs (a <= b) of groupVars, row by row
};

std::vector<int> readVariables(const SolveSystem& s, int group) {
    std::vector<int> vars;
    auto point = [&](std::int32_t id) {
        if (auto it = s.pointVar.find(id); it != s.pointVar.end()) {
            vars.push_back(it->second);
            vars.push_back(it->second + 1);
        }
    };
    auto entity = [&](std::int32_t id) {
        if (auto it = s.lines.find(id); it != s.lines.end()) {
            point(it->second.startPointId);
            point(it->second.endPointId);
        }
        if (auto it = s.arcs.find(id); it != s.arcs.end()) {
            point(it->second.centerPointId);
            point(it->second.startPointId);
            point(it->second.endPointId);
        }
        if (auto it = s.circles.find(id); it != s.circles.end()) point(it->second.centerPointId);
        if (auto it = s.circleVar.find(id); it != s.circleVar.end()) vars.push_back(it->second);
        if (auto it = s.ellipses.find(id); it != s.ellipses.end()) point(it->second.centerPointId);
        if (auto it = s.ellipseVar.find(id); it != s.ellipseVar.end()) {
            vars.push_back(it->second);
            vars.push_back(it->second + 1);
        }
    };
    const int arcs = static_cast<int>(s.arcList.size());
    const int constraints = static_cast<int>(s.constraints.size());
    if (group < arcs) {
        const auto& arc = s.arcList[group];
        point(arc.centerPointId);
        point(arc.startPointId);
        point(arc.endPointId);
    } else if (group < arcs + constraints) {
        const auto& c = s.constraints[group - arcs];
        if (!s.invalid.count(c.constraintId)) {
            point(c.pointA);
            point(c.pointB);
            entity(c.entityA);
            entity(c.entityB);
            if (c.kind == static_cast<std::int32_t>(MKConstraintKind::sharedMidpoint)) {
                point(c.other);
                point(c.other2);
            }
        }
    } else if (s.draggedPointId >= 1) {
        point(s.draggedPointId);
    }
    std::sort(vars.begin(), vars.end());
    vars.erase(std::unique(vars.begin(), vars.end()), vars.end());
    return vars;
}

// A fill-reducing order by minimum degree on the block's graph (ties go to the
// lower index); the neighbours a variable has when it is eliminated are its
// column of the factor.
void orderBlock(Block& block, const std::vector<std::vector<int>>& edges) {
    const int size = block.size();
    std::vector<std::vector<int>> adjacent = edges;
    std::set<std::pair<int, int>> queue;
    for (int v = 0; v < size; ++v) queue.insert({static_cast<int>(adjacent[v].size()), v});
    std::vector<std::vector<int>> column(size);
    block.order.clear();
    block.position.assign(size, -1);
    std::vector<int> merged;
    while (!queue.empty()) {
        const int v = queue.begin()->second;
        queue.erase(queue.begin());
        block.position[v] = static_cast<int>(block.order.size());
        block.order.push_back(v);
        column[v] = std::move(adjacent[v]);
        adjacent[v].clear();
        const auto& neighbours = column[v];
        for (int u : neighbours) {
            queue.erase({static_cast<int>(adjacent[u].size()), u});
            merged.clear();
            std::set_union(adjacent[u].begin(), adjacent[u].end(), neighbours.begin(), neighbours.end(),
                           std::back_inserter(merged));
            merged.erase(std::remove_if(merged.begin(), merged.end(), [&](int w) { return w == u || w == v; }),
                         merged.end());
            adjacent[u].swap(merged);
            queue.insert({static_cast<int>(adjacent[u].size()), u});
        }
    }
    block.columnStart.assign(size + 1, 0);
    block.columnRows.clear();
    for (int k = 0; k < size; ++k) {
        block.columnStart[k] = static_cast<int>(block.columnRows.size());
        std::vector<int> rowsBelow;
        for (int u : column[block.order[k]]) rowsBelow.push_back(block.position[u]);
        std::sort(rowsBelow.begin(), rowsBelow.end());
        block.columnRows.insert(block.columnRows.end(), rowsBelow.begin(), rowsBelow.end());
    }
    block.columnStart[size] = static_cast<int>(block.columnRows.size());
}

Structure buildStructure(const SolveSystem& s) {
    Structure st;
    const int groups = groupCount(s);
    st.groupVars.resize(groups);
    st.varGroups.resize(s.n);
    std::vector<int> parent(s.n);
    for (int v = 0; v < s.n; ++v) parent[v] = v;
    auto root = [&](int v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    for (int g = 0; g < groups; ++g) {
        st.groupVars[g] = readVariables(s, g);
        const auto& vars = st.groupVars[g];
        for (std::size_t t = 0; t < vars.size(); ++t) {
            st.varGroups[vars[t]].push_back({g, static_cast<int>(t)});
            if (t > 0) parent[root(vars[t])] = root(vars[0]);
        }
    }

    st.blockOf.assign(s.n, -1);
    st.localIndex.assign(s.n, -1);
    std::vector<int> blockOfRoot(s.n, -1);
    for (int v = 0; v < s.n; ++v) {
        if (st.varGroups[v].empty()) continue;
        int& b = blockOfRoot[root(v)];
        if (b < 0) {
            b = static_cast<int>(st.blocks.size());
            st.blocks.emplace_back();
        }
        st.blockOf[v] = b;
        st.localIndex[v] = st.blocks[b].size();
        st.blocks[b].vars.push_back(v);
    }

    std::vector<std::vector<std::vector<int>>> edges(st.blocks.size());
    for (std::size_t b = 0; b < st.blocks.size(); ++b) {
        st.blocks[b].dense = st.blocks[b].size() <= kLargestDenseBlock;
        if (!st.blocks[b].dense) edges[b].resize(st.blocks[b].size());
    }
    st.groupBlock.assign(groups, -1);
    for (int g = 0; g < groups; ++g) {
        const auto& vars = st.groupVars[g];
        if (vars.empty()) continue;
        const int b = st.blockOf[vars[0]];
        st.groupBlock[g] = b;
        if (st.blocks[b].dense) continue;
        for (int p : vars)
            for (int q : vars)
                if (p != q) edges[b][st.localIndex[p]].push_back(st.localIndex[q]);
    }
    for (std::size_t b = 0; b < st.blocks.size(); ++b) {
        if (st.blocks[b].dense) continue;
        for (auto& list : edges[b]) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
        orderBlock(st.blocks[b], edges[b]);
    }

    st.groupSlots.resize(groups);
    for (int g = 0; g < groups; ++g) {
        if (st.groupBlock[g] < 0) continue;
        const Block& block = st.blocks[st.groupBlock[g]];
        const auto& vars = st.groupVars[g];
        for (std::size_t a = 0; a < vars.size(); ++a)
            for (std::size_t b = a; b < vars.size(); ++b)
                st.groupSlots[g].push_back(block.slot(st.localIndex[vars[a]], st.localIndex[vars[b]]));
    }
    return st;
}

// The Jacobian by central differences, row by row in the order of the rows,
// each row holding one value per variable its group reads (groupVars).
struct Jacobian {
    std::vector<int> groupOffset;  // where a group's rows start in values
    std::vector<double> values;
};

Jacobian numericJacobian(const SolveSystem& s, const Structure& st, const std::vector<double>& x, const Rows& rows) {
    const int groups = groupCount(s);
    Jacobian jacobian;
    jacobian.groupOffset.resize(groups + 1);
    int offset = 0;
    for (int g = 0; g < groups; ++g) {
        jacobian.groupOffset[g] = offset;
        offset += (rows.groupStart[g + 1] - rows.groupStart[g]) * static_cast<int>(st.groupVars[g].size());
    }
    jacobian.groupOffset[groups] = offset;
    jacobian.values.assign(offset, 0.0);

    std::vector<double> shifted = x;
    Rows plus, minus;
    std::vector<int> plusStart, minusStart;
    for (int j = 0; j < s.n; ++j) {
        const auto& touching = st.varGroups[j];
        if (touching.empty()) continue;
        const double h = std::max(std::fabs(x[j]), 1.0) * 1e-6;
        plus.values.clear();
        plus.ids.clear();
        minus.values.clear();
        minus.ids.clear();
        plusStart.clear();
        minusStart.clear();
        shifted[j] = x[j] + h;
        for (const auto& [g, t] : touching) {
            plusStart.push_back(static_cast<int>(plus.values.size()));
            addGroupRows(s, g, shifted, plus);
        }
        plusStart.push_back(static_cast<int>(plus.values.size()));
        shifted[j] = x[j] - h;
        for (const auto& [g, t] : touching) {
            minusStart.push_back(static_cast<int>(minus.values.size()));
            addGroupRows(s, g, shifted, minus);
        }
        minusStart.push_back(static_cast<int>(minus.values.size()));
        shifted[j] = x[j];

        // When a shift changes how many rows a constraint has (a line that
        // degenerates drops out), the column says nothing and stays zero.
        bool sameRows = true;
        for (std::size_t k = 0; k < touching.size() && sameRows; ++k) {
            const int count = rows.groupStart[touching[k].first + 1] - rows.groupStart[touching[k].first];
            sameRows = plusStart[k + 1] - plusStart[k] == count && minusStart[k + 1] - minusStart[k] == count;
        }
        if (!sameRows) continue;
        for (std::size_t k = 0; k < touching.size(); ++k) {
            const auto [g, t] = touching[k];
            const int width = static_cast<int>(st.groupVars[g].size());
            for (int r = 0; r < plusStart[k + 1] - plusStart[k]; ++r)
                jacobian.values[jacobian.groupOffset[g] + r * width + t] =
                    (plus.values[plusStart[k] + r] - minus.values[minusStart[k] + r]) / (2 * h);
        }
    }
    return jacobian;
}

// Gaussian elimination with partial pivoting (in each column the largest
// magnitude at or below the diagonal, the first on a tie) and back
// substitution on a block's whole matrix; false when a pivot is too small.
bool solveDenseBlock(const Block& block, const std::vector<double>& normal, double lambda,
                     const std::vector<double>& gradient, std::vector<double>& step, std::vector<double>& a,
                     std::vector<double>& b) {
    const int n = block.size();
    a = normal;
    for (int p = 0; p < n; ++p) {
        a[p * n + p] += lambda;
        for (int q = 0; q < p; ++q) a[p * n + q] = a[q * n + p];  // only the upper half was summed
    }
    b.resize(n);
    for (int p = 0; p < n; ++p) b[p] = gradient[block.vars[p]];
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(a[i * n + k]) > std::fabs(a[pivot * n + k])) pivot = i;
        if (std::fabs(a[pivot * n + k]) < 1e-14) return false;
        if (pivot != k) {
            std::swap_ranges(a.begin() + k * n, a.begin() + (k + 1) * n, a.begin() + pivot * n);
            std::swap(b[k], b[pivot]);
        }
        for (int i = k + 1; i < n; ++i) {
            const double f = a[i * n + k] / a[k * n + k];
            if (f == 0) continue;
            for (int j = k; j < n; ++j) a[i * n + j] -= f * a[k * n + j];
            b[i] -= f * b[k];
        }
    }
    for (int k = n; k-- > 0;) {
        double sum = b[k];
        for (int j = k + 1; j < n; ++j) sum -= a[k * n + j] * step[block.vars[j]];
        step[block.vars[k]] = sum / a[k * n + k];
    }
    return true;
}

// (N + lambda I) delta = g for one large block by LDL^T in the block's order;
// false when a pivot's magnitude is below 1e-14.
bool solveSparseBlock(const Block& block, const std::vector<double>& normal, double lambda,
                      const std::vector<double>& gradient, std::vector<double>& step, std::vector<double>& work,
                      std::vector<double>& y) {
    const int size = block.size();
    work = normal;
    for (int k = 0; k < size; ++k) work[k] += lambda;
    for (int k = 0; k < size; ++k) {
        const double d = work[k];
        if (std::fabs(d) < 1e-14) return false;
        const int first = block.columnStart[k], last = block.columnStart[k + 1];
        for (int a = first; a < last; ++a) {
            const double wa = work[size + a];
            if (wa == 0) continue;
            const double f = wa / d;
            const int i = block.columnRows[a];
            work[i] -= f * wa;
            // Rows below i in this column update column i; its pattern holds them.
            int cursor = block.columnStart[i];
            for (int b = a + 1; b < last; ++b) {
                const int row = block.columnRows[b];
                while (block.columnRows[cursor] < row) ++cursor;
                work[size + cursor] -= f * work[size + b];
            }
        }
        for (int a = first; a < last; ++a) work[size + a] /= d;
    }
    y.resize(size);
    for (int k = 0; k < size; ++k) y[k] = gradient[block.vars[block.order[k]]];
    for (int k = 0; k < size; ++k)
        for (int a = block.columnStart[k]; a < block.columnStart[k + 1]; ++a)
            y[block.columnRows[a]] -= work[size + a] * y[k];
    for (int k = 0; k < size; ++k) y[k] /= work[k];
    for (int k = size; k-- > 0;)
        for (int a = block.columnStart[k]; a < block.columnStart[k + 1]; ++a)
            y[k] -= work[size + a] * y[block.columnRows[a]];
    for (int k = 0; k < size; ++k) step[block.vars[block.order[k]]] = y[k];
    return true;
}

void dampedSolve(const SolveSystem& s, const Structure& st, std::vector<double>& x, Rows& rows) {
    double cost = rows.sumOfSquares();
    // No step can lower a cost that is not finite.
    if (!std::isfinite(cost)) return;
    double lambda = 1e-6;
    const int groups = groupCount(s);
    std::vector<std::vector<double>> normal(st.blocks.size());
    std::vector<double> gradient, step, work, y;
    for (int iteration = 0; iteration < 200; ++iteration) {
        if (rows.values.empty()) return;
        double largest = 0;
        for (double r : rows.values) largest = std::max(largest, std::fabs(r));
        if (largest < 1e-12) return;

        // N = J^T J block by block and g = -J^T r, summed in the order of the rows.
        const Jacobian jacobian = numericJacobian(s, st, x, rows);
        for (std::size_t b = 0; b < st.blocks.size(); ++b) normal[b].assign(st.blocks[b].slotCount(), 0.0);
        gradient.assign(s.n, 0.0);
        for (int g = 0; g < groups; ++g) {
            if (st.groupBlock[g] < 0) continue;
            auto& blockNormal = normal[st.groupBlock[g]];
            const auto& vars = st.groupVars[g];
            const auto& slots = st.groupSlots[g];
            const std::size_t width = vars.size();
            for (int r = rows.groupStart[g]; r < rows.groupStart[g + 1]; ++r) {
                const double* row = jacobian.values.data() + jacobian.groupOffset[g] + (r - rows.groupStart[g]) * width;
                std::size_t slot = 0;
                for (std::size_t a = 0; a < width; ++a) {
                    if (row[a] == 0) {
                        slot += width - a;
                        continue;
                    }
                    gradient[vars[a]] -= row[a] * rows.values[r];
                    for (std::size_t c = a; c < width; ++c) blockNormal[slots[slot++]] += row[a] * row[c];
                }
            }
        }

        bool accepted = false;
        for (int attempt = 0; attempt < 8 && !accepted; ++attempt) {
            step.assign(s.n, 0.0);
            bool solved = true;
            for (std::size_t b = 0; b < st.blocks.size() && solved; ++b)
                solved = st.blocks[b].dense
                             ? solveDenseBlock(st.blocks[b], normal[b], lambda, gradient, step, work, y)
                             : solveSparseBlock(st.blocks[b], normal[b], lambda, gradient, step, work, y);
            if (!solved) {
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

// The rank of one block's rows by elimination: columns in variable order, the
// pivot the largest magnitude above 1e-7 among the rows not yet used (the
// first on a tie), its multiples taken from the other rows. Rows of other
// blocks are zero in these columns, so the block's rank is its share of the
// whole Jacobian's.
int blockRank(const Block& block, std::vector<std::vector<std::pair<int, double>>> rows) {
    const int size = block.size();
    const int m = static_cast<int>(rows.size());
    std::vector<std::vector<int>> columnRows(size);
    for (int r = 0; r < m; ++r)
        for (const auto& entry : rows[r]) columnRows[entry.first].push_back(r);
    auto valueAt = [&](int r, int c) {
        const auto& row = rows[r];
        auto it = std::lower_bound(row.begin(), row.end(), c, [](const auto& e, int col) { return e.first < col; });
        return it != row.end() && it->first == c ? it->second : 0.0;
    };
    std::vector<bool> used(m, false);
    std::vector<std::pair<int, double>> merged;
    int rank = 0;
    for (int c = 0; c < size && rank < m; ++c) {
        auto& candidates = columnRows[c];
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        int pivot = -1;
        double best = 1e-7;
        for (int r : candidates) {
            if (used[r]) continue;
            if (std::fabs(valueAt(r, c)) > best) {
                best = std::fabs(valueAt(r, c));
                pivot = r;
            }
        }
        if (pivot < 0) continue;
        used[pivot] = true;
        const double pivotValue = valueAt(pivot, c);
        const auto& pivotRow = rows[pivot];
        const auto pivotFrom =
            std::lower_bound(pivotRow.begin(), pivotRow.end(), c, [](const auto& e, int col) { return e.first < col; });
        for (int r : candidates) {
            if (r == pivot || used[r]) continue;
            const double f = valueAt(r, c) / pivotValue;
            if (f == 0) continue;
            auto& row = rows[r];
            if (!std::isfinite(f)) {
                // Such a multiple of zero is not zero: the row is touched in every column.
                std::vector<std::pair<int, double>> full;
                auto it = row.begin();
                for (; it != row.end() && it->first < c; ++it) full.push_back(*it);
                for (int col = c; col < size; ++col) {
                    if (it != row.end() && it->first == col)
                        full.push_back(*it++);
                    else {
                        full.push_back({col, 0.0});
                        columnRows[col].push_back(r);
                    }
                }
                row.swap(full);
            }
            merged.clear();
            auto it = row.begin();
            for (; it != row.end() && it->first < c; ++it) merged.push_back(*it);
            auto p = pivotFrom;
            while (it != row.end() || p != pivotRow.end()) {
                if (p == pivotRow.end() || (it != row.end() && it->first < p->first)) {
                    merged.push_back(*it++);
                } else if (it == row.end() || p->first < it->first) {
                    merged.push_back({p->first, 0.0 - f * p->second});
                    columnRows[p->first].push_back(r);
                    ++p;
                } else {
                    merged.push_back({it->first, it->second - f * p->second});
                    ++it;
                    ++p;
                }
            }
            row.swap(merged);
        }
        ++rank;
    }
    return rank;
}

std::int64_t degreesOfFreedom(const SolveSystem& s, const Structure& st, const std::vector<double>& x) {
    const Rows rows = evaluateResiduals(s, x);
    const Jacobian jacobian = numericJacobian(s, st, x, rows);
    std::vector<std::vector<std::vector<std::pair<int, double>>>> blockRows(st.blocks.size());
    for (int g = 0; g < groupCount(s); ++g) {
        if (st.groupBlock[g] < 0) continue;
        const auto& vars = st.groupVars[g];
        for (int r = rows.groupStart[g]; r < rows.groupStart[g + 1]; ++r) {
            // A row whose value is not finite is not finite in any column either
            // and can never be a pivot.
            if (!std::isfinite(rows.values[r])) continue;
            std::vector<std::pair<int, double>> row;
            const double* values =
                jacobian.values.data() + jacobian.groupOffset[g] + (r - rows.groupStart[g]) * vars.size();
            for (std::size_t a = 0; a < vars.size(); ++a)
                if (values[a] != 0) row.push_back({st.localIndex[vars[a]], values[a]});
            blockRows[st.groupBlock[g]].push_back(std::move(row));
        }
    }
    std::int64_t rank = 0;
    for (std::size_t b = 0; b < st.blocks.size(); ++b) rank += blockRank(st.blocks[b], std::move(blockRows[b]));
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(s.n) - rank);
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

SolveResult solveSystem(const std::vector<MKSolvePoint>& points, const std::vector<MKSolveLine>& lines,
                        const std::vector<MKSolveArc>& arcs, const std::vector<MKSolveCircle>& circles,
                        const std::vector<MKSolveEllipse>& ellipses, const std::vector<MKSolveConstraint>& constraints,
                        std::int32_t draggedPointId) {
    SolveSystem s(points, lines, arcs, circles, ellipses, constraints);
    buildSolveSystem(s);
    s.draggedPointId = draggedPointId;
    const Structure structure = buildStructure(s);
    std::vector<double> x = initialVariables(s);
    s.drag = true;
    Rows rows = evaluateResiduals(s, x);

    SolveResult result;
    std::set<std::int32_t> failed;
    if (s.n == 0 || rows.values.empty()) {
        failed = failedSet(s, rows);
        result.degreesOfFreedom = s.n;
    } else {
        dampedSolve(s, structure, x, rows);
        failed = failedSet(s, rows);
        // A drag the constraints cannot follow may still leave a sketch whose
        // constraints all hold once the pointer's pull is let go.
        if (!failed.empty() && draggedPointId >= 1) {
            const std::vector<double> kept = x;
            s.drag = false;
            Rows again = evaluateResiduals(s, x);
            dampedSolve(s, structure, x, again);
            std::set<std::int32_t> failedAgain = failedSet(s, again);
            if (failedAgain.size() < failed.size())
                failed = std::move(failedAgain);
            else
                x = kept;
        }
        s.drag = false;
        result.degreesOfFreedom = degreesOfFreedom(s, structure, x);
    }
    result.failedConstraintIds.assign(failed.begin(), failed.end());
    result.converged = failed.empty();
    writeSolution(s, x, result);
    return result;
}

}  // namespace morvo
