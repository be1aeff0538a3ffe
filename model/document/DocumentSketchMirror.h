#pragma once
// The sketch editor's mirror about the last clicked line, as the document's
// Mirror in Sketch answers it.
#include "model/document/DocumentServices.h"

namespace morvo {

// Fills whichever of the two mirror services is still empty.
void fillSketchMirror(DocumentServices::SketchEditor& editor);

}  // namespace morvo
