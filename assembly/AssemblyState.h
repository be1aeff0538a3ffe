#pragma once
// The assembly's state beside its saved model: the problems of the placed
// occurrences and constraints, their freedom, the last interference check,
// and the face ranges of the occurrences in the built shape.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/Json.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

struct AssemblyState {
    ObservedProperty<std::map<int, Json>> occurrenceProblems;
    ObservedProperty<std::set<int>> unmetConstraints;
    ObservedProperty<std::map<int, std::string>> brokenConstraints;
    ObservedProperty<std::map<std::string, int>> occurrenceFreedom;
    ObservedProperty<std::optional<Json>> lastInterference;
    std::vector<std::pair<std::int64_t, std::int64_t>> assemblyFaces;  // face ranges
};

}  // namespace morvo
