#pragma once
// A kernel shape with the persistent names of its faces. The rest of the
// program holds shapes through MKShapeRef and talks about faces and edges by
// name; ids (1-based, 0 = none) are only valid for one shape object.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

class MKShape {
public:
    // The kernel-side state (geometry, face names, lazily built edge map);
    // defined in kernel/MKInternal.h and seen only inside the kernel.
    struct Impl;

    explicit MKShape(std::unique_ptr<Impl> impl);
    ~MKShape();
    MKShape(const MKShape&) = delete;
    MKShape& operator=(const MKShape&) = delete;

    // Face occurrences met exploring the shape (a face used twice counts twice).
    std::int64_t faceCount() const;
    // Distinct edges.
    std::int64_t edgeCount() const;

    // Absent for an id out of range or a face without a name.
    std::optional<std::string> nameForFaceId(std::int64_t faceId) const;
    // Element id − 1 holds that face's name, "" for unnamed faces.
    std::vector<std::string> faceNamesById() const;
    // Exact name, then name~0, then the name with trailing ~digits stripped;
    // 0 when nothing matches or the match is ambiguous.
    std::int64_t faceIdForName(std::string_view name) const;

    // Edge names join the two adjacent face names ("A^B", "A^B~k" when several
    // edges share them).
    std::optional<std::string> nameForEdgeId(std::int64_t edgeId) const;
    std::vector<std::string> edgeNamesById() const;
    // Exact match of one edge only; 0 when none or several.
    std::int64_t edgeIdForName(std::string_view name) const;

    // ---- topology by id (empty for an id out of range)

    // Every face of the first solid holding the face, in that solid's face order.
    std::vector<std::int64_t> faceIdsOfLumpHoldingFaceId(std::int64_t faceId) const;
    // The face's edges in exploration order, each once.
    std::vector<std::int64_t> edgeIdsOfFaceId(std::int64_t faceId) const;
    // Indexed by id − 1: the lump (solid, from 0) holding the face or edge; 0
    // when it lies in no solid.
    std::vector<std::int64_t> lumpOfEachFace() const;
    std::vector<std::int64_t> lumpOfEachEdge() const;
    // Edges joined to this one within 5° of tangency, itself included, ascending.
    std::vector<std::int64_t> tangentChainOfEdgeId(std::int64_t edgeId) const;

    // ---- face geometry (false / 0 / absent, nothing written, when not found)

    // A named cylindrical face: radius, axial length, and whether it is the wall
    // of a hole. Each out-parameter is optional.
    bool cylinderOfFaceNamed(std::string_view name, double* radius, double* length, bool* inside) const;
    // A named cylindrical face's axis: point[3] and unit direction[3], both required.
    bool axisOfFaceNamed(std::string_view name, double* point, double* direction) const;
    double areaOfFaceId(std::int64_t faceId) const;
    bool centerOfFaceId(std::int64_t faceId, double* x, double* y, double* z) const;
    // min[3] and max[3], both required; false for an empty box.
    bool boundsOfFaceId(std::int64_t faceId, double* min, double* max) const;
    // A planar face's unit normal, turned over for a reversed face.
    bool normalOfFaceId(std::int64_t faceId, double* x, double* y, double* z) const;
    // A named planar face's frame, its normal pointing out of the material.
    std::optional<MKFacePlane> planeForFaceNamed(std::string_view name) const;
    // A point on the face (all three required): true from the face's triangles,
    // false for the fallback centroid (written too). False, nothing written,
    // for an id out of range.
    bool pointOnFaceId(std::int64_t faceId, double* x, double* y, double* z) const;

    // ---- edge geometry

    bool directionOfEdgeNamed(std::string_view name, double* x, double* y, double* z) const;
    // A straight edge's unit line direction (each out-parameter optional).
    bool directionOfEdgeId(std::int64_t edgeId, double* x, double* y, double* z) const;
    double lengthOfEdgeId(std::int64_t edgeId) const;
    bool circleCentreOfEdgeId(std::int64_t edgeId, double* x, double* y, double* z) const;
    // centre[3], normal[3] and radius, all required.
    bool circleOfEdgeId(std::int64_t edgeId, double* centre, double* normal, double* radius) const;
    bool edgeIsStraight(std::int64_t edgeId) const;
    // Start and end in the edge's own orientation; false when it lacks a vertex.
    bool endsOfEdgeId(std::int64_t edgeId, double* x1, double* y1, double* z1, double* x2, double* y2,
                      double* z2) const;
    // Length-weighted centroid (each out-parameter optional).
    bool centerOfEdgeId(std::int64_t edgeId, double* x, double* y, double* z) const;
    bool edgeIsClosed(std::int64_t edgeId) const;
    // Twice a circular edge's radius; 0 otherwise.
    double circleDiameterOfEdgeId(std::int64_t edgeId) const;

    // ---- solid

    // Strictly inside the material; a point on the boundary is outside.
    bool containsPointX(double x, double y, double z) const;

    // ---- cut outlines

    // The loops of a named flat face in its own plane, outer loop first, moved
    // out by half the kerf (and every hole in by half). The face's plane is
    // written to `plane` when given.
    std::optional<MKLoops> outlineOfFaceNamed(std::string_view name, double kerf, MKPlane* plane = nullptr,
                                              KernelError* error = nullptr) const;

    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace morvo
