// The status lines of the part, CAM, electrical and board workspaces, the
// grid-step readout, the findings caption, and the volume written again
// when the length unit changes.
#include <algorithm>
#include <cmath>
#include <regex>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/StatusLines.h"
#include "model/mass/MassProperties.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/LengthText.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

constexpr const char* kSeparator = " \u00B7 ";
constexpr double kCubicMillimetresPerCubicInch = 16387.064;

bool isImperial(std::string_view unitName) { return unitName == "inches" || unitName == "feetInches"; }

std::string joined(const std::vector<std::string>& pieces) {
    std::string out;
    for (const std::string& piece : pieces) {
        if (!out.empty()) out += kSeparator;
        out += piece;
    }
    return out;
}

}  // namespace

std::string countedNoun(std::int64_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string camStatusLine(const CamStatus& status) {
    auto extents = [](const StockBox& box) {
        return cformat("%.0f \u00D7 %.0f \u00D7 %.0f", box.max[0] - box.min[0], box.max[1] - box.min[1],
                       box.max[2] - box.min[2]);
    };
    if (status.operations == 0) {
        if (!status.stock) return "Set up the stock to begin";
        return "Stock " + extents(*status.stock) + " mm \u00B7 pick a face and add an operation";
    }
    std::vector<std::string> pieces{countedNoun(status.operations, "operation"),
                                    formatMinutesSeconds(status.totals.minutes)};
    if (status.totals.toolChanges > 0) pieces.push_back(countedNoun(status.totals.toolChanges, "tool change"));
    if (status.stock) pieces.push_back("stock " + extents(*status.stock));
    if (status.warnings > 0) pieces.push_back("\u26A0\uFE0E " + countedNoun(status.warnings, "warning"));
    if (status.notComputed > 0) pieces.push_back(std::to_string(status.notComputed) + " not computed");
    if (status.simulating) pieces.push_back("simulated stock");
    return joined(pieces);
}

bool isElectricalDevice(std::string_view fixtureKind) {
    static constexpr std::string_view devices[] = {
        "receptacle",        "receptacleGFCI",
        "switchSingle",      "switchThreeWay",
        "ceilingLight",      "recessedLight",
        "smokeDetector",     "receptacleQuad",
        "receptacleFloor",   "receptacleWP",
        "receptacleUSB",     "outletDishwasher",
        "outletDisposal",    "outletMicrowave",
        "outletFridge",      "outletRange",
        "outletDryer",       "outletWaterHeater",
        "outletHeater",      "outletHVAC",
        "outletEV",          "outletFurnace",
        "switchDimmer",      "switchFourWay",
        "switchOccupancy",   "switchTimer",
        "wallSconce",        "pendantLight",
        "trackLight",        "exteriorLight",
        "underCabinetLight", "ceilingFan",
        "exhaustFan",        "thermostat",
        "doorbell",          "smokeCODetector",
        "dataJack",          "tvJack",
        "phoneJack",         "junctionBox",
        "disconnect",        "motor",
        "generatorInlet",    "transferSwitch",
        "subPanel",          "meter",
    };
    return std::find(std::begin(devices), std::end(devices), fixtureKind) != std::end(devices);
}

std::string electricalStatusLine(const ElectricalPlan& plan) {
    std::int64_t devices = 0;
    std::int64_t unwired = 0;
    for (const auto& fixture : plan.fixtures) {
        if (!fixture.kind || !isElectricalDevice(*fixture.kind)) continue;
        ++devices;
        if (!fixture.onCircuit) ++unwired;
    }
    if (devices == 0) {
        if (plan.walls > 0) return countedNoun(plan.walls, "wall") + " \u00B7 place devices from the ribbon";
        return "Trace or draw the walls, then place devices";
    }
    std::vector<std::string> pieces{countedNoun(devices, "device")};
    if (plan.circuits > 0) pieces.push_back(countedNoun(plan.circuits, "circuit"));
    if (unwired > 0) pieces.push_back(std::to_string(unwired) + " not wired");
    const auto failing = std::count_if(plan.findings.begin(), plan.findings.end(),
                                       [](const StatusFinding& finding) { return finding.fails; });
    if (failing > 0) {
        pieces.push_back(std::to_string(failing) + " to fix");
    } else if (unwired == 0 && plan.circuits > 0) {
        pieces.push_back("all wired, checks clean");
    }
    return joined(pieces);
}

std::string boardStatusLine(const BoardSummary& board, const std::vector<StatusFinding>& findings) {
    if (board.components == 0) return "Place parts from the ribbon to begin";
    double width = 0;
    double height = 0;
    if (!board.outline.empty()) {
        auto [minX, maxX] = std::minmax_element(board.outline.begin(), board.outline.end(),
                                                [](const auto& a, const auto& b) { return a.first < b.first; });
        auto [minY, maxY] = std::minmax_element(board.outline.begin(), board.outline.end(),
                                                [](const auto& a, const auto& b) { return a.second < b.second; });
        width = maxX->first - minX->first;
        height = maxY->second - minY->second;
    }
    std::string line =
        cformat("%.0f \u00D7 %.0f mm", width, height) + kSeparator + countedNoun(board.components, "part");
    if (board.nets > 0) line += kSeparator + countedNoun(board.nets, "net");
    std::int64_t toRoute = 0;
    std::int64_t failures = 0;
    for (const StatusFinding& finding : findings) {
        if (finding.ruleId == "drc.unrouted") ++toRoute;
        if (finding.fails) ++failures;
    }
    if (toRoute > 0) line += kSeparator + countedNoun(toRoute, "net") + " to route";
    if (failures > 0) {
        line += kSeparator + countedNoun(failures, "DRC failure");
    } else if (board.nets > 0 && toRoute == 0) {
        line += std::string(kSeparator) + "routed, DRC clean";
    }
    return line;
}

std::string gridStepText(double millimetres, std::string_view unitName) {
    const auto unit = lengthTextUnitNamed(unitName).value_or(LengthTextUnit::millimetres);
    if (unit == LengthTextUnit::millimetres) return cformat("Grid %g mm", millimetres);
    return "Grid " + lengthTextWithMark(unit, millimetres);
}

std::string issuesLabel(std::size_t count) {
    if (count == 0) return "Issues";
    return "Issues " + std::to_string(count);
}

std::string volumeTextIn(std::string_view unitName, double cubicMillimetres) {
    if (isImperial(unitName)) return cformat("%.3f in\u00B3", cubicMillimetres / kCubicMillimetresPerCubicInch);
    return formatVolume(cubicMillimetres);
}

std::optional<std::string> rewriteVolume(const std::string& message, double cubicMillimetres,
                                         std::string_view unitName) {
    // The superscript three is two bytes in UTF-8; as a plain byte sequence
    // the pattern needs no Unicode-aware matching.
    static const std::regex volume("[0-9.]+ (mm|cm|in)\u00B3");
    std::smatch found;
    if (!std::regex_search(message, found, volume)) return std::nullopt;
    return found.prefix().str() + volumeTextIn(unitName, cubicMillimetres) + found.suffix().str();
}

std::string Document::partStatusLine() const {
    if (shape()) return messages.statusMessage.get();
    if (part_->sketches->empty()) return "Create a sketch to begin";
    const auto& sketch = controller_->sketch.get();
    if (!sketch || sketch->isAllConstruction()) return "Draw a closed profile \u2014 then extrude or revolve it";
    return "Sketch ready \u2014 extrude or revolve it";
}

std::string Document::camStatusLine() const {
    CamStatus status;
    for (const Feature& feature : part_->features.get()) {
        if (machining.toolpaths->count(feature.id) || machining.toolpathErrors->count(feature.id)) ++status.operations;
    }
    if (auto box = camStock())
        status.stock = StockBox{{box->min.x, box->min.y, box->min.z}, {box->max.x, box->max.y, box->max.z}};
    if (status.operations > 0) status.totals = camJobTotals();
    status.warnings = static_cast<std::int64_t>(machining.camWarnings->size());
    status.notComputed = static_cast<std::int64_t>(machining.toolpathErrors->size());
    status.simulating = machining.showingSimulation.get();
    return morvo::camStatusLine(status);
}

std::string Document::electricalStatusLine() const {
    if (!hasPlan()) return {};
    const auto& electricalPlan = services_->plans.electricalPlan;
    if (!electricalPlan) return kElectricalNotBuilt;
    return morvo::electricalStatusLine(electricalPlan(*this));
}

std::string Document::boardStatusLine() const {
    const auto& boardSummary = services_->boards.board;
    if (!boardSummary) return kCircuitBoardsNotBuilt;
    auto [board, findings] = boardSummary(*this);
    return morvo::boardStatusLine(board, findings);
}

std::string Document::gridStepText(double millimetres) const {
    return morvo::gridStepText(millimetres, lengthUnit.get());
}

std::string Document::issuesLabel() const {
    if (!hasPlan() && !hasBoard()) return morvo::issuesLabel(0);
    const auto& issues = services_->plans.issues;
    if (!issues) return kDesignChecksNotBuilt;
    return morvo::issuesLabel(issues(*this).size());
}

void Document::lengthUnitChanged() {
    if (const auto& step = view.lastGridStep.get()) view.gridStepReadout.set(gridStepText(*step));
    if (const auto& mass = massProperties.get()) {
        if (auto rewritten = rewriteVolume(messages.statusMessage.get(), mass->volume, lengthUnit.get()))
            messages.statusMessage.set(std::move(*rewritten));
    }
    controller_->lengthUnit.set(lengthUnit.get());
}

}  // namespace morvo
