// The tool steps this build does not carry yet: the live mirror and repeat
// copies, the text tool, the trim tool and the dimension tool. Each missing
// tool says so on the status line and places nothing.
#include "model/sketch/SketchController.h"

#include "model/part/NotAvailable.h"

namespace morvo {

// Nothing can switch a live mode on yet, so there is never anything to copy.
void SketchController::applyLiveModes(std::int64_t) {}

int SketchController::placeText(Point2D) {
    statusHint.set(notAvailableIs("The text tool"));
    return 0;
}

bool SketchController::clickTrim(Point2D, double) {
    statusHint.set(notAvailableIs("The trim tool"));
    return false;
}

bool SketchController::dimensionClick(Point2D, double) {
    statusHint.set(notAvailableIs("The dimension tool"));
    return false;
}

}  // namespace morvo
