#pragma once
// The board editor's state: what is picked and selected, the canvas framing,
// the tool in hand with its layer and track width, and the caches of the
// board's checks and copper pours.
#include <optional>
#include <set>
#include <string>

#include "platform/geometry/CanvasFraming.h"
#include "platform/json/Json.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

// What lies under the pointer on the board.
struct BoardPick {
    struct Pad {
        int component = 0;
        int number = 0;
        bool operator==(const Pad&) const = default;
    };
    std::optional<int> componentId;
    std::optional<Pad> pad;
    std::optional<int> trackId, viaId, holeId, labelId, zoneId;
    bool isEmpty() const { return !componentId && !pad && !trackId && !viaId && !holeId && !labelId && !zoneId; }
    bool operator==(const BoardPick&) const = default;
};

// The board editor's tool in hand: its case and payload, compared together.
struct BoardTool {
    std::string kind;
    Json payload;
    bool operator==(const BoardTool&) const = default;
};

struct BoardState {
    ObservedProperty<BoardPick> boardPick;
    ObservedProperty<std::set<int>> boardSelection;
    ObservedProperty<PlanFraming> boardFraming;
    ObservedProperty<std::string> boardActiveLayer{"front"};  // the layer's stored name
    ObservedProperty<double> boardTrackWidth{0.25};
    ObservedProperty<std::optional<BoardTool>> boardTool;
    ObservedProperty<bool> wiringConnect{false};
    ObservedProperty<std::optional<int>> wiringConnectFrom;
    std::optional<Json> boardIssuesCache;
    std::optional<Json> boardPourCache;
    ObservedProperty<double> boardPourAutoRefillBudget{0.25};
};

}  // namespace morvo
