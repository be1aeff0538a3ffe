#pragma once
// The few facts the window reads of the board and the floor plan, which the
// document carries as their saved JSON until their own models arrive. A
// member that is missing or of another type reads as absent, never guessed.
#include <cstdint>

#include "platform/json/Json.h"

namespace morvo {

// Corners of the board's outline.
std::int64_t boardOutlinePointCount(const Json& board);
bool planHasWall(const Json& plan);
// The plan's stored discipline is the electrical one.
bool planIsElectrical(const Json& plan);

}  // namespace morvo
