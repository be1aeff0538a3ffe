#pragma once
// The proof that edits, undo, unknown content and failed features never
// quietly damage a model or mislead the user: sketch deletions, typed lengths
// and expressions, files this version does not know, deletions above the
// rollback bar, sketch picking and trims, the expression grammar, and solids
// that are only partly built.
#include <cstdint>

#include "model/document/DocumentServices.h"

namespace morvo {

class Document;

// Records every finding through the harness; two guards end it early. Its
// documents carry the services given.
void proofIntegrity(const DocumentServices& services = {});

// The distance between two points of the sketch the document's controller
// edits; -1 when either is missing.
double sketchPointDistance(Document& document, std::int64_t first, std::int64_t second);

// The suite slot's entry.
void integritySuite(Document* given, const DocumentServices& services);

}  // namespace morvo
