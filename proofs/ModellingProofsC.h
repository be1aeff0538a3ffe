#pragma once
// Modelling proofs of what a saved file says about its naming, the rollback
// marker, deleting from a sketch, feature names, constraints applied through
// the sketch editor, the blame of a failed solve and reference dimensions,
// and clicks through a real window and view. Each records its checks through
// the harness and returns nothing; documents it makes carry the given services.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/document/DocumentServices.h"
#include "platform/ui/core/View.h"

namespace morvo {

class Document;
class ViewportRenderer;

void namingStampProof(const DocumentServices& services = {});
void rollbackProof(const DocumentServices& services = {});
void pruneProof(const DocumentServices& services = {});
void renameProof(const DocumentServices& services = {});
void sketchConstraintsProof(const DocumentServices& services = {});

// The pair the blame half starts from: two points fixed 40 apart with a
// distance asked between them. Only a test asks for another distance.
struct BlameFixture {
    double distance = 25;
};
void solverBlameProof(const DocumentServices& services = {}, BlameFixture blame = {});

void sketchEventPathProof(const DocumentServices& services = {});

// The suite-slot entries.
void stampSuite(Document* given, const DocumentServices& services);
void rollbackSuite(Document* given, const DocumentServices& services);
void pruneSuite(Document* given, const DocumentServices& services);
void renameSuite(Document* given, const DocumentServices& services);
void tangentSuite(Document* given, const DocumentServices& services);
void solverBlameSuite(Document* given, const DocumentServices& services);
void sketchEntrySuite(Document* given, const DocumentServices& services);

}  // namespace morvo
