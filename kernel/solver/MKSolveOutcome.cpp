#include "kernel/solver/MKSolveOutcome.h"

#include "kernel/MKKernel.h"

#include "kernel/solver/SolveSystem.h"

namespace morvo {

MKSolveOutcome::MKSolveOutcome(const SolveResult& result)
    : resultCode_(result.converged ? 0 : 1),
      degreesOfFreedom_(result.degreesOfFreedom),
      points_(packRecords(result.points)),
      circles_(packRecords(result.circles)),
      ellipses_(packRecords(result.ellipses)),
      failedConstraintIds_(result.failedConstraintIds) {}

MKSolveOutcome MKKernel::solveNativeWithPoints(const MKBytes& points, const MKBytes& lines, const MKBytes& arcs,
                                               const MKBytes& circles, const MKBytes& ellipses,
                                               const MKBytes& constraints, std::int32_t draggedPointId) {
    return MKSolveOutcome(solveSystem(unpackRecords<MKSolvePoint>(points), unpackRecords<MKSolveLine>(lines),
                                      unpackRecords<MKSolveArc>(arcs), unpackRecords<MKSolveCircle>(circles),
                                      unpackRecords<MKSolveEllipse>(ellipses),
                                      unpackRecords<MKSolveConstraint>(constraints), draggedPointId));
}

MKSolveOutcome MKKernel::solveSketchWithPoints(const MKBytes& points, const MKBytes& lines, const MKBytes& arcs,
                                               const MKBytes& circles, const MKBytes& ellipses,
                                               const MKBytes& constraints, std::int32_t draggedPointId) {
    return solveNativeWithPoints(points, lines, arcs, circles, ellipses, constraints, draggedPointId);
}

}  // namespace morvo
