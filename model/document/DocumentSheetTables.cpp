// What sheets draw from the part's holes: the parts list, the hole table of a
// view and the tapped threads. Nothing here is stored or changes the
// document; a missing solid, sketch or size only makes the lists shorter.
#include <algorithm>
#include <cmath>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"
#include "sheets/model/DimensionGrammar.h"
#include "sheets/projection/SheetTables.h"
#include "sheets/scene/SceneBuilder.h"

namespace morvo {

namespace {

std::string upperCased(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// What a hole of the style is fastened with, after the size name.
const char* fastenerWords(HoleStyle style) {
    switch (style) {
        case HoleStyle::clearance:
        case HoleStyle::closeFit:
            return " SCREW, NUT AND WASHER";
        case HoleStyle::tapped:
            return " SCREW";
        case HoleStyle::counterbore:
            return " SOCKET HEAD CAP SCREW";
        case HoleStyle::countersink:
            return " FLAT HEAD SCREW";
        case HoleStyle::heatSet:
            return " HEAT-SET INSERT";
    }
    return "";
}

bool countsAsHole(const Feature& feature) {
    return feature.kind == Feature::Kind::hole && !feature.suppressed && feature.holeSize && feature.holeStyle;
}

// Whether a hole of the geometry shows a circle of the diameter.
bool showsDiameter(const HoleGeometry& hole, double diameter) {
    constexpr double kSame = 0.05;
    return std::fabs(hole.diameter - diameter) < kSame ||
           (hole.cboreDiameter > 0 && std::fabs(hole.cboreDiameter - diameter) < kSame) ||
           (hole.cskDiameter > 0 && std::fabs(hole.cskDiameter - diameter) < kSame);
}

}  // namespace

std::optional<std::string> holeCallout(int count, const Document& document, LengthTextUnit unit, double diameter) {
    using DimensionGrammar::calloutNumber;
    for (const Feature& feature : document.part().features.get()) {
        if (!countsAsHole(feature)) continue;
        const auto size = document.fastenerSize(*feature.holeSize);
        if (!size) continue;
        const HoleStyle style = *feature.holeStyle;
        const HoleGeometry hole = size->holeGeometry(style);
        if (!showsDiameter(hole, diameter)) continue;

        const std::string depth = feature.value > 0 ? " \u21A7 " + calloutNumber(unit, feature.value) : " THRU";
        const std::string many = count >= 2 ? std::to_string(count) + "\u00D7 " : "";
        const std::string bore = many + "\u2300" + calloutNumber(unit, hole.diameter) + depth;
        switch (style) {
            case HoleStyle::clearance:
            case HoleStyle::closeFit:
                return bore;
            case HoleStyle::tapped:
                return many + size->name + "\u00D7" + cformat("%g", size->pitch) + " - 6H" + depth;
            case HoleStyle::counterbore:
                return bore + " \u2334 \u2300" + calloutNumber(unit, hole.cboreDiameter) + " \u21A7 " +
                       calloutNumber(unit, hole.cboreDepth);
            case HoleStyle::countersink:
                return bore + " \u2335 \u2300" + calloutNumber(unit, hole.cskDiameter) +
                       cformat(" \u00D7 %g\u00B0", hole.cskAngle);
            case HoleStyle::heatSet:
                return bore + " \u2014 " + size->name + " HEAT-SET INSERT";
        }
    }
    return std::nullopt;
}

std::vector<SheetTables::HoleRow> SheetTables::holeRows(const ProjectedView& view, const Document& document) {
    const MKShapeRef& solid = document.shape();
    if (!solid || !view.plane) return {};
    const auto circles = MKKernel::circularEdgesOf(solid, *view.plane);
    const LengthTextUnit unit = lengthTextUnitNamed(document.lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    return holeRows(view, circles, [&](double diameter) {
        return holeCallout(1, document, unit, diameter).value_or("");
    });
}

std::optional<std::string> Document::sceneHoleCallout(int count, LengthTextUnit unit, double diameter) const {
    return holeCallout(count, *this, unit, diameter);
}

std::vector<SheetTables::HoleRow> Document::sceneHoleTableRows(const ProjectedView& view) const {
    return SheetTables::holeRows(view, *this);
}

std::vector<std::vector<std::string>> Document::scenePartsListRows() const {
    // The scene holds the document as const; the bill of materials only
    // reads component files, and no document is made const.
    return const_cast<Document*>(this)->partsListRows();
}

std::vector<std::vector<std::string>> Document::partsListRows() {
    std::vector<std::vector<std::string>> rows;
    if (assembly->has_value()) {
        for (const BOMRow& row : billOfMaterials())
            rows.push_back({std::to_string(row.item), std::to_string(row.quantity),
                            upperCased(row.name) + (row.missing ? " (MISSING)" : ""), row.material.value_or("")});
        return rows;
    }
    rows.push_back({"1", "1", upperCased(displayName()), part().partMaterialId.get().value_or("")});

    // Equal descriptions add up, listed in the order they first appear.
    std::vector<std::pair<std::string, std::int64_t>> fasteners;
    for (const Feature& feature : part().features.get()) {
        if (!countsAsHole(feature)) continue;
        const std::string description = *feature.holeSize + fastenerWords(*feature.holeStyle);
        std::int64_t count = 1;
        if (const auto sketch = sketchWithId(feature.sketchId))
            count = std::max<std::int64_t>(1, static_cast<std::int64_t>(sketch->standalonePoints().size()));
        auto found = std::find_if(fasteners.begin(), fasteners.end(),
                                  [&](const auto& entry) { return entry.first == description; });
        if (found == fasteners.end())
            fasteners.emplace_back(description, count);
        else
            found->second += count;
    }
    for (std::size_t i = 0; i < fasteners.size(); ++i)
        rows.push_back({std::to_string(i + 2), std::to_string(fasteners[i].second), fasteners[i].first, ""});
    return rows;
}

std::vector<SheetThread> Document::sheetThreads() const {
    std::vector<SheetThread> threads;
    if (!shape()) return threads;
    for (const Feature& feature : part().features.get()) {
        if (!countsAsHole(feature) || *feature.holeStyle != HoleStyle::tapped) continue;
        const auto size = fastenerSize(*feature.holeSize);
        const auto sketch = sketchWithId(feature.sketchId);
        if (!size || !sketch) continue;
        const SketchPlane& plane = sketch->plane.get();
        const MKVec3 normal = plane.normal();
        for (const SketchPoint& point : sketch->standalonePoints()) {
            const MKVec3 centre = plane.worldPoint(point.x, point.y);
            SheetThread thread;
            thread.centre = {centre.x, centre.y, centre.z};
            thread.axis = {-normal.x, -normal.y, -normal.z};
            thread.major = size->thread;
            thread.minor = size->tapDrill;
            thread.depth = std::max(0.0, feature.value);
            threads.push_back(thread);
        }
    }
    return threads;
}

}  // namespace morvo
