// The text tool without its work: it says on the status line that it is
// unavailable and places nothing.
#include "model/sketch/SketchController.h"

#include "model/part/NotAvailable.h"

namespace morvo {

int SketchController::placeText(Point2D) {
    statusHint.set(notAvailableIs("The text tool"));
    return 0;
}

}  // namespace morvo
