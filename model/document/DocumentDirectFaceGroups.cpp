// Faces that belong with one picked flat face: in its plane, facing along
// its normal, of its size, or with their centres at its height.
#include <algorithm>
#include <cmath>

#include "kernel/MKShape.h"
#include "model/document/Document.h"

namespace morvo {
namespace {

struct UnitPlane {
    MKVec3 normal;
    MKVec3 origin;
};

std::optional<UnitPlane> unitPlaneOf(const MKShape& shape, const std::string& name) {
    auto plane = shape.planeForFaceNamed(name);
    if (!plane) return std::nullopt;
    const MKPlane& p = plane->plane();
    double l = std::sqrt(p.normalX * p.normalX + p.normalY * p.normalY + p.normalZ * p.normalZ);
    if (l <= 0) return std::nullopt;
    return UnitPlane{{p.normalX / l, p.normalY / l, p.normalZ / l}, {p.originX, p.originY, p.originZ}};
}

double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

std::optional<double> Document::faceCentreHeight(std::int64_t faceId) const {
    const MKShapeRef current = shape();
    if (!current || faceId < 1) return std::nullopt;
    double x = 0, y = 0, z = 0;
    if (!current->centerOfFaceId(faceId, &x, &y, &z)) return std::nullopt;
    return z;
}

std::vector<std::string> Document::similarFaceNames(const std::string& faceName, FaceGrouping grouping) const {
    std::vector<std::string> names;
    const MKShapeRef current = shape();
    if (!current) return names;
    auto picked = unitPlaneOf(*current, faceName);
    if (!picked) return names;
    double d = dot(picked->normal, picked->origin);
    std::int64_t pickedId = current->faceIdForName(faceName);
    double area = pickedId >= 1 ? current->areaOfFaceId(pickedId) : 0;
    auto height = faceCentreHeight(pickedId);

    std::int64_t count = std::max<std::int64_t>(current->faceCount(), 1);
    for (std::int64_t id = 1; id <= count; ++id) {
        auto name = current->nameForFaceId(id);
        if (!name) continue;
        bool kept = false;
        switch (grouping) {
        case FaceGrouping::coplanar:
        case FaceGrouping::parallel: {
            auto other = unitPlaneOf(*current, *name);
            if (!other) break;
            double k = dot(picked->normal, other->normal);
            if (std::fabs(k) <= 0.999) break;
            if (grouping == FaceGrouping::parallel) {
                kept = true;
                break;
            }
            // The same plane, facing either way.
            double expected = k > 0 ? d : -d;
            kept = std::fabs(dot(other->normal, other->origin) - expected) < 1e-4;
            break;
        }
        case FaceGrouping::sameArea:
            kept = area > 1e-9 && std::fabs(current->areaOfFaceId(id) - area) / area < 0.001;
            break;
        case FaceGrouping::tiedAtTop: {
            auto z = faceCentreHeight(id);
            kept = z && height && std::fabs(*z - *height) < 1e-4;
            break;
        }
        }
        if (kept) names.push_back(*name);
    }
    return names;
}

int Document::selectSimilarFaces(FaceGrouping grouping) {
    const auto faces = selection.selectedFaceNames.get();
    if (faces.size() != 1) return 0;
    auto names = similarFaceNames(faces.front(), grouping);
    if (names.empty()) return 0;
    const MKShapeRef current = shape();
    if (!current) return 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::int64_t id = current->faceIdForName(names[i]);
        if (id > 0) selectFace(id, i > 0);
    }
    return static_cast<int>(names.size());
}

}  // namespace morvo
