#pragma once
// What the scene builder asks of the document for hole callouts, hole tables
// and floor-plan drawings. The document implements it, so the scene library
// need not link the document's; the builder holds it weakly and never keeps
// the document alive.
#include <optional>
#include <string>
#include <vector>

#include "platform/text/LengthText.h"
#include "sheets/projection/SheetTables.h"

namespace morvo {

struct ProjectedView;

class SceneCalloutSource {
public:
    virtual ~SceneCalloutSource() = default;

    // The callout of `count` holes of the measured diameter; none when no
    // hole feature of the part matches.
    virtual std::optional<std::string> sceneHoleCallout(int count, LengthTextUnit unit, double diameter) const = 0;
    // The holes the view shows, in table order.
    virtual std::vector<SheetTables::HoleRow> sceneHoleTableRows(const ProjectedView& view) const = 0;
    // Item, quantity, description and material per row.
    virtual std::vector<std::vector<std::string>> scenePartsListRows() const = 0;
};

}  // namespace morvo
