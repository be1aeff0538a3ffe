#pragma once
// The state of rebuilding the feature history: the replay cache and the key
// last applied, the generation in flight, the actions queued for the end of
// the next rebuild, and what drags hold back.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

// One replay step's solid, under the running cache key of the steps up to it.
struct NamedShape {
    std::string key;
    MKShapeRef shape;
};

struct RebuildState {
    ObservedProperty<std::vector<NamedShape>, false> replayCache;
    ObservedProperty<std::int64_t> rebuildGeneration{0};
    ObservedProperty<std::optional<std::string>> appliedKey;
    ObservedProperty<bool> isRebuilding{false};
    ObservedProperty<std::vector<std::function<void()>>, false> afterRebuild;
    ObservedProperty<bool> validateGeometry{true};
    ObservedProperty<bool> rebuildsSynchronously{false};
    ObservedProperty<std::map<int, double>> lastStepSeconds;
    ObservedProperty<std::set<int>> previewSuppressed;
    ObservedProperty<std::optional<std::string>> expressionWarning;
    std::int64_t boardBuildGeneration = 0;
    // For a document nothing draws (a script's): rebuilds make no display mesh,
    // and Document::displayMesh makes it for the first caller that needs one.
    bool displayMeshOnDemand = false;
};

}  // namespace morvo
