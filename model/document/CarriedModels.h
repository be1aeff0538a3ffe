#pragma once
// The few facts the window reads of the board and the floor plan, which the
// document carries as their saved JSON until their own models arrive. A
// member that is missing or of another type reads as absent, never guessed.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace morvo {

// Corners of the board's outline.
std::int64_t boardOutlinePointCount(const Json& board);
bool planHasWall(const Json& plan);
// The ids of one of the plan's item lists by its stored key ("walls",
// "openings", "sketchLines", "rooms", "fixturesStored", "notesStored",
// "parkingLotsStored"); an absent list has none.
std::set<int> planItemIds(const Json& plan, const std::string& list);
// The outline's corners (millimetres), leaving out any that do not read as
// a pair of numbers.
std::vector<std::array<double, 2>> boardOutlinePoints(const Json& board);
std::int64_t boardComponentCount(const Json& board);
// Millimetres; 0 when the board holds none.
double boardThickness(const Json& board);
// The plan's stored discipline is the electrical one.
bool planIsElectrical(const Json& plan);

}  // namespace morvo
