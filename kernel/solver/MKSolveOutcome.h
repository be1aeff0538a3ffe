#pragma once
// What the kernel's solve entry (MKKernel::solveNativeWithPoints) hands back:
// one outcome that owns copies of the solved records as packed byte buffers.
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

}  // namespace morvo
