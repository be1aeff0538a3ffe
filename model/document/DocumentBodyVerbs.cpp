// Lofts through sketches, sweeps along a path, ribs, and mirroring or
// splitting the body at a plane. Each checks its inputs before it records
// anything; the replay builds the geometry from what is stored here.
#include <algorithm>
#include <set>
#include <variant>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

bool hasClosedProfile(const Sketch& sketch) {
    return !std::holds_alternative<Sketch::ProfileError>(sketch.profileLoops());
}

}  // namespace

void Document::addLoft(int firstSketchId, int lastSketchId, MKBooleanOp op, const std::vector<int>& sectionIds,
                       bool ruled) {
    std::vector<int> sections{firstSketchId};
    sections.insert(sections.end(), sectionIds.begin(), sectionIds.end());
    sections.push_back(lastSketchId);
    const bool middle = !sectionIds.empty();
    if (std::set<int>(sections.begin(), sections.end()).size() != sections.size()) {
        messages.errorMessage.set(middle ? "Each loft section needs its own sketch — one is listed twice"
                                         : "A loft needs two different sketches");
        return;
    }
    for (int id : sections) {
        if (!sketchWithId(id)) {
            messages.errorMessage.set("A loft needs two sketches with closed profiles");
            return;
        }
    }
    for (int id : sections) {
        if (!hasClosedProfile(*sketchWithId(id))) {
            messages.errorMessage.set(middle ? "Every loft section needs a closed profile"
                                             : "Both loft sketches need a closed profile");
            return;
        }
    }
    if (!middle && !ruled) {
        messages.errorMessage.set(
            "A smooth loft needs a section in between to curve through — two profiles can only be joined straight");
        return;
    }
    auto feature = startFeatureStep(Feature::Kind::loft);
    if (!feature) return;
    feature->sketchId = firstSketchId;
    feature->secondSketchId = lastSketchId;
    feature->loftSectionIds = sectionIds;
    feature->loftIsRuled = ruled;
    feature->op = op;
    addFeature(std::move(*feature));
    rebuild(rebuildState.rebuildsSynchronously.get());
}

void Document::addSweep(int profileSketchId, int pathSketchId, MKBooleanOp op) {
    if (profileSketchId == pathSketchId) {
        messages.errorMessage.set("A sweep needs a profile and a separate path");
        return;
    }
    const auto profile = sketchWithId(profileSketchId);
    const auto path = sketchWithId(pathSketchId);
    if (!profile || !path) {
        messages.errorMessage.set("A sweep needs two sketches");
        return;
    }
    if (!hasClosedProfile(*profile)) {
        messages.errorMessage.set("The profile sketch needs a closed loop");
        return;
    }
    if (!path->openPath()) {
        messages.errorMessage.set("The path sketch must be one open run of lines and arcs — no branches, no loop");
        return;
    }
    auto feature = startFeatureStep(Feature::Kind::sweep);
    if (!feature) return;
    feature->sketchId = profileSketchId;
    feature->secondSketchId = pathSketchId;
    feature->op = op;
    addFeature(std::move(*feature));
    rebuild(rebuildState.rebuildsSynchronously.get());
}

std::optional<int> Document::addRib(bool flip, double thickness) {
    if (!shape()) {
        messages.errorMessage.set("A rib needs a body to run to");
        return std::nullopt;
    }
    const std::shared_ptr<Sketch> sketch = controller_->sketch.get();
    if (!sketch || !sketch->openPath()) {
        messages.errorMessage.set("A rib is an open run of lines — draw the line the rib follows, not a closed shape");
        return std::nullopt;
    }
    if (!(thickness > 0)) {
        messages.errorMessage.set("A rib needs a thickness");
        return std::nullopt;
    }
    auto feature = startSketchFeature(Feature::Kind::rib, *sketch);
    if (!feature) return std::nullopt;
    feature->value = thickness;
    feature->op = MKBooleanOp::join;
    feature->ribFlip = flip;
    const int id = feature->id;
    addFeature(std::move(*feature));
    exitSketch();  // rebuilds
    return id;
}

std::optional<int> Document::addMirrorBody(int axis, const std::optional<std::string>& faceName, bool join,
                                           double offset) {
    if (!shape()) {
        messages.errorMessage.set("Nothing to mirror yet");
        return std::nullopt;
    }
    auto feature = startFeatureStep(Feature::Kind::mirrorBody);
    if (!feature) return std::nullopt;
    feature->moveAxis = axis;
    feature->value = offset;
    feature->op = join ? MKBooleanOp::join : MKBooleanOp::none;
    if (faceName) feature->faceNames = {*faceName};
    const int id = feature->id;
    addFeature(std::move(*feature));
    rebuild(rebuildState.rebuildsSynchronously.get());
    return id;
}

std::optional<int> Document::addSplitBody(int axis, const std::optional<std::string>& faceName, int keep,
                                          double offset) {
    if (!shape()) {
        messages.errorMessage.set("Nothing to split yet");
        return std::nullopt;
    }
    auto feature = startFeatureStep(Feature::Kind::splitBody);
    if (!feature) return std::nullopt;
    feature->moveAxis = axis;
    feature->value = offset;
    feature->splitKeep = keep > 0 ? 1 : keep < 0 ? -1 : 0;
    if (faceName) feature->faceNames = {*faceName};
    const int id = feature->id;
    addFeature(std::move(*feature));
    rebuild(rebuildState.rebuildsSynchronously.get());
    return id;
}

}  // namespace morvo
