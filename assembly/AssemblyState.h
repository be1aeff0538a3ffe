#pragma once
// The assembly's state beside its saved model, as the last rebuild left it:
// the problems of the placed occurrences and constraints, their freedom, the
// last interference check, and which drawn faces belong to which occurrence.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/assembly/AssemblyChecks.h"
#include "model/assembly/ComponentLinks.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

struct AssemblyState {
    // By occurrence id.
    ObservedProperty<std::map<std::int64_t, ComponentProblem>> occurrenceProblems;
    // By constraint id.
    ObservedProperty<std::set<std::int64_t>> unmetConstraints;
    ObservedProperty<std::map<std::int64_t, std::string>> brokenConstraints;
    // The degrees of freedom each solved occurrence keeps, by occurrence id.
    ObservedProperty<std::map<std::int64_t, int>> occurrenceFreedom;
    // The last interference check; cleared by every assembly rebuild.
    ObservedProperty<std::optional<InterferenceReport>> lastInterference;
    std::vector<AssemblyFaceRange> assemblyFaces;
};

}  // namespace morvo
