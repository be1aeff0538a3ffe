#pragma once
// The hole table of one view: every hole the view shows as a whole visible
// circle, tagged by size letter and running number. Computed afresh each
// time a sheet is drawn, so it always follows the model.
#include <functional>
#include <string>
#include <vector>

#include "kernel/views/MKProjection.h"
#include "platform/geometry/Vec2.h"
#include "sheets/projection/ProjectedView.h"

namespace morvo {

class Document;

struct SheetTables {
    struct HoleRow {
        std::string tag;  // "A1", "A2", "B1" …
        Vec2 centre;      // the view's projection plane
        double x = 0;     // from the lower-left corner of the part's extent in the view
        double y = 0;
        double diameter = 0;  // rounded to 0.01
        std::string note;     // the callout of one such hole; empty without one
        bool operator==(const HoleRow&) const = default;
    };

    // "ABCDEFGHJKLMNP", then "Z14", "Z15" … from the fifteenth size on.
    static std::string sizeLetter(std::size_t index);

    // The rows from the view's edges and the solid's circles seen on its
    // plane; `note` gives the callout text for one hole of a diameter.
    static std::vector<HoleRow> holeRows(const ProjectedView& view, const std::vector<MKCircularEdge>& circles,
                                         const std::function<std::string(double diameter)>& note);

    // The rows of the view for the document's solid (none without one),
    // with the hole callouts of its hole features. Defined with the
    // document's sheet verbs.
    static std::vector<HoleRow> holeRows(const ProjectedView& view, const Document& document);
};

}  // namespace morvo
