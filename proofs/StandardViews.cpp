// The one place the proofs lay the standard drawing views out before they
// export the sheets.
#include "model/document/Document.h"
#include "proofs/ModellingProofsB.h"

namespace morvo {

bool layOutStandardViews(Document& document) {
    document.addStandardViewSet();
    return true;
}

}  // namespace morvo
