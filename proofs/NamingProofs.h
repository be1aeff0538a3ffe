#pragma once
// Proofs of topological naming and of what rests on it: the bracket sample's
// history, derivation names and the index-fallback audit, a sketch anchored
// on a face, file round trips, the plate shelled and chamfered by name, split
// faces, the rounded slot, unique names, rebuild timings, and one-step undo of
// every part verb. Each records its checks through the harness and returns
// nothing; documents it makes carry the given services.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/document/DocumentServices.h"
#include "proofs/NamingChain.h"

namespace morvo {

class Document;

// Loads the bracket into `document`, walks its history, fillets it, revolves
// the pulley, exports "bracket.step" and ends with the naming proof.
void proofBracketSample(Document& document, const DocumentServices& services = {},
                        const std::vector<ChainSlot>& chain = namingChain());

// Ends, on its success path only, by running the chain on `document`.
void proofNaming(Document& document, const DocumentServices& services = {},
                 const std::vector<ChainSlot>& chain = namingChain());

// Prints one AUDIT line: how many faces of what the builder makes in a fresh
// document carry an index-fallback name, and which. Makes no check.
void auditIndexFallback(const std::string& label, const std::function<void(Document&)>& builder,
                        const DocumentServices& services = {});

// How many names of a before centre map (fallbackFaceCentres) changed meaning
// in the after map: gone from it, or their (x, y) centre moved more than 0.01.
std::size_t fallbackNamesChangedMeaning(const std::map<std::string, std::pair<double, double>>& before,
                                        const std::map<std::string, std::pair<double, double>>& after);

void proofAnchor(Document& document);
void proofFileRoundTrip(Document& document, const DocumentServices& services = {});
// "FILE stl triangles: declared=<n> fromSize=<m>" for a binary STL: the count
// its header declares (only ever printed, "?" when fewer than 84 bytes can be
// read) beside the count its size gives; none when the size cannot be read.
std::optional<std::string> stlTriangleLine(const std::filesystem::path& path);
// Runs the split-face and rounded-slot proofs on `document` in its middle.
void proofPlateShellChamfer(Document& document, const DocumentServices& services = {});
void proofSplitIndexFallback(Document& document);
void proofRoundedSlot(Document& document, const DocumentServices& services = {});
void proofUniqueNames(const DocumentServices& services = {});
// Prints TIMING lines only.
void proofRebuildTiming(const DocumentServices& services = {});

// One undo of a part verb must give back the document byte for byte.
using PartVerb = std::function<void(Document&)>;
// The step that undoes one verb: Document::undo unless a test hands in
// another.
using UndoStep = std::function<void(Document&)>;
void checkPartVerbUndo(const std::string& label, Document& document, const PartVerb& verb, const UndoStep& undo = {});
void proofPartUndo(const DocumentServices& services = {}, const UndoStep& undo = {});

// The suites for their slots and the chain's.
void bracketSampleSuite(Document* given, const DocumentServices& services);
void partUndoSuite(Document* given, const DocumentServices& services);
void anchorChainProof(Document* given, const DocumentServices& services);
void fileRoundTripChainProof(Document* given, const DocumentServices& services);
void plateShellChamferChainProof(Document* given, const DocumentServices& services);
void uniqueNamesChainProof(Document* given, const DocumentServices& services);
void rebuildTimingChainProof(Document* given, const DocumentServices& services);

}  // namespace morvo
