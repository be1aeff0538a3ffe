#pragma once
// The native 2D constraint solver: damped least squares (Levenberg-Marquardt)
// on a central-difference Jacobian. Each call is self-contained and keeps no
// state, so it may run on any thread.
#include "kernel/solver/MKSolveRecords.h"

#include <cstdint>
#include <vector>

namespace morvo {

struct SolveResult {
    std::vector<MKSolvePoint> points;               // every input point, solved position
    std::vector<MKSolveCircle> circles;             // every input circle, solved radius
    std::vector<MKSolveEllipse> ellipses;           // solved radii, rotation as given
    std::vector<std::int32_t> failedConstraintIds;  // ascending, each once
    bool converged = true;
    std::int64_t degreesOfFreedom = 0;
};

// Never fails: invalid references and unmet constraints are reported in
// failedConstraintIds. draggedPointId <= 0 means no point is being dragged.
SolveResult solveSystem(const std::vector<MKSolvePoint>& points, const std::vector<MKSolveLine>& lines,
                        const std::vector<MKSolveArc>& arcs, const std::vector<MKSolveCircle>& circles,
                        const std::vector<MKSolveEllipse>& ellipses, const std::vector<MKSolveConstraint>& constraints,
                        std::int32_t draggedPointId);

}  // namespace morvo
