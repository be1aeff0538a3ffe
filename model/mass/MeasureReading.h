#pragma once
// What the picked faces and edges measure: the first two picks with their own
// figures, one headline figure for the whole selection and the secondary
// figures under it. Pure: it reads the shape and the selection, changes
// nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"
#include "platform/text/LengthText.h"

namespace morvo {

class MKShape;

struct MeasureReading {
    enum class PickKind { face, edge };
    struct Pick {
        PickKind kind = PickKind::face;
        std::string detail;  // the chip's line, "Face · 1200 mm²"
        bool operator==(const Pick&) const = default;
    };
    struct Row {
        std::string label;  // distinct within a reading
        std::string value;  // formatted with its unit
        bool operator==(const Row&) const = default;
    };

    std::vector<Pick> picks;  // the first two faces, then the first two edges
    std::string caption;      // "AREA", "TOTAL AREA", "LENGTH", "DIAMETER", "MINIMUM DISTANCE"
    std::string value;
    std::string unit;  // empty for feet and inches, whose number carries its marks
    // First pick's centre to the second's, mm; only in a distance reading.
    std::optional<MKVec3> delta;
    std::vector<Row> rows;
    bool operator==(const MeasureReading&) const = default;

    // The number and the unit mark shown after it.
    static std::pair<std::string, std::string> valueAndUnit(LengthTextUnit unit, double millimetres);
};

// What the reading asks of the document beside the shape. Any of them may be
// empty: an empty distance means the kernel cannot give one.
struct MeasureQueries {
    // The minimum distance between exactly two picks.
    std::function<std::optional<double>()> selectionDistance;
    // The centre of pick n: the selected faces first, then the edges.
    std::function<std::optional<MKVec3>(std::size_t pick)> pickCentre;
    // A face's outward unit normal by face id.
    std::function<std::optional<MKVec3>(std::int64_t faceId)> faceNormal;
};

// Nothing without a shape, and for selections that measure nothing (a face
// with an edge, or two edges, the kernel cannot measure between).
std::optional<MeasureReading> measureReadingOf(const MKShape* shape, LengthTextUnit unit,
                                               const std::vector<std::string>& faceNames,
                                               const std::vector<std::string>& edgeNames,
                                               const MeasureQueries& queries);

}  // namespace morvo
