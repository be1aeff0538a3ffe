#pragma once
// The document's side of the print simulation: the solid printed when part
// of the history is not printed as modelled, and the simulation of the
// current solid by layers.
#include <optional>

#include "kernel/MKTypes.h"
#include "model/print/PrintSimulation.h"

namespace morvo {

class Document;

// The part without its threads and without the features a pause is bound
// to, replayed from the cached shape before the first of them; none when
// nothing is left out (the current shape is printed as it is) or when the
// replay fails.
MKShapeRef printBody(const Document& document);

// The current solid sliced with the settings, overhangs read from the print
// body; none with the sentence in errorMessage without a solid or when the
// kernel refuses.
std::optional<PrintSimulation> runPrintCheck(Document& document, const PrintSimulation::Settings& settings);

}  // namespace morvo
