// Repeating an extrude or a hole as a pattern feature of its own.
#include "model/document/Document.h"

#include <utility>

#include "model/part/PartModel.h"

namespace morvo {

void Document::addPattern(int sourceId, Feature::PatternKind kind, int count, double dx, double dy, double cx,
                          double cy) {
    bool repeatable = false;
    for (const Feature& feature : part_->features.get())
        if (feature.id == sourceId)
            repeatable = feature.kind == Feature::Kind::extrude || feature.kind == Feature::Kind::hole;
    if (!repeatable) {
        messages.errorMessage.set(std::string("Patterns repeat an extrude or a hole"));
        return;
    }
    const bool mirrored = kind == Feature::PatternKind::mirrorV || kind == Feature::PatternKind::mirrorH;
    if (!mirrored && count < 2) {
        messages.errorMessage.set(std::string("A pattern needs a count of at least 2"));
        return;
    }
    auto pattern = startFeatureStep(Feature::Kind::pattern);
    if (!pattern) return;
    pattern->patternSource = sourceId;
    pattern->patternKind = kind;
    pattern->patternCount = mirrored ? 2 : count;
    pattern->patternDX = dx;
    pattern->patternDY = dy;
    pattern->patternCX = cx;
    pattern->patternCY = cy;
    pattern->patternAngle = kind == Feature::PatternKind::circular ? 360.0 / count : 0;
    addFeature(std::move(*pattern));
    rebuild(rebuildState.rebuildsSynchronously.get());
}

}  // namespace morvo
