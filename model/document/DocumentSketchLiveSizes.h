#pragma once
// The sketch tools' live sizes, as the sketch editor measures them.
#include "model/document/DocumentServices.h"

namespace morvo {

// Fills whichever of the two live-size services is still empty.
void fillSketchLiveSizes(DocumentServices::SketchEditor& editor);

}  // namespace morvo
