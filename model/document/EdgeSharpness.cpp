#include "model/document/EdgeSharpness.h"

#include "kernel/MKShape.h"

namespace morvo {

namespace {

// cos 15°.
constexpr double kNearFlatSeam = 0.9659258262890683;

}  // namespace

std::optional<MKVec3> normalOfFaceNamed(const MKShape& shape, std::string_view name) {
    std::int64_t face = shape.faceIdForName(name);
    if (!face) {
        if (std::size_t tilde = name.find('~'); tilde != std::string_view::npos)
            face = shape.faceIdForName(name.substr(0, tilde));
    }
    MKVec3 normal;
    if (!face || !shape.normalOfFaceId(face, &normal.x, &normal.y, &normal.z)) return std::nullopt;
    return normal;
}

bool isNearFlatSeam(const MKShape& shape, std::string_view edgeName) {
    const std::size_t caret = edgeName.find('^');
    if (caret == std::string_view::npos || edgeName.find('^', caret + 1) != std::string_view::npos) return false;
    auto first = normalOfFaceNamed(shape, edgeName.substr(0, caret));
    auto second = normalOfFaceNamed(shape, edgeName.substr(caret + 1));
    if (!first || !second) return false;
    return first->x * second->x + first->y * second->y + first->z * second->z > kNearFlatSeam;
}

}  // namespace morvo
