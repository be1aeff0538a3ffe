#pragma once

// The drawable form of a solid: triangles grouped by the kernel face they came
// from, plus every kernel edge's display polyline. Face and edge ids link what
// is drawn to the model (selection, hover, tints).

#include "kernel/MKTypes.h"
#include "ui/viewport/ViewMath.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace morvo {

struct MeshData {
    struct FaceRange {
        std::int64_t faceId = 0;
        std::int64_t indexStart = 0;  // first index of the face's run in `indices`
        std::int64_t indexCount = 0;  // a multiple of 3
        bool operator==(const FaceRange&) const = default;
    };

    struct EdgeLine {
        std::int64_t edgeId = 0;
        std::vector<Float3> points;
        std::int64_t vertexStart = 0;  // where `points` begin in `edgeVertices`
        std::int64_t vertexCount = 0;
    };

    struct FaceTint {
        std::int64_t faceId = 0;
        Float4 color;
        bool operator==(const FaceTint&) const = default;
    };

    // 16 bytes per vector and 4 per index: the layout the device buffers take.
    std::vector<Float3> positions;
    std::vector<Float3> normals;
    std::vector<std::uint32_t> indices;
    std::vector<FaceRange> faces;
    std::vector<EdgeLine> edges;
    std::vector<Float3> edgeVertices;
    Float3 boundsMin;
    Float3 boundsMax;
    std::vector<FaceTint> mergedTints;  // only filled by merge

    MeshData() = default;
    // Never fails: ragged byte data is truncated to whole vectors and indices.
    explicit MeshData(const MKTessellation& tessellation);

    // One mesh of all parts in order, each face tinted with its part's colour.
    // Face and edge ids of a part are shifted by the largest ids of the parts
    // before it, so they never collide. Throws MeshTooLargeError rather than
    // let vertex indices wrap past 32 bits.
    static MeshData merge(const std::vector<std::pair<MeshData, Float4>>& parts);

    // The id of the first face whose run holds index position `position`.
    std::optional<std::int64_t> faceIdAt(std::int64_t position) const;
};

class MeshTooLargeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Consecutive little-endian floats, three per vector; a trailing one or two
// floats are ignored.
std::vector<Float3> vectorsFromBytes(const MKBytes& bytes);

}  // namespace morvo
