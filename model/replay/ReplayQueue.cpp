#include "model/replay/ReplayQueue.h"

#include "platform/dispatch/Dispatch.h"

namespace morvo {

SerialQueue& replayQueue() { return SerialQueue::named("com.velkor.morvo.replay"); }

void enqueueReplay(std::shared_ptr<GenerationBox> box, std::int64_t generation, ReplayRequest request,
                   ReplayDelivery deliver) {
    auto shared = std::make_shared<ReplayRequest>(std::move(request));
    replayQueue().async([box = std::move(box), generation, shared, deliver = std::move(deliver)] {
        if (box->stored() != generation) return;
        ReplayResult result = replaySteps(shared->steps, shared->startBody, shared->validate, shared->carriedToolpaths,
                                          shared->resolvedPlanes, shared->deflection);
        auto handed = std::make_shared<ReplayResult>(std::move(result));
        mainQueue().post([deliver, generation, handed] { deliver(generation, std::move(*handed)); });
    });
}

}  // namespace morvo
