// The one place the proofs lay the standard drawing views out before they
// export the sheets. The drawing editor's standard view set is not in this
// build, so nothing is laid out and callers report that instead of exporting
// sheets that hold no view.
#include "proofs/ModellingProofsB.h"

namespace morvo {

bool layOutStandardViews(Document&) { return false; }

}  // namespace morvo
