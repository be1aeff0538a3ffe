#pragma once
// A document stand-in for the timeline bar's tests and the demo, with the
// document's rule for moving the rollback marker. `trace` hears one line per
// call that asks to change the model, and "undo step" for each undo step.

#include <functional>

#include "platform/text/NumberText.h"
#include "ui/window/TimelineDocument.h"

namespace morvo {

class FakeTimelineDocument final : public TimelineDocument {
public:
    std::vector<Feature> list;
    std::optional<std::int64_t> rollback;
    std::optional<int> editing;
    std::map<int, std::string> unbuilt;
    int undoSteps = 0;
    std::function<void(const std::string&)> trace;
    ChangeSignal signal;

    const std::vector<Feature>& features() const override { return list; }
    std::optional<std::int64_t> rollbackIndex() const override { return rollback; }
    std::optional<int> activeParameterFeatureId() const override { return editing; }
    const std::map<int, std::string>& unbuiltFeatures() const override { return unbuilt; }
    void setRollbackIndex(std::optional<std::int64_t> index) override {
        say("setRollbackIndex " + (index ? cformat("%lld", static_cast<long long>(*index)) : std::string("none")));
        if (index && *index == static_cast<std::int64_t>(list.size())) index.reset();
        if (index == rollback) return;
        ++undoSteps;
        say("undo step");
        rollback = index;
        signal.notify();
    }
    std::optional<std::string> sketchPlaneLabel(std::optional<std::int64_t> sketchId) const override {
        if (!sketchId) return std::nullopt;
        return cformat("Sketch %lld on XY", static_cast<long long>(*sketchId));
    }
    ChangeSignal& changed() override { return signal; }

    // Appends a feature of `kind` with the next id (sketches get a sketch id).
    Feature& add(Feature::Kind kind) {
        Feature f;
        f.id = list.empty() ? 1 : list.back().id + 1;
        f.kind = kind;
        f.value = 10;
        if (kind == Feature::Kind::sketch) f.sketchId = f.id;
        list.push_back(f);
        return list.back();
    }

private:
    void say(const std::string& line) const {
        if (trace) trace(line);
    }
};

}  // namespace morvo
