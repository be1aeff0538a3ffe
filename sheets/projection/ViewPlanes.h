#pragma once
// Where the planes of sheet views come from, and the cut of a section view.
// Main thread only; the kernel is called on the calling thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MKTypes.h"
#include "platform/geometry/Vec2.h"
#include "sheets/model/ModelView.h"
#include "sheets/model/SheetSet.h"
#include "sheets/projection/ProjectedView.h"

namespace morvo {

class ProjectionCache;

// The plane seen along `direction` (eye into the model) with `up` drawn
// upward: origin 0, normal towards the viewer. An up vector nearly along the
// direction is swapped for y (looking along z) or z.
MKPlane viewPlane(SheetVector direction, SheetVector up);

// The plane of a named view direction ("front" … "bottom", "isometric");
// none for any other word.
std::optional<MKPlane> namedViewPlane(std::string_view word);

// The plane of a view on its sheet, following parent views; none for plans,
// building sections, a missing parent, or a parent chain that loops back.
std::optional<MKPlane> resolvedDirection(const ModelView& view, const Sheet& sheet);

namespace DerivedViews {

// Square to the named planar face of the solid, the face's outward normal
// towards the viewer; none when there is no solid or the face is not planar.
std::optional<MKPlane> auxiliaryPlane(const MKShapeRef& solid, const std::string& faceName,
                                      const ProjectedView& parent);

struct SectionCut {
    MKShapeRef shape;
    MKPlane plane;
    SectionGeometry geometry;
};

// The text that names a cut shape in the cache.
std::string derivedShapeKey(const std::string& shapeKey, const std::vector<Vec2>& line, SectionKind kind,
                            const MKPlane& parentPlane);

// Cuts the solid along a line drawn on the parent (two points straight, more
// stepped), keeping the cut in `cache`; none when the line, the parent or the
// kernel cut fails (a failed cut is not remembered).
std::optional<SectionCut> sectionView(const MKShapeRef& solid, const std::string& shapeKey, ProjectionCache& cache,
                                      const ProjectedView& parent, const std::vector<Vec2>& line, SectionKind kind);

// One closed outline from the kernel's loop records, arcs flattened at one
// point per π/16 (at least four), shifted by `offset`.
std::vector<Vec2> flattenLoop(const std::vector<MKProfileSeg>& segments, Vec2 offset);

}  // namespace DerivedViews

}  // namespace morvo
