#pragma once
// The main window's commit of the sketch tool's typed values.
#include <string>
#include <vector>

namespace morvo {

class Document;

// The typed texts of the sketch tool's offered fields, in field order:
// lengths in the document's unit, the angle in plain degrees. Applied only
// when every text reads; then the document rebuilds when the sketch gained a
// shape, else only the overlay is redrawn. False when nothing was placed.
bool commitSketchLiveInput(Document& document, const std::vector<std::string>& texts);

}  // namespace morvo
