// The sizes drawn on the model, measured on the kernel's shape: the body's
// box, a face's sides and holes, and one edge. They read the shape and write
// lengths in the document's unit, nothing else, so every document gets them.
#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/FaceDimensionBuilders.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"

namespace morvo {
namespace {

constexpr double kNoLength = 1e-6;
constexpr double kCircular = 1e-9;

MKVec3 minus(const MKVec3& a, const MKVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double norm(const MKVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

std::string diameterText(LengthTextUnit unit, double diameter) {
    return "\u2300 " + FaceDimensionBuilders::lengthText(unit, diameter);
}

std::optional<MKVec3> circleCentre(const MKShape& shape, std::int64_t edgeId) {
    MKVec3 c;
    if (!shape.circleCentreOfEdgeId(edgeId, &c.x, &c.y, &c.z)) return std::nullopt;
    return c;
}

bool ends(const MKShape& shape, std::int64_t edgeId, MKVec3& first, MKVec3& second) {
    return shape.endsOfEdgeId(edgeId, &first.x, &first.y, &first.z, &second.x, &second.y, &second.z);
}

LengthTextUnit unitOf(const Document& document) {
    return lengthTextUnitNamed(document.lengthUnit.get()).value_or(LengthTextUnit::millimetres);
}

}  // namespace

std::string FaceDimensionBuilders::lengthText(LengthTextUnit unit, double millimetres) {
    if (unit == LengthTextUnit::millimetres) return trimmedNumberText(millimetres) + " mm";
    return lengthTextWithMark(unit, millimetres);
}

std::optional<FaceDimensionBuilders::Item> FaceDimensionBuilders::lengthItem(LengthTextUnit unit, const MKVec3& a,
                                                                             const MKVec3& b, const MKVec3& away) {
    const double length = norm(minus(b, a));
    if (!(length > kNoLength)) return std::nullopt;
    return Item{a, b, lengthText(unit, length), false, away};
}

std::optional<FaceDimensions> FaceDimensionBuilders::boundingBox(const MKShapeRef& shape, LengthTextUnit unit) {
    double lo[3], hi[3];
    if (!shape || !MKKernel::tightBoundingBoxOf(shape, lo, hi)) return std::nullopt;
    FaceDimensions result;
    result.centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    // The three runs share the corner of largest X, smallest Y and smallest Z.
    const MKVec3 corner{hi[0], lo[1], lo[2]};
    const MKVec3 runs[][2] = {
        {{lo[0], lo[1], lo[2]}, corner}, {corner, {hi[0], hi[1], lo[2]}}, {corner, {hi[0], lo[1], hi[2]}}};
    for (const auto& run : runs) {
        if (auto item = lengthItem(unit, run[0], run[1], result.centre)) result.items.push_back(*item);
    }
    if (result.items.empty()) return std::nullopt;
    return result;
}

std::optional<FaceDimensions> FaceDimensionBuilders::face(const MKShapeRef& shape, std::int64_t faceId,
                                                          LengthTextUnit unit) {
    MKVec3 centre;
    if (!shape || faceId <= 0 || !shape->centerOfFaceId(faceId, &centre.x, &centre.y, &centre.z)) return std::nullopt;
    FaceDimensions result;
    result.centre = centre;
    std::vector<MKVec3> holeCentres;
    struct Side {
        double length;
        MKVec3 direction;
    };
    std::vector<Side> sides;
    for (std::int64_t edge : shape->edgeIdsOfFaceId(faceId)) {
        const double diameter = shape->circleDiameterOfEdgeId(edge);
        if (diameter > kCircular) {
            auto at = circleCentre(*shape, edge);
            if (!at) continue;
            // The two rims of one hole, or a circle met twice, are labelled once.
            bool seen = false;
            for (const MKVec3& held : holeCentres) seen = seen || norm(minus(held, *at)) <= kNoLength;
            if (seen) continue;
            holeCentres.push_back(*at);
            result.items.push_back({*at, *at, diameterText(unit, diameter), true, centre});
            continue;
        }
        MKVec3 first, second;
        if (!shape->edgeIsStraight(edge) || !ends(*shape, edge, first, second)) continue;
        const MKVec3 run = minus(second, first);
        const double length = norm(run);
        if (!(length > kNoLength)) continue;
        const MKVec3 direction{run.x / length, run.y / length, run.z / length};
        // Opposite sides of a rectangle read the same: one label per set.
        bool twin = false;
        for (const Side& side : sides) {
            twin = twin || (std::fabs(side.length - length) <= 0.001 &&
                            std::fabs(std::fabs(dot(side.direction, direction)) - 1) <= 1e-6);
        }
        if (!twin) {
            if (auto item = lengthItem(unit, first, second, centre)) result.items.push_back(*item);
        }
        sides.push_back({length, direction});
    }
    if (result.items.empty()) return std::nullopt;
    return result;
}

std::optional<FaceDimensionBuilders::Item> FaceDimensionBuilders::edgeItem(const MKShapeRef& shape, std::int64_t edgeId,
                                                                           LengthTextUnit unit) {
    if (!shape || edgeId < 1) return std::nullopt;
    const double diameter = shape->circleDiameterOfEdgeId(edgeId);
    if (diameter > kCircular) {
        auto at = circleCentre(*shape, edgeId);
        if (!at) return std::nullopt;
        return Item{*at, *at, diameterText(unit, diameter), true, *at};
    }
    MKVec3 first, second;
    if (!ends(*shape, edgeId, first, second)) return std::nullopt;
    // An arc or a spline runs between its ends but reads its own length.
    const double length = shape->edgeIsStraight(edgeId) ? norm(minus(second, first)) : shape->lengthOfEdgeId(edgeId);
    if (!(length > kNoLength)) return std::nullopt;
    MKVec3 away;
    double lo[3], hi[3];
    if (MKKernel::boundingBoxOf(shape, lo, hi)) {
        away = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    } else if (!shape->centerOfEdgeId(edgeId, &away.x, &away.y, &away.z)) {
        return std::nullopt;
    }
    return Item{first, second, lengthText(unit, length), false, away};
}

void fillFaceDimensions(DocumentServices& services) {
    auto& part = services.part;
    if (!part.dimensionsOfBody) {
        part.dimensionsOfBody = [](Document& document) {
            return FaceDimensionBuilders::boundingBox(document.shape(), unitOf(document));
        };
    }
    if (!part.dimensionsOfFace) {
        part.dimensionsOfFace = [](Document& document, std::int64_t faceId) {
            return FaceDimensionBuilders::face(document.shape(), faceId, unitOf(document));
        };
    }
    if (!part.dimensionOfEdge) {
        part.dimensionOfEdge = [](Document& document, std::int64_t edgeId) {
            return FaceDimensionBuilders::edgeItem(document.shape(), edgeId, unitOf(document));
        };
    }
}

}  // namespace morvo
