#pragma once
// The measuring behind the sizes drawn on the model, from the kernel's shape
// alone: the body's box, a face's sides and holes, and one edge. Each builder
// gives nothing rather than an empty record; a kernel query that fails drops
// that edge or the whole result.
#include <cstdint>
#include <optional>
#include <string>

#include "kernel/MKTypes.h"
#include "model/document/DirectEditing.h"
#include "platform/text/LengthText.h"

namespace morvo {

struct FaceDimensionBuilders {
    using Item = FaceDimensions::Item;

    // "12.5 mm" in millimetres, else the unit's own text with its mark.
    static std::string lengthText(LengthTextUnit unit, double millimetres);
    // A run from a to b labelled with its length; none when the ends meet.
    static std::optional<Item> lengthItem(LengthTextUnit unit, const MKVec3& a, const MKVec3& b, const MKVec3& away);
    // Width, depth and height of the tight box, meeting at its corner of
    // largest X, smallest Y and smallest Z.
    static std::optional<FaceDimensions> boundingBox(const MKShapeRef& shape, LengthTextUnit unit);
    // A face's straight sides, one per set of equal parallel sides, and one
    // diameter per hole centre.
    static std::optional<FaceDimensions> face(const MKShapeRef& shape, std::int64_t faceId, LengthTextUnit unit);
    // An edge's size: a circle's diameter at its centre, else the run between
    // its ends labelled with the curve's own length.
    static std::optional<Item> edgeItem(const MKShapeRef& shape, std::int64_t edgeId, LengthTextUnit unit);
};

// Points the three face-dimension members the caller left empty at the
// builders above, measured on the document's shape in its length unit;
// Document::make calls it for every document.
void fillFaceDimensions(DocumentServices& services);

}  // namespace morvo
