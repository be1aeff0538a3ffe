#pragma once
// What the document tells the user: the status, error and note lines, and the
// per-feature findings of the last rebuild.
#include <map>
#include <optional>
#include <string>

#include "model/replay/ReplayResult.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

struct MessageState {
    ObservedProperty<std::string> statusMessage{"Create a sketch to begin"};
    ObservedProperty<std::optional<std::string>> errorMessage;
    ObservedProperty<std::optional<std::string>> noteMessage;
    ObservedProperty<std::optional<std::string>> buildFailure;
    ObservedProperty<std::map<int, std::string>> unbuiltFeatures;
    ObservedProperty<std::map<int, std::string>> failedFeatures;
    ObservedProperty<std::map<int, std::string>> featureWarnings;
    ObservedProperty<std::optional<RejectedFillet>, false> rejectedFillet;
};

}  // namespace morvo
