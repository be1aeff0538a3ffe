#include "model/assembly/AssemblySolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morvo {

namespace {

using Bodies = std::vector<AssemblySolver::Body>;
using Terms = std::vector<AssemblySolver::Term>;

constexpr int kMaxIterations = 200;
constexpr int kMaxAttempts = 12;
constexpr double kConverged = 1e-8;
constexpr double kUnmet = 1e-6;

MKVec3 add(const MKVec3& a, const MKVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
MKVec3 subtract(const MKVec3& a, const MKVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
MKVec3 scaled(const MKVec3& v, double s) { return {v.x * s, v.y * s, v.z * s}; }
double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
MKVec3 cross(const MKVec3& a, const MKVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
MKVec3 normalised(const MKVec3& v) { return scaled(v, 1 / std::sqrt(dot(v, v))); }

// The shortest-arc turn from one unit vector onto another, through their
// half-way direction.
Quaternion arc(const MKVec3& from, const MKVec3& to) {
    const MKVec3 h = normalised(add(from, to));
    const MKVec3 v = cross(from, h);
    return {v.x, v.y, v.z, dot(from, h)};
}

// Turns the body by `r` about the world position of its pivot.
void turnAboutPivot(AssemblySolver::Body& body, const Quaternion& r) {
    const Placement& p = body.placement;
    const MKVec3 w = p.transformPoint(body.pivot);
    const MKVec3 t = add(w, r.rotate(subtract(p.translation, w)));
    body.placement = Placement(r * p.rotation, t);
}

bool allSmall(const std::vector<double>& r, double limit) {
    return std::all_of(r.begin(), r.end(), [&](double v) { return std::fabs(v) < limit; });
}

double sumOfSquares(const std::vector<double>& r) {
    double sum = 0;
    for (double v : r) sum += v * v;
    return sum;
}

std::vector<double> termResiduals(const Bodies& bodies, const AssemblySolver::Term& term, double weight) {
    return term.constraint.residuals(term.a.transformed(bodies[term.bodyA].placement),
                                     term.b.transformed(bodies[term.bodyB].placement), weight);
}

// The free bodies in order, each with its first column.
struct Columns {
    std::vector<std::pair<std::size_t, std::size_t>> free;  // body index, first column
    std::size_t n = 0;
};

Columns columnsOf(const Bodies& bodies) {
    Columns columns;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i].grounded) continue;
        columns.free.emplace_back(i, columns.n);
        columns.n += 6;
    }
    return columns;
}

// The m × n Jacobian by central differences at a zero step, row-major.
std::vector<double> jacobian(const Bodies& bodies, const Terms& terms, const Columns& columns, std::size_t m,
                             double s) {
    const std::size_t n = columns.n;
    std::vector<double> J(m * n, 0.0);
    const double h = s * 1e-6;
    std::vector<double> step(n, 0.0);
    for (const auto& [body, first] : columns.free) {
        for (std::size_t j = first; j < first + 6; ++j) {
            Bodies plus = bodies, minus = bodies;
            step[j] = h;
            AssemblySolver::applyStep(plus[body], step, first, s);
            step[j] = -h;
            AssemblySolver::applyStep(minus[body], step, first, s);
            step[j] = 0;
            const auto rPlus = AssemblySolver::residuals(plus, terms, s);
            const auto rMinus = AssemblySolver::residuals(minus, terms, s);
            for (std::size_t i = 0; i < m && i < rPlus.size() && i < rMinus.size(); ++i)
                J[i * n + j] = (rPlus[i] - rMinus[i]) / (2 * h);
        }
    }
    return J;
}

}  // namespace

std::vector<double> AssemblySolver::residuals(const Bodies& bodies, const Terms& terms, double scale) {
    std::vector<double> r;
    for (const auto& term : terms) {
        const auto block = termResiduals(bodies, term, scale);
        r.insert(r.end(), block.begin(), block.end());
    }
    return r;
}

void AssemblySolver::preAlign(Bodies& bodies, const Terms& terms) {
    using Kind = AssemblyConstraint::Kind;
    using Case = AssemblyPrimitive::Case;
    for (const auto& term : terms) {
        // A pair its kind refuses asks nothing, so it turns nothing either.
        if (AssemblyConstraint::refusal(term.constraint.kind, term.a, term.b)) continue;
        bool same = false;
        switch (term.constraint.kind) {
            case Kind::mate:
                if (term.a.kind == Case::axis) continue;
                same = term.a.kind == Case::circle && term.constraint.aligned;
                break;
            case Kind::flush: same = true; break;
            case Kind::insert: same = term.constraint.aligned; break;
            case Kind::angle: continue;
        }
        Body& bodyA = bodies[term.bodyA];
        Body& bodyB = bodies[term.bodyB];
        const MKVec3 dA = bodyA.placement.transformDirection(term.a.normal);
        const MKVec3 dB = bodyB.placement.transformDirection(term.b.normal);
        const MKVec3 target = same ? dA : scaled(dA, -1);
        if (!(dot(dB, target) < 0)) continue;
        if (!bodyB.grounded) {
            turnBody(bodyB, dB, target);
        } else if (!bodyA.grounded) {
            turnBody(bodyA, dA, same ? dB : scaled(dB, -1));
        }
    }
}

void AssemblySolver::turnBody(Body& body, const MKVec3& fromVector, const MKVec3& toVector) {
    const MKVec3 from = normalised(fromVector);
    const MKVec3 to = normalised(toVector);
    const double c = dot(from, to);
    Quaternion r;
    if (c < -0.999999) {
        // Nearly opposite: any axis square to `from` gives a half turn.
        const MKVec3 axis = std::fabs(from.x) < 0.9 ? normalised(cross(from, {1, 0, 0}))
                                                     : normalised(cross(from, {0, 1, 0}));
        r = {axis.x, axis.y, axis.z, std::cos(std::numbers::pi / 2)};
    } else if (c < 0) {
        // Past a quarter turn the half-way direction is short; go in two steps.
        const MKVec3 h = normalised(add(from, to));
        r = arc(h, to) * arc(from, h);
    } else {
        r = arc(from, to);
    }
    turnAboutPivot(body, r);
}

void AssemblySolver::applyStep(Body& body, const std::vector<double>& step, std::size_t k, double s) {
    const MKVec3 rho{step[k] / s, step[k + 1] / s, step[k + 2] / s};
    const MKVec3 shift{step[k + 3], step[k + 4], step[k + 5]};
    const double theta = std::sqrt(dot(rho, rho));
    if (theta > 1e-15) {
        const MKVec3 axis = scaled(rho, std::sin(theta / 2) / theta);
        turnAboutPivot(body, {axis.x, axis.y, axis.z, std::cos(theta / 2)});
    }
    body.placement.translation = add(body.placement.translation, shift);
}

std::optional<std::vector<double>> AssemblySolver::solveLinear(std::vector<double> a, std::vector<double> b,
                                                               std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t pivot = i;
        for (std::size_t p = i + 1; p < n; ++p)
            if (std::fabs(a[p * n + i]) > std::fabs(a[pivot * n + i])) pivot = p;
        if (!(std::fabs(a[pivot * n + i]) > 1e-300)) return std::nullopt;
        if (pivot != i) {
            for (std::size_t k = 0; k < n; ++k) std::swap(a[pivot * n + k], a[i * n + k]);
            std::swap(b[pivot], b[i]);
        }
        for (std::size_t j = i + 1; j < n; ++j) {
            const double f = a[j * n + i] / a[i * n + i];
            if (f == 0) continue;
            for (std::size_t k = i; k < n; ++k) a[j * n + k] -= f * a[i * n + k];
            b[j] -= f * b[i];
        }
    }
    std::vector<double> x(n, 0.0);
    for (std::size_t i = n; i-- > 0;) {
        double sum = b[i];
        for (std::size_t k = i + 1; k < n; ++k) sum -= a[i * n + k] * x[k];
        x[i] = sum / a[i * n + i];
    }
    for (double v : x)
        if (!std::isfinite(v)) return std::nullopt;
    return x;
}

int AssemblySolver::rank(std::vector<double> a, std::size_t n) {
    for (int sweep = 0; sweep < 60; ++sweep) {
        double off = 0;
        for (std::size_t p = 0; p < n; ++p)
            for (std::size_t q = 0; q < n; ++q)
                if (p != q) off += a[p * n + q] * a[p * n + q];
        if (off < 1e-24) break;
        for (std::size_t p = 0; p < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (!(std::fabs(apq) > 1e-300)) continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2 * apq);
                const double sign = theta >= 0 ? 1.0 : -1.0;
                const double t = sign / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1);
                const double sn = t * c;
                for (std::size_t k = 0; k < n; ++k) {
                    const double kp = a[k * n + p], kq = a[k * n + q];
                    a[k * n + p] = c * kp - sn * kq;
                    a[k * n + q] = sn * kp + c * kq;
                }
                for (std::size_t k = 0; k < n; ++k) {
                    const double pk = a[p * n + k], qk = a[q * n + k];
                    a[p * n + k] = c * pk - sn * qk;
                    a[q * n + k] = sn * pk + c * qk;
                }
            }
        }
    }
    double largest = 0;
    for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::fabs(a[i * n + i]));
    if (n == 0 || !(largest > 1e-12)) return 0;
    int count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (std::fabs(a[i * n + i]) > 1e-9 * largest) ++count;
    return count;
}

AssemblySolver::Solution AssemblySolver::solve(Bodies bodies, const Terms& terms, double scale) {
    const Columns columns = columnsOf(bodies);
    const std::size_t n = columns.n;
    preAlign(bodies, terms);
    const double s = std::max(scale, 1.0);
    std::vector<double> r = residuals(bodies, terms, s);

    if (!allSmall(r, kConverged) && n > 0) {
        double lambda = 0.001;
        for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
            const std::size_t m = r.size();
            const auto J = jacobian(bodies, terms, columns, m, s);
            std::vector<double> A(n * n, 0.0), g(n, 0.0);
            for (std::size_t i = 0; i < m; ++i) {
                const double* row = &J[i * n];
                for (std::size_t p = 0; p < n; ++p) {
                    if (row[p] == 0) continue;
                    g[p] -= row[p] * r[i];
                    for (std::size_t q = 0; q < n; ++q) A[p * n + q] += row[p] * row[q];
                }
            }
            const double cost = sumOfSquares(r);
            bool accepted = false;
            for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
                auto H = A;
                for (std::size_t j = 0; j < n; ++j) H[j * n + j] += lambda * (A[j * n + j] + 1e-9);
                const auto delta = solveLinear(std::move(H), g, n);
                if (!delta) {
                    lambda *= 10;
                    continue;
                }
                Bodies trial = bodies;
                for (const auto& [body, first] : columns.free) applyStep(trial[body], *delta, first, s);
                auto rTrial = residuals(trial, terms, s);
                if (sumOfSquares(rTrial) < cost) {
                    bodies = std::move(trial);
                    r = std::move(rTrial);
                    lambda = std::max(lambda / 3, 1e-12);
                    accepted = true;
                    break;
                }
                lambda *= 4;
            }
            if (!accepted || allSmall(r, kConverged)) break;
        }
    }

    Solution solution;
    for (const auto& term : terms) {
        const auto block = termResiduals(bodies, term, s);
        // A value that is not a number never holds.
        if (std::any_of(block.begin(), block.end(), [](double v) { return !(std::fabs(v) <= kUnmet); }))
            solution.unmet.insert(term.constraint.id);
    }

    std::vector<double> J;
    if (n > 0 && !r.empty()) J = jacobian(bodies, terms, columns, r.size(), s);
    std::map<std::size_t, std::size_t> firstColumn(columns.free.begin(), columns.free.end());
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const auto id = bodies[i].occurrenceId;
        solution.placements[id] = bodies[i].placement;
        const auto column = firstColumn.find(i);
        if (column == firstColumn.end()) {
            solution.freedom[id] = 0;
        } else if (J.empty()) {
            solution.freedom[id] = 6;
        } else {
            std::vector<double> M(36, 0.0);
            for (std::size_t row = 0; row < r.size(); ++row) {
                const double* entries = &J[row * n + column->second];
                for (int p = 0; p < 6; ++p)
                    for (int q = 0; q < 6; ++q) M[p * 6 + q] += entries[p] * entries[q];
            }
            solution.freedom[id] = 6 - rank(std::move(M), 6);
        }
    }
    return solution;
}

}  // namespace morvo
