#pragma once
// The dense reference the sparse solver is compared with: the same rules,
// arithmetic organised over whole matrices.
#include "kernel/solver/SolveSystem.h"

namespace morvo {

SolveResult denseSolveReference(const std::vector<MKSolvePoint>& points, const std::vector<MKSolveLine>& lines,
                                const std::vector<MKSolveArc>& arcs, const std::vector<MKSolveCircle>& circles,
                                const std::vector<MKSolveEllipse>& ellipses,
                                const std::vector<MKSolveConstraint>& constraints, std::int32_t draggedPointId);

}  // namespace morvo
