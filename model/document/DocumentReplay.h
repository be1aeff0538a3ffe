#pragma once
// Gathering the replay's input from a document, and applying its plan.
#include <vector>

#include "model/replay/BuildReplay.h"

namespace morvo {

class Document;

// The part, its fastener sizes and the process-wide step lookups, as the
// replay reads them. The input refers to the document for the CAM stock, so
// it is used while the document stands.
ReplayInput replayInput(const Document& document);

// Main thread only. Plans the replay of the document's part, then keeps
// planHasBodyBefore, unbuiltFeatures and a raised plannedWithoutStock.
std::vector<ReplayStep> buildReplay(Document& document);

}  // namespace morvo
