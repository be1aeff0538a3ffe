#pragma once
// A component's display mesh carried into assembly space by its occurrence's
// placement. Only vertices move: the triangle indices and face runs stay the
// component's own, shared rather than copied, so moving an occurrence needs
// no new tessellation.
#include <memory>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/assembly/Placement.h"

namespace morvo {

struct PlacedMesh {
    // Where the indices, face runs and skipped-face count are read from.
    MKTessellationRef component;
    // Three floats per vertex, in assembly space.
    MKBytes positions;
    MKBytes normals;
    // The component's edges, same ids and order, points in assembly space.
    std::vector<MKTessEdge> edges;

    const MKBytes& indices() const;
    const std::vector<MKTessFace>& faces() const;
    // The whole record for a renderer; indices and face runs are copied only
    // here, when a record of its own has to be written.
    MKTessellation tessellation() const;
};

// Computed in single precision, as the mesh is stored: the quaternion and the
// translation are each converted to float and the quaternion is not
// renormalised afterwards. Points become R(q)·p + t, normals R(q)·n. A mesh
// without a component gives an empty placed mesh.
PlacedMesh placedMesh(const MKTessellationRef& component, const Placement& placement);

}  // namespace morvo
