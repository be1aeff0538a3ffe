#pragma once
// The solve entry of the kernel bridge: the sketch's records cross as packed
// byte buffers and come back as one outcome that owns copies of the results.
#include "kernel/solver/MKSolveRecords.h"

#include <cstdint>
#include <vector>

namespace morvo {

struct SolveResult;

class MKSolveOutcome {
public:
    explicit MKSolveOutcome(const SolveResult& result);

    std::int64_t resultCode() const { return resultCode_; }  // 0 when every constraint holds
    bool succeeded() const { return resultCode_ == 0; }
    std::int64_t degreesOfFreedom() const { return degreesOfFreedom_; }
    const MKBytes& points() const { return points_; }      // MKSolvePoint records
    const MKBytes& circles() const { return circles_; }    // MKSolveCircle records
    const MKBytes& ellipses() const { return ellipses_; }  // MKSolveEllipse records
    const std::vector<std::int32_t>& failedConstraintIds() const { return failedConstraintIds_; }

private:
    std::int64_t resultCode_ = 0;
    std::int64_t degreesOfFreedom_ = 0;
    MKBytes points_, circles_, ellipses_;
    std::vector<std::int32_t> failedConstraintIds_;
};

// Never fails: constraint problems come back through the outcome. A trailing
// partial record in a buffer is ignored; draggedPointId <= 0 means none.
MKSolveOutcome solveNativeWithPoints(const MKBytes& points, const MKBytes& lines, const MKBytes& arcs,
                                     const MKBytes& circles, const MKBytes& ellipses,
                                     const MKBytes& constraints, std::int32_t draggedPointId);

// The name the sketch calls; forwards unchanged.
MKSolveOutcome solveSketchWithPoints(const MKBytes& points, const MKBytes& lines, const MKBytes& arcs,
                                     const MKBytes& circles, const MKBytes& ellipses,
                                     const MKBytes& constraints, std::int32_t draggedPointId);

}  // namespace morvo
