#pragma once
// Background replays: one process-wide serial queue, and the work item that
// skips itself when a newer rebuild has been asked for meanwhile.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "model/replay/GenerationBox.h"
#include "model/replay/Replay.h"

namespace morvo {

class SerialQueue;

// "com.velkor.morvo.replay", made on first use and never destroyed.
SerialQueue& replayQueue();

// Everything one background replay needs, captured by value.
struct ReplayRequest {
    std::vector<ReplayStep> steps;
    MKShapeRef startBody;
    bool validate = false;
    std::map<int, ToolpathRef> carriedToolpaths;
    std::map<int, MKPlane> resolvedPlanes;
    double deflection = 0.08;
};

// Called on the main queue with the generation the result was made for; the
// document drops it when that is no longer its latest.
using ReplayDelivery = std::function<void(std::int64_t generation, ReplayResult result)>;

// Puts a replay for `generation` on the replay queue. When it comes up it
// returns at once, replaying and reporting nothing, if the box already holds
// a newer generation; otherwise it replays and posts the result to the main
// queue through `deliver`.
void enqueueReplay(std::shared_ptr<GenerationBox> box, std::int64_t generation, ReplayRequest request,
                   ReplayDelivery deliver);

}  // namespace morvo
