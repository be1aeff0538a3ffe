#pragma once
// The plan editor's state: the selection and what lies under the pointer, the
// canvas framing, and the caches of the building-rule issues and the underlay.
#include <optional>
#include <set>

#include "platform/geometry/CanvasFraming.h"
#include "platform/json/Json.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

struct PlanSelection {
    std::set<int> wallIds, fixtureIds, lineIds, openingIds;
    bool operator==(const PlanSelection&) const = default;
};

struct PlanPick {
    std::optional<int> wallId, fixtureId, openingId, noteId, cloudId, lineId, roomId, parkingLotId;
    bool isEmpty() const {
        return !wallId && !fixtureId && !openingId && !noteId && !cloudId && !lineId && !roomId && !parkingLotId;
    }
    bool operator==(const PlanPick&) const = default;
};

struct PlanState {
    ObservedProperty<PlanSelection> planSelection;
    ObservedProperty<PlanFraming> planFraming;
    ObservedProperty<PlanPick> planPick;
    std::optional<Json> issuesCache;
    ObservedProperty<std::optional<Json>> underlayCache;
};

}  // namespace morvo
