#pragma once
// The stock box of a machining job, computed from the setup and the part
// (never stored), with its program zero and its wireframe.
#include <array>

#include "kernel/MKTypes.h"
#include "model/part/CAMParameters.h"

namespace morvo {

struct CAMStock {
    MKVec3 min;  // part coordinates, mm
    MKVec3 max;
    CAMOrigin origin = CAMOrigin::topFrontLeft;

    bool operator==(const CAMStock&) const = default;

    // The program zero in part coordinates.
    MKVec3 zero() const;
    // The eight corners: 0 to 3 round the bottom from (min x, min y), then
    // 4 to 7 the same at the top.
    std::array<MKVec3, 8> corners() const;
    // The twelve edges as consecutive pairs: the bottom ring, the top ring,
    // then the uprights.
    std::array<MKVec3, 24> edges() const;
};

}  // namespace morvo
