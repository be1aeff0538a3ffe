#include "model/mass/MeasureReading.h"

#include <algorithm>
#include <cmath>

#include "kernel/MKShape.h"
#include "platform/text/NumberText.h"

namespace morvo {

std::pair<std::string, std::string> MeasureReading::valueAndUnit(LengthTextUnit unit, double millimetres) {
    std::string mark;
    switch (unit) {
        case LengthTextUnit::millimetres: mark = "mm"; break;
        case LengthTextUnit::centimetres: mark = "cm"; break;
        case LengthTextUnit::metres: mark = "m"; break;
        case LengthTextUnit::inches: mark = "in"; break;
        case LengthTextUnit::feetInches: break;
    }
    return {lengthText(unit, millimetres), mark};
}

namespace {

std::string facePickDetail(const MKShape& shape, LengthTextUnit unit, const std::string& name) {
    const auto id = shape.faceIdForName(name);
    if (id < 1) return "Face · —";
    return "Face · " + areaText(unit, shape.areaOfFaceId(id));
}

std::string edgePickDetail(const MKShape& shape, LengthTextUnit unit, const std::string& name) {
    const auto id = shape.edgeIdForName(name);
    if (id < 1) return "Edge";
    const double diameter = shape.circleDiameterOfEdgeId(id);
    if (diameter > 1e-9) return "Edge · ⌀" + lengthTextWithMark(unit, diameter);
    return "Edge · " + lengthTextWithMark(unit, shape.lengthOfEdgeId(id));
}

void setHeadline(MeasureReading& reading, LengthTextUnit unit, std::string caption, double millimetres) {
    reading.caption = std::move(caption);
    std::tie(reading.value, reading.unit) = MeasureReading::valueAndUnit(unit, millimetres);
}

}  // namespace

std::optional<MeasureReading> measureReadingOf(const MKShape* shape, LengthTextUnit unit,
                                               const std::vector<std::string>& faceNames,
                                               const std::vector<std::string>& edgeNames,
                                               const MeasureQueries& queries) {
    if (!shape) return std::nullopt;
    MeasureReading reading;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, faceNames.size()); ++i)
        reading.picks.push_back({MeasureReading::PickKind::face, facePickDetail(*shape, unit, faceNames[i])});
    for (std::size_t i = 0; i < std::min<std::size_t>(2, edgeNames.size()); ++i)
        reading.picks.push_back({MeasureReading::PickKind::edge, edgePickDetail(*shape, unit, edgeNames[i])});

    const std::size_t faces = faceNames.size(), edges = edgeNames.size();
    std::optional<double> distance;
    if (faces + edges == 2 && queries.selectionDistance) distance = queries.selectionDistance();
    if (distance) {
        if (queries.pickCentre) {
            const auto first = queries.pickCentre(0), second = queries.pickCentre(1);
            if (first && second) {
                const MKVec3 delta{second->x - first->x, second->y - first->y, second->z - first->z};
                reading.delta = delta;
                const double apart = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
                reading.rows.push_back({"Centre to centre", lengthTextWithMark(unit, apart)});
            }
        }
        if (faces == 2 && queries.faceNormal) {
            const auto a = queries.faceNormal(shape->faceIdForName(faceNames[0]));
            const auto b = queries.faceNormal(shape->faceIdForName(faceNames[1]));
            if (a && b) {
                // Faces have no sense of direction here: the angle lies in 0…90°.
                double k = std::abs(a->x * b->x + a->y * b->y + a->z * b->z);
                k = std::min(k, 1.0);
                const double degrees = std::acos(k) * 180 / 3.141592653589793;
                reading.rows.push_back({"Angle between", cformat("%.2f°", degrees)});
            }
        }
        setHeadline(reading, unit, "MINIMUM DISTANCE", *distance);
        return reading;
    }
    if (edges == 1 && faces == 0) {
        const auto id = shape->edgeIdForName(edgeNames[0]);
        if (id < 1) return std::nullopt;
        const double length = shape->lengthOfEdgeId(id);
        const double diameter = shape->circleDiameterOfEdgeId(id);
        if (diameter > 1e-9) {
            setHeadline(reading, unit, "DIAMETER", diameter);
            reading.rows.push_back({"Radius", lengthTextWithMark(unit, diameter * 0.5)});
            reading.rows.push_back(
                {shape->edgeIsClosed(id) ? "Circumference" : "Arc length", lengthTextWithMark(unit, length)});
        } else {
            setHeadline(reading, unit, "LENGTH", length);
        }
        return reading;
    }
    if (faces >= 1 && edges == 0) {
        // Every selected face counts, not only the two shown as picks.
        double total = 0;
        for (const std::string& name : faceNames)
            if (const auto id = shape->faceIdForName(name); id >= 1) total += shape->areaOfFaceId(id);
        const std::string text = areaText(unit, total);
        const auto space = text.rfind(' ');
        reading.value = space == std::string::npos ? text : text.substr(0, space);
        reading.unit = space == std::string::npos ? "" : text.substr(space + 1);
        reading.caption = faces == 1 ? "AREA" : "TOTAL AREA";
        if (faces >= 2) reading.rows.push_back({"Faces", std::to_string(faces)});
        return reading;
    }
    return std::nullopt;
}

}  // namespace morvo
