#pragma once
// Several cut profiles nested on one sheet, shelf by shelf, for one cutting
// file. Sheet coordinates are the profiles' plane coordinates in mm, the
// first row at y = 0 and rows growing towards +y.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/cut/CutProfile.h"

namespace morvo {

struct CutSheet {
    struct Part {
        std::string name;    // the face name, " ×<copy>" added for copies
        CutProfile profile;  // moved into place; its plane is kept
        MKPoint2 origin;     // lower-left corner of the part's box
        MKPoint2 size;       // width and height of the box
    };

    std::vector<Part> parts;  // in placing order
    double gap = 0;
    double kerf = 0;

    // Tallest parts first (then widest; equal sizes keep their order), in
    // rows no wider than the sheet width, or without one about a square's
    // width, never narrower than the widest part. Profiles without a segment
    // are left out.
    static CutSheet layout(const std::vector<std::pair<std::string, CutProfile>>& profiles,
                           std::optional<double> sheetWidth, double gap, double kerf);

    // The largest x and y the parts reach, from (0, 0).
    MKPoint2 extent() const;
    std::vector<ProfileLoop> allLoops() const;
    // One SVG group per part, named after it.
    std::string svgText() const;
};

}  // namespace morvo
