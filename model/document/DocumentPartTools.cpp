#include <algorithm>
#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/parttools/SplitPlan.h"
#include "model/parttools/Threads.h"
#include "model/part/PartModel.h"
#include "model/part/SketchError.h"
#include "model/print/PrinterProfile.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

constexpr const char* kNoSolidToThread = "There is no solid to thread";
constexpr const char* kThreadNeedsRoundFace = "A thread goes on a round face — a rod or a hole";
constexpr const char* kThreadNeedsPitch = "A thread needs a pitch";
constexpr const char* kNoSolidToSplit = "There is no solid to split";
constexpr const char* kNothingToSplit = "Nothing to split yet";
constexpr const char* kNoBodyToMove = "There is no body here yet to move";

constexpr double kPinHoleCut = 12;  // one symmetric cut: 6 mm into each piece
constexpr double kPieceGap = 10;

double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

std::optional<RoundFace> Document::selectedRoundFace() const {
    const auto& faces = selection.selectedFaceNames.get();
    if (faces.size() != 1 || !shape()) return std::nullopt;
    RoundFace face;
    face.name = faces.front();
    if (!shape()->cylinderOfFaceNamed(face.name, &face.radius, &face.length, &face.inside)) return std::nullopt;
    return face;
}

std::optional<int> Document::addThread(const std::string& faceName, double pitch, double clearance) {
    if (!shape()) {
        messages.errorMessage.set(kNoSolidToThread);
        return std::nullopt;
    }
    double radius = 0, length = 0;
    bool inside = false;
    if (!shape()->cylinderOfFaceNamed(faceName, &radius, &length, &inside)) {
        messages.errorMessage.set(kThreadNeedsRoundFace);
        return std::nullopt;
    }
    if (!(pitch >= 0.2)) {
        messages.errorMessage.set(kThreadNeedsPitch);
        return std::nullopt;
    }
    pushUndoStep();
    Feature feature;
    try {
        feature.id = static_cast<int>(part_->takeFeatureId());
    } catch (const SketchError& error) {
        dropLastUndoStep();
        messages.errorMessage.set(error.what());
        return std::nullopt;
    }
    feature.kind = Feature::Kind::thread;
    feature.faceNames = {faceName};
    feature.value = pitch;
    feature.threadClearance = clearance;
    feature.threadInside = inside;
    feature.threadNominal = threadNominal(inside, radius, pitch);
    const int id = feature.id;
    addFeature(std::move(feature));
    rebuild(rebuildState.rebuildsSynchronously.get());
    return id;
}

int Document::splitForBed(const PrinterProfile& profile) {
    messages.errorMessage.set(std::nullopt);
    if (!shape()) {
        messages.errorMessage.set(kNoSolidToSplit);
        return 0;
    }
    double low[3], high[3];
    if (!MKKernel::tightBoundingBoxOf(shape(), low, high)) return 0;
    const Corner min{low[0], low[1], low[2]}, max{high[0], high[1], high[2]};
    const SplitPlan plan = splitPlan(min, max, profile.bed);
    if (plan.message) {
        if (plan.message->find("already") != std::string::npos)
            messages.noteMessage.set(*plan.message);
        else
            messages.errorMessage.set(*plan.message);
        return 0;
    }
    const std::vector<SplitCut>& cuts = *plan.cuts;
    const bool synchronous = rebuildState.rebuildsSynchronously.get();

    // One undoable feature each; none when the part has no ids left.
    auto addOwnFeature = [&](Feature feature) {
        pushUndoStep();
        try {
            feature.id = static_cast<int>(part_->takeFeatureId());
        } catch (const SketchError& error) {
            dropLastUndoStep();
            messages.errorMessage.set(error.what());
            return;
        }
        addFeature(std::move(feature));
        rebuild(synchronous);
    };

    // Pin holes first, while each seam still runs through one solid.
    const double holeRadius = (2 * profile.fitClearance + 3) / 2;
    for (const SplitCut& cut : cuts) {
        if (!shape()) break;
        const auto pins = dowelPoints(*shape(), cut, holeRadius, min, max);
        if (pins.empty()) continue;
        // The xz plane's normal points along −y, so its offset runs the other way.
        const SketchPlane seam = cut.axis == 0   ? SketchPlane::datum(SketchPlane::Base::yz, cut.position)
                                 : cut.axis == 1 ? SketchPlane::datum(SketchPlane::Base::xz, -cut.position)
                                                 : SketchPlane::datum(SketchPlane::Base::xy, cut.position);
        auto sketch = addSketch(seam);
        if (!sketch) return 0;
        const SketchPlane& plane = sketch->plane.get();
        const MKVec3 origin = plane.origin(), u = plane.uAxis(), v = plane.vAxis();
        for (const Corner& pin : pins) {
            const MKVec3 offset{pin[0] - origin.x, pin[1] - origin.y, pin[2] - origin.z};
            sketch->addCircle(sketch->addPoint(dot(offset, u), dot(offset, v)), holeRadius);
        }
        sketch->solve();
        exitSketch();
        addExtrude(kPinHoleCut, MKBooleanOp::cut, true, Feature::EndCondition::symmetric);
        if (messages.errorMessage.get()) return 0;
    }

    for (const SplitCut& cut : cuts) {
        if (shape()) {
            Feature split;
            split.kind = Feature::Kind::splitBody;
            split.value = cut.position;
            split.moveAxis = cut.axis;
            split.splitKeep = 0;
            addOwnFeature(std::move(split));
        } else {
            messages.errorMessage.set(kNothingToSplit);
        }
        if (messages.errorMessage.get()) return 0;
    }
    // The pieces are found by their faces in the split shape.
    rebuild(true);

    struct Move {
        std::optional<std::string> face;
        double x, y, z;
    };
    std::vector<Move> moves;
    if (plan.levels < 2) {
        std::vector<double> xs{min[0]}, ys{min[1]};
        for (const SplitCut& cut : cuts) (cut.axis == 0 ? xs : ys).push_back(cut.position);
        xs.push_back(max[0]);
        ys.push_back(max[1]);
        const auto names = shape() ? shape()->faceNamesById() : std::vector<std::string>{};
        for (std::size_t ix = 0; ix + 1 < xs.size(); ++ix) {
            for (std::size_t iy = 0; iy + 1 < ys.size(); ++iy) {
                if (ix == 0 && iy == 0) continue;
                std::optional<std::string> found;
                for (std::size_t i = 0; i < names.size() && !found; ++i) {
                    double cx, cy, cz;
                    if (names[i].empty() || !shape()->centerOfFaceId(std::int64_t(i + 1), &cx, &cy, &cz)) continue;
                    if (cx > xs[ix] + 0.5 && cx < xs[ix + 1] - 0.5 && cy > ys[iy] + 0.5 && cy < ys[iy + 1] - 0.5)
                        found = names[i];
                }
                // A cell without a face of its own keeps its place.
                if (found) moves.push_back({found, kPieceGap * double(ix), kPieceGap * double(iy), 0});
            }
        }
    } else {
        std::vector<double> zs{min[2]};
        for (const SplitCut& cut : cuts) zs.push_back(cut.position);
        zs.push_back(max[2]);
        for (int k = 1; k < plan.levels; ++k) {
            auto face = shape() ? faceNameBetweenHeights(*shape(), zs[k], zs[k + 1]) : std::nullopt;
            // Beside the others along x, dropped onto the part's lowest height.
            if (face) moves.push_back({face, (max[0] - min[0] + kPieceGap) * k, 0, min[2] - zs[k]});
        }
    }
    for (const Move& move : moves) {
        if (!shape()) {
            messages.errorMessage.set(kNoBodyToMove);
            continue;
        }
        Feature moved;
        moved.kind = Feature::Kind::moveBody;
        if (move.face) moved.faceNames = {*move.face};
        moved.moveX = move.x;
        moved.moveY = move.y;
        moved.moveZ = move.z;
        moved.moveAngle = 0;
        moved.moveAxis = 2;
        addOwnFeature(std::move(moved));
    }
    return plan.columns * plan.rows * plan.levels;
}

}  // namespace morvo
