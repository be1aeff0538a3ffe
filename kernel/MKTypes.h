#pragma once
// The plain records that cross the kernel boundary by value. Nothing here
// names a geometry-library type, so any layer may include this header.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace morvo {

// Byte buffers hold packed little-endian records: loop buffers of
// MKProfileSeg, point buffers of (u, v) doubles, height buffers of doubles,
// and the float / uint32 blobs of a tessellation.
static_assert(std::endian::native == std::endian::little, "kernel byte buffers are little-endian and read in place");
using MKBytes = std::vector<std::uint8_t>;

// Packs trivially copyable records into a byte buffer.
template <class T>
MKBytes packRecords(const std::vector<T>& records) {
    static_assert(std::is_trivially_copyable_v<T>);
    MKBytes bytes(records.size() * sizeof(T));
    if (!records.empty()) std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

// Reads the whole records of a byte buffer; trailing bytes that do not make a
// whole record are ignored.
template <class T>
std::vector<T> unpackRecords(const MKBytes& bytes) {
    static_assert(std::is_trivially_copyable_v<T>);
    std::vector<T> records(bytes.size() / sizeof(T));
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(T));
    return records;
}

// The index-th value of type T in a buffer (float positions, uint32 indices);
// the caller keeps index inside size() / sizeof(T).
template <class T>
T recordAt(const MKBytes& bytes, std::size_t index) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, bytes.data() + index * sizeof(T), sizeof(T));
    return value;
}

// ---------------------------------------------------------------- errors

inline constexpr const char* kKernelErrorDomain = "com.velkor.morvo.kernel";

// A failure of a kernel operation. `sentence` is shown to the user unchanged.
// A file write that failed also says why in `fileReason`, naming the file and
// the system's reason, as a save does.
struct KernelError {
    std::string domain = kKernelErrorDomain;
    int code = 0;
    std::string sentence;
    std::string fileReason;
};

// The one way every kernel failure is made.
inline KernelError kernelError(int code, std::string sentence) {
    return KernelError{kKernelErrorDomain, code, std::move(sentence), {}};
}

// ---------------------------------------------------------------- geometry

struct MKVec3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const MKVec3&) const = default;
};

// A point in plane coordinates; the record of a point buffer (16 bytes).
struct MKPoint2 {
    double u = 0, v = 0;
};
static_assert(sizeof(MKPoint2) == 16);

// A sketch plane. Normal and u axis need not be unit length; v is normal × u.
struct MKPlane {
    double originX = 0, originY = 0, originZ = 0;
    double normalX = 0, normalY = 0, normalZ = 1;
    double uX = 1, uY = 0, uZ = 0;
    bool operator==(const MKPlane&) const = default;
};
static_assert(sizeof(MKPlane) == 72);

// Unit axes derived from an MKPlane (made inside the kernel by frameFromPlane).
// u is not forced perpendicular to the normal: a leaning u axis gives a frame
// that is not orthonormal, and points are placed with it unchanged.
struct MKPlaneFrame {
    MKVec3 origin;
    MKVec3 normal;
    MKVec3 u;
    MKVec3 v;
};

// origin + u·U + v·V.
inline MKVec3 framePoint(const MKPlaneFrame& frame, double u, double v) {
    return MKVec3{frame.origin.x + u * frame.u.x + v * frame.v.x, frame.origin.y + u * frame.u.y + v * frame.v.y,
                  frame.origin.z + u * frame.u.z + v * frame.v.z};
}

// One segment of a profile loop or path, in plane coordinates (mm).
// The layout is fixed: loop buffers are packed arrays of this record.
struct MKProfileSeg {
    enum Kind : std::int32_t { line = 0, arc = 1, bezier = 2 };  // any other kind reads as a line

    std::int32_t kind = line;
    std::int32_t padding0 = 0;
    double x1 = 0, y1 = 0;              // start
    double x2 = 0, y2 = 0;              // end
    double cx = 0, cy = 0;              // arc centre, or first Bézier control point
    double c2x = 0, c2y = 0;            // second Bézier control point
    std::int32_t counterClockwise = 0;  // arcs: non-zero when running counter-clockwise about the normal
    std::int32_t padding1 = 0;
};
static_assert(sizeof(MKProfileSeg) == 80);
static_assert(std::is_standard_layout_v<MKProfileSeg> && std::is_trivially_copyable_v<MKProfileSeg>);
static_assert(offsetof(MKProfileSeg, kind) == 0);
static_assert(offsetof(MKProfileSeg, x1) == 8);
static_assert(offsetof(MKProfileSeg, y1) == 16);
static_assert(offsetof(MKProfileSeg, x2) == 24);
static_assert(offsetof(MKProfileSeg, y2) == 32);
static_assert(offsetof(MKProfileSeg, cx) == 40);
static_assert(offsetof(MKProfileSeg, cy) == 48);
static_assert(offsetof(MKProfileSeg, c2x) == 56);
static_assert(offsetof(MKProfileSeg, c2y) == 64);
static_assert(offsetof(MKProfileSeg, counterClockwise) == 72);

inline MKProfileSeg profileLine(double x1, double y1, double x2, double y2) {
    MKProfileSeg s;
    s.kind = MKProfileSeg::line;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    return s;
}

inline MKProfileSeg profileArc(double x1, double y1, double x2, double y2, double cx, double cy,
                               bool counterClockwise) {
    MKProfileSeg s;
    s.kind = MKProfileSeg::arc;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.cx = cx, s.cy = cy;
    s.counterClockwise = counterClockwise ? 1 : 0;
    return s;
}

inline MKProfileSeg profileBezier(double x1, double y1, double c1x, double c1y, double c2x, double c2y, double x2,
                                  double y2) {
    MKProfileSeg s;
    s.kind = MKProfileSeg::bezier;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.cx = c1x, s.cy = c1y, s.c2x = c2x, s.c2y = c2y;
    return s;
}

// A profile crosses the boundary as loop buffers (packRecords of segments),
// outer boundaries and holes alike, in any order and direction.
using MKLoops = std::vector<MKBytes>;

// How a tool body meets a target body; any other non-zero value cuts.
enum class MKBooleanOp : std::int32_t { none = 0, join = 1, cut = 2 };

// The frame of a flat face.
class MKFacePlane {
public:
    explicit MKFacePlane(const MKPlane& plane) : plane_(plane) {}
    const MKPlane& plane() const { return plane_; }

private:
    MKPlane plane_;
};

// ---------------------------------------------------------------- shapes

// A kernel shape with the persistent names of its faces (kernel/MKShape.h).
// Shapes are immutable and shared; an absent result is a null pointer.
class MKShape;
using MKShapeRef = std::shared_ptr<const MKShape>;

// ---------------------------------------------------------------- meshes

// One face's run of the index list, counted in indices.
struct MKTessFace {
    std::int64_t faceId = 0;  // 1-based face id in the source shape
    std::int64_t indexStart = 0;
    std::int64_t indexCount = 0;
};

// One edge's display polyline: three little-endian floats per point.
struct MKTessEdge {
    std::int64_t edgeId = 0;  // 1-based edge id in the source shape
    MKBytes points;
    std::int64_t pointCount() const { return static_cast<std::int64_t>(points.size() / 12); }
};

// A display mesh. positions and normals: three little-endian floats per
// vertex; indices: little-endian uint32, three per triangle. Vertices are not
// shared between faces.
struct MKTessellation {
    MKBytes positions;
    MKBytes normals;
    MKBytes indices;
    std::vector<MKTessFace> faces;  // face-id order, contiguous index runs
    std::vector<MKTessEdge> edges;  // edge-id order
    std::int64_t skippedFaces = 0;  // faces that yielded no triangles
    std::int64_t vertexCount() const { return static_cast<std::int64_t>(positions.size() / 12); }
};
using MKTessellationRef = std::shared_ptr<const MKTessellation>;

}  // namespace morvo
