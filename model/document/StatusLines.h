#pragma once
// The one-line summaries under the viewport, each a pure function of what it
// sums up, so each workspace only hands in its figures. Texts are pieces
// joined by " · ", with an s on a counted noun unless the count is 1.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/cam/MachiningTime.h"
#include "model/part/NotAvailable.h"

namespace morvo {

class Document;

// Sentences shown where no service hands in the figures a line needs.
inline const std::string kCircuitBoardsNotBuilt = notAvailableAre("Circuit boards");
inline const std::string kElectricalNotBuilt = notAvailableIs("Electrical planning");
inline const std::string kDesignChecksNotBuilt = notAvailableAre("Design checks");

// "1 part", "3 parts".
std::string countedNoun(std::int64_t count, std::string_view noun);

// One finding of a plan's or a board's checks.
struct StatusFinding {
    std::string ruleId;
    bool fails = false;  // else it only warns
};

// The stock box's minimum and maximum corners, in millimetres.
struct StockBox {
    std::array<double, 3> min{}, max{};
};

struct CamJobTotals {
    double minutes = 0;
    std::int64_t toolChanges = 0;
    double cuttingLength = 0;  // mm of cutting moves
};

struct CamStatus {
    std::int64_t operations = 0;
    CamJobTotals totals;
    std::optional<StockBox> stock;
    std::int64_t warnings = 0;
    std::int64_t notComputed = 0;
    bool simulating = false;
};
std::string camStatusLine(const CamStatus& status);

struct ElectricalPlan {
    struct Fixture {
        std::optional<std::string> kind;  // the fixture kind's stored name
        bool onCircuit = false;
    };
    std::int64_t walls = 0;
    std::vector<Fixture> fixtures;
    std::int64_t circuits = 0;
    std::vector<StatusFinding> findings;
};
// Receptacles through meters in the order of the fixture kinds, without the
// panelboard.
bool isElectricalDevice(std::string_view fixtureKind);
std::string electricalStatusLine(const ElectricalPlan& plan);

struct BoardSummary {
    std::vector<std::pair<double, double>> outline;
    std::int64_t components = 0;
    std::int64_t nets = 0;
};
std::string boardStatusLine(const BoardSummary& board, const std::vector<StatusFinding>& findings);

// "Grid 5 mm", or "Grid " and the step in the stored unit with its mark.
std::string gridStepText(double millimetres, std::string_view unitName);
// "Issues", or "Issues 12".
std::string issuesLabel(std::size_t count);
// The volume in the unit's own form: cubic inches for the imperial units,
// else cubic millimetres or centimetres.
std::string volumeTextIn(std::string_view unitName, double cubicMillimetres);
// The message with its first volume text ("12.50 cm³") written again in the
// unit; none when the message holds no volume.
std::optional<std::string> rewriteVolume(const std::string& message, double cubicMillimetres,
                                         std::string_view unitName);

}  // namespace morvo
