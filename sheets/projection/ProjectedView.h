#pragma once
// One model view of a sheet with its drawing: the plane it is projected onto,
// the kernel's projection, its box, and what a section, detail or broken view
// adds; plus the mapping between the view's projection plane and the sheet.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "kernel/views/MKProjection.h"
#include "platform/geometry/Vec2.h"
#include "sheets/model/ModelView.h"

namespace morvo {

// The cut of a section view: the line in the parent's projection plane, the
// direction of sight there, the cut faces in the section's own plane and the
// letter drawn at the line's ends.
struct SectionGeometry {
    std::vector<Vec2> line;
    Vec2 lookInParent;
    std::vector<std::vector<Vec2>> loops;
    std::string letter;
    bool operator==(const SectionGeometry&) const = default;
};

// The span removed from a broken view, along its axis.
struct BrokenGeometry {
    Axis axis = Axis::x;
    double gapFrom = 0;
    double gapTo = 0;
    bool operator==(const BrokenGeometry&) const = default;
};

struct ProjectedView {
    ModelView view;
    std::optional<MKPlane> plane;
    MKTypedProjectionRef projection;  // none while queued, after a failure, or for floor-plan drawings
    double scale = 1;
    Vec2 modelMin, modelMax;  // projection-plane millimetres
    std::optional<SectionGeometry> section;
    std::optional<DetailClip> detailClip;
    std::optional<BrokenGeometry> broken;
    std::optional<Vec2> modelOrigin;  // sits at the view's centre; absent means the box's middle

    // The view with no plane, no drawing and an empty box at its centre.
    static ProjectedView bare(const ModelView& view, double defaultScale);

    std::vector<MKProjectedEdge> edges() const;
    // The projected edge made from the model edge named `key`.
    std::optional<MKProjectedEdge> edge(const std::string& key) const;
    std::vector<Vec2> polylinePoints(const MKProjectedEdge& edge) const;
    // The names of the hidden edges that some visible line or circle does not
    // draw over along their whole length: what hidden lines would add.
    std::set<std::string> uncoveredHiddenEdgeNames() const;

    Vec2 pagePoint(Vec2 p) const;
    Vec2 modelPoint(Vec2 q) const;
    Vec2 boxFraction(Vec2 p) const;
    Vec2 closeBreak(Vec2 p) const;
    Vec2 openBreak(Vec2 p) const;
    bool clipContains(Vec2 p) const;

private:
    Vec2 referencePoint() const;
};

}  // namespace morvo
