#pragma once
// Small helpers the proofs share over a document and its shape: face names,
// the document as comparable text, the index-named faces with their centres,
// and two verbs the undo proofs drive (one fillet, one pattern).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

class Document;

// The names of faces 1 to the face count, ids without a name skipped; empty
// without a shape.
std::vector<std::string> allFaceNames(const MKShapeRef& shape);

// The document's file snapshot as sorted-key JSON text; none when it cannot
// be encoded. Two equal documents give byte-equal texts.
std::optional<std::string> documentSnapshot(const Document& document);

// Every face whose name holds the index fallback "|?" and whose centre the
// kernel gives, to the (x, y) of that centre; height is not kept, so a face
// that only moves up or down keeps its place. Empty without a shape.
std::map<std::string, std::pair<double, double>> fallbackFaceCentres(const Document& document);

// A fillet of radius 2 on that one edge, or on every edge when none is given.
void filletFirstEdge(Document& document, const std::optional<std::string>& edgeName);

// Three copies 60 mm apart along x of an extrude or a hole, as one pattern
// feature with its own undo step; any other feature (or none) only sets the
// error line to kPatternNeedsSource.
inline constexpr const char* kPatternNeedsSource = "Patterns repeat an extrude or a hole";
void patternFeature(Document& document, int featureId);

}  // namespace morvo
