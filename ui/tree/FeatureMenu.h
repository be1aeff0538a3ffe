#pragma once
// The context menu of a feature row in the document tree: the edits that fit
// the feature's kind (its sketch or sheet, printing aids of holes, machining
// shortcuts, order, name, hole size and style, preset sizes, the loft's
// skin), then rollback, suppression and deletion. The menu keeps nothing:
// each item calls one document verb or sets one property, and entries whose
// condition fails are left out rather than refused.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "model/part/Feature.h"
#include "platform/ui/present/Menu.h"

namespace morvo {

class Document;

// The fillet and chamfer lengths offered in millimetres, in menu order.
inline constexpr std::array<double, 10> kPresetSizes = {0.5, 1, 1.5, 2, 3, 4, 5, 6, 8, 10};

// "2 mm", with " ✓" when `current` is that length.
std::string presetSizeTitle(double size, double current);

// Simulates the job through an operation and answers the sentence to show.
// The simulation belongs to the machining workspace, which installs it; none
// installed answers that simulating is not available.
using SimulateThrough = std::function<std::string(Document&, int operationId)>;
SimulateThrough& simulateThroughProvider();
std::string simulateThrough(Document& document, int operationId);

// `rename` opens the tree's rename alert for the feature with its own name
// ("" when it has none). `index` is the feature's place in the full list.
ui::Menu featureMenu(const std::shared_ptr<Document>& document, const Feature& feature, int index,
                     std::function<void(int featureId, const std::string& name)> rename);

}  // namespace morvo
