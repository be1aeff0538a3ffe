#pragma once
// What the timeline bar reads of its document, and its one write. The main
// window binds the real document to this; tests and the demo use a fake.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/part/Feature.h"
#include "platform/observe/Observable.h"

namespace morvo {

class TimelineDocument {
public:
    virtual ~TimelineDocument() = default;

    // The part's history, CAM operations included, in order.
    virtual const std::vector<Feature>& features() const = 0;
    // Absent: the whole history is active; k: only positions 0 … k − 1 are.
    virtual std::optional<std::int64_t> rollbackIndex() const = 0;
    // The feature of the value offered for direct editing, if any.
    virtual std::optional<int> activeParameterFeatureId() const = 0;
    // Feature id → why that feature did not build.
    virtual const std::map<int, std::string>& unbuiltFeatures() const = 0;
    // An index equal to the feature count means no rollback; an index equal
    // to the current one changes nothing and records no undo step.
    virtual void setRollbackIndex(std::optional<std::int64_t> index) = 0;
    // The caption of a feature's sketch, handed to Feature::displayName.
    virtual std::optional<std::string> sketchPlaneLabel(std::optional<std::int64_t> sketchId) const = 0;
    // Fires whenever any of the values above changes.
    virtual ChangeSignal& changed() = 0;
};

}  // namespace morvo
