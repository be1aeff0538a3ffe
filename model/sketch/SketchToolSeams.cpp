// The tool steps without their work: the live mirror and repeat copies, the
// text tool, the trim tool and the dimension tool. Each of these tools says on
// the status line that it is unavailable and places nothing.
#include "model/sketch/SketchController.h"

#include "model/part/NotAvailable.h"

namespace morvo {

// No control switches a live mode on, so there is never anything to copy.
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
