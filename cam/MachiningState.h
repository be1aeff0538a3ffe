#pragma once
// The document's machining state: the toolpaths and findings of the CAM
// operations (maps by feature id), and the stock simulation with its caches.
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "kernel/MKTypes.h"
#include "model/cam/Toolpath.h"
#include "platform/json/Json.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

struct SimulationLevelKey {
    int operation = 0;
    int levels = 0;
    auto operator<=>(const SimulationLevelKey&) const = default;
};
struct SimulationRest {
    MKShapeRef onPart;
    double remaining = 0;
    double free = 0;
};

struct MachiningState {
    ObservedProperty<std::map<int, Toolpath>> toolpaths;
    ObservedProperty<std::map<int, std::string>> toolpathErrors;
    ObservedProperty<std::map<int, std::string>> camWarnings;
    ObservedProperty<bool> showingSimulation{false};
    ObservedProperty<std::optional<double>> simulationMinutes;
    ObservedProperty<std::map<int, MKShapeRef>> simulationCache;
    ObservedProperty<std::map<SimulationLevelKey, MKShapeRef>> simulationLevelCache;
    ObservedProperty<std::map<std::string, SimulationRest>, false> simulationRestCache;
    ObservedProperty<std::optional<double>> simulationRestVolume;
    ObservedProperty<std::optional<double>> simulationFreeVolume;
    ObservedProperty<bool> simulationCutting{false};
    ObservedProperty<std::int64_t> simulationGeneration{0};
    ObservedProperty<bool> plannedWithoutStock{false};
    ObservedProperty<bool> postedGCode{false};
};

}  // namespace morvo
