// Engraved or embossed text and SVG artwork on a flat face: the outline
// ghost under the pointer, the click that makes a sketch on the face with its
// text feature, and the artwork verb.
#include <exception>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/PlacementGeometry.h"
#include "model/parttools/TextOutlines.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

using namespace placement;

namespace {

// Each outline of more than one point as closed segments in the world.
std::vector<std::array<float, 3>> outlineSegments(const std::vector<TextOutline>& outlines, const SketchPlane& plane) {
    std::vector<std::array<float, 3>> lines;
    auto world = [&](Point2D p) {
        const MKVec3 w = plane.worldPoint(p.x, p.y);
        return std::array<float, 3>{float(w.x), float(w.y), float(w.z)};
    };
    for (const TextOutline& outline : outlines) {
        if (outline.size() < 2) continue;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            lines.push_back(world(outline[i]));
            lines.push_back(world(outline[(i + 1) % outline.size()]));
        }
    }
    return lines;
}

// A new sketch on the face with the face's frame, appended with its history
// row, after the caller's undo step; none with the refusal shown when no id
// is left.
std::shared_ptr<Sketch> newFaceSketch(PartModel& part, Document& document, const std::string& faceName,
                                      const SketchPlane& plane) {
    std::shared_ptr<Sketch> sketch;
    Feature row;
    try {
        sketch = Sketch::onFace(part.takeSketchId(), faceName);
        row.id = static_cast<int>(part.takeFeatureId());
    } catch (const SketchError& error) {
        document.dropLastUndoStep();
        document.messages.errorMessage.set(error.what());
        return nullptr;
    }
    if (sketch->plane.get() != plane) sketch->plane.set(plane);
    part.sketches.edit([&](auto& sketches) { sketches.push_back(sketch); });
    row.kind = Feature::Kind::sketch;
    row.sketchId = static_cast<int>(sketch->id);
    document.addFeature(std::move(row));
    return sketch;
}

}  // namespace

void Document::updateTextGhost(const std::optional<std::string>& faceName, const std::optional<MKVec3>& point) {
    const auto& armed = tools.armedText.get();
    std::optional<SketchPlane> frame = armed && faceName && point ? faceSketchPlane(shape(), *faceName) : std::nullopt;
    if (!frame) {
        tools.holeGhost.set({});
        tools.holeGhostTarget.set(std::nullopt);
        return;
    }
    const MKVec3 p = snapPlacementPoint(*frame, *point);
    std::vector<TextOutline> outlines;
    if (armed->svg) {
        // Without an artwork reader there is nothing to draw, but the click
        // still reaches the artwork verb, which says why.
        if (services_->artwork.place) {
            try {
                outlines = services_->artwork.place(*armed->svg, *frame, true, true, armed->height, p).outlines;
            } catch (const std::exception&) {
                outlines.clear();
            }
        }
    } else {
        outlines = placeText(armed->text, armed->font, *frame, true, true, armed->height, p).outlines;
    }
    tools.holeGhost.set(outlineSegments(outlines, *frame));
    tools.holeGhostTarget.set(HoleGhostTarget{*faceName, p});
}

bool Document::placeArmedText() {
    const auto armed = tools.armedText.get();
    const auto target = tools.holeGhostTarget.get();
    if (!armed || !target) return false;
    disarmText();
    if (armed->svg) {
        placeArtwork(target->faceName, *armed->svg, armed->artworkName.value_or("artwork"), armed->emboss,
                     target->point, armed->height, armed->depth);
        return true;
    }
    auto frame = faceSketchPlane(shape(), target->faceName);
    if (!frame) {
        messages.errorMessage.set("Text needs a flat face");
        return true;
    }
    if (armed->text.empty()) {
        messages.errorMessage.set("Type something to engrave");
        return true;
    }
    pushUndoStep();
    auto sketch = newFaceSketch(*part_, *this, target->faceName, *frame);
    if (!sketch) return true;
    Feature text;
    try {
        text.id = static_cast<int>(part_->takeFeatureId());
    } catch (const SketchError& error) {
        messages.errorMessage.set(error.what());
        rebuild();
        return true;
    }
    const TextPlacement placed =
        placeText(armed->text, armed->font, sketch->plane.get(), true, true, armed->height, target->point);
    text.kind = Feature::Kind::text;
    text.sketchId = static_cast<int>(sketch->id);
    text.value = armed->depth;
    // An inlay is cut and then filled, so only plain embossing joins.
    text.op = armed->emboss && !armed->inlayColour ? MKBooleanOp::join : MKBooleanOp::cut;
    text.textInlayColour = armed->inlayColour;
    text.textString = armed->text;
    text.textHeight = armed->height;
    text.textX = placed.at.x;
    text.textY = placed.at.y;
    text.textAngle = placed.angle;
    text.textFont = armed->font;
    addFeature(std::move(text));
    rebuild();
    return true;
}

std::optional<int> Document::placeArtwork(const std::string& faceName, const std::string& svg, const std::string& name,
                                          bool emboss, MKVec3 point, double height, double depth) {
    auto frame = faceSketchPlane(shape(), faceName);
    if (!frame) {
        messages.errorMessage.set("Artwork needs a flat face");
        return std::nullopt;
    }
    const auto& artwork = services_->artwork;
    if (!artwork.outlines || !artwork.place) {
        messages.errorMessage.set(artworkNotBuilt());
        return std::nullopt;
    }
    // The drawing is read and placed before anything changes, so a refused
    // one leaves no trace; the new sketch takes the face's frame as it is.
    TextPlacement placed;
    try {
        artwork.outlines(svg, height);
        placed = artwork.place(svg, *frame, true, true, height, point);
    } catch (const ArtworkRefusal& refusal) {
        messages.errorMessage.set(refusal.what());
        return std::nullopt;
    } catch (const std::exception&) {
        messages.errorMessage.set("The SVG could not be read");
        return std::nullopt;
    }
    pushUndoStep();
    auto sketch = newFaceSketch(*part_, *this, faceName, *frame);
    if (!sketch) return std::nullopt;
    Feature feature;
    try {
        feature.id = static_cast<int>(part_->takeFeatureId());
    } catch (const SketchError& error) {
        messages.errorMessage.set(error.what());
        rebuild();
        return std::nullopt;
    }
    feature.kind = Feature::Kind::artwork;
    feature.sketchId = static_cast<int>(sketch->id);
    feature.value = depth;
    feature.op = emboss ? MKBooleanOp::join : MKBooleanOp::cut;
    feature.textString = svg;
    feature.textHeight = height;
    feature.textX = placed.at.x;
    feature.textY = placed.at.y;
    feature.textAngle = placed.angle;
    feature.artworkName = name;
    const int id = feature.id;
    addFeature(std::move(feature));
    rebuild();
    return id;
}

}  // namespace morvo
