#include "model/cam/CAMStock.h"

namespace morvo {

MKVec3 CAMStock::zero() const {
    const bool centre = origin == CAMOrigin::topCentre || origin == CAMOrigin::bottomCentre;
    const bool top = origin == CAMOrigin::topFrontLeft || origin == CAMOrigin::topCentre;
    return MKVec3{centre ? (min.x + max.x) / 2 : min.x, centre ? (min.y + max.y) / 2 : min.y, top ? max.z : min.z};
}

std::array<MKVec3, 8> CAMStock::corners() const {
    return {MKVec3{min.x, min.y, min.z}, MKVec3{max.x, min.y, min.z}, MKVec3{max.x, max.y, min.z},
            MKVec3{min.x, max.y, min.z}, MKVec3{min.x, min.y, max.z}, MKVec3{max.x, min.y, max.z},
            MKVec3{max.x, max.y, max.z}, MKVec3{min.x, max.y, max.z}};
}

std::array<MKVec3, 24> CAMStock::edges() const {
    static constexpr int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                         {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const auto c = corners();
    std::array<MKVec3, 24> out;
    for (int i = 0; i < 12; ++i) {
        out[2 * i] = c[pairs[i][0]];
        out[2 * i + 1] = c[pairs[i][1]];
    }
    return out;
}

}  // namespace morvo
