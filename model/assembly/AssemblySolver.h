#pragma once
// Places an assembly's occurrences so that its constraints hold. Every
// occurrence that is not grounded is a rigid body with six unknowns (a turn
// about its pivot and a shift); every constraint adds residuals that are zero
// when it holds, and a damped least-squares iteration (Levenberg–Marquardt on
// numerically differentiated residuals) drives their squares down. Pure
// arithmetic on values: the caller reads the faces and edges off the
// components first.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "model/assembly/AssemblyConstraint.h"
#include "model/assembly/AssemblyPrimitive.h"
#include "model/assembly/Placement.h"

namespace morvo {

struct AssemblySolver {
    AssemblySolver() = delete;

    struct Body {
        std::int64_t occurrenceId = 0;
        Placement placement;
        bool grounded = false;
        // The point it turns about, in its component's coordinates.
        MKVec3 pivot;
    };

    // One active constraint with its two primitives in their components'
    // coordinates; bodyA and bodyB index the body list.
    struct Term {
        AssemblyConstraint constraint;
        AssemblyPrimitive a;
        AssemblyPrimitive b;
        std::size_t bodyA = 0;
        std::size_t bodyB = 0;
    };

    struct Solution {
        // Every body's final placement, grounded ones included.
        std::map<std::int64_t, Placement> placements;
        // The ids of the constraints that still do not hold.
        std::set<std::int64_t> unmet;
        // The degrees of freedom (0 to 6) each body keeps.
        std::map<std::int64_t, int> freedom;
    };

    // `scale` is a length that makes turns weigh like shifts (the largest
    // component diagonal); anything at or below 1 counts as 1. Raises
    // nothing: what cannot be met is listed in `unmet`.
    static Solution solve(std::vector<Body> bodies, const std::vector<Term>& terms, double scale);

    // Every term's residual block at the bodies' placements, in term order,
    // with `scale` as the weight of the rows that compare directions.
    static std::vector<double> residuals(const std::vector<Body>& bodies, const std::vector<Term>& terms,
                                         double scale);

    // Turns free bodies whose paired directions point the wrong way, term
    // by term, so that the iteration starts on the right side.
    static void preAlign(std::vector<Body>& bodies, const std::vector<Term>& terms);

    // Turns the body about its pivot by the shortest rotation taking the
    // world direction `from` onto `to` (neither of zero length).
    static void turnBody(Body& body, const MKVec3& from, const MKVec3& to);

    // Moves the body by step[column … column + 5]: a rotation vector in world
    // axes times `scale`, then a shift in millimetres.
    static void applyStep(Body& body, const std::vector<double>& step, std::size_t column, double scale);

    // Gaussian elimination with partial pivoting of a dense row-major n × n
    // system; nothing when it is singular or the answer is not finite.
    static std::optional<std::vector<double>> solveLinear(std::vector<double> matrix, std::vector<double> rhs,
                                                          std::size_t n);

    // The numerical rank of a symmetric n × n matrix, from its eigenvalues
    // by cyclic Jacobi rotations.
    static int rank(std::vector<double> matrix, std::size_t n);
};

}  // namespace morvo
