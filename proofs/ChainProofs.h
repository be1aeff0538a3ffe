#pragma once
// Modelling proofs of feature chains: a plate whose pocket, holes and round
// rest on one another, features that miss a narrowed body, a turned part,
// inserting at the rollback marker, a round whose edge is lost, single bores
// that hang off the body, separating regions, holes and edges, moving
// features in the history, and inverting a walked loop. Each records its
// checks through the harness and returns nothing; the documents it makes carry
// the given services.
#include <memory>
#include <optional>

#include "model/document/DocumentServices.h"

namespace morvo {

class Document;
class Sketch;

void chainedPartProof(const DocumentServices& services = {});
void stressProof(const DocumentServices& services = {});
void turnedPartProof(const DocumentServices& services = {});
void insertProof(const DocumentServices& services = {});
void lostRoundProof(const DocumentServices& services = {});
void hangingBoreProof(const DocumentServices& services = {});
void separateRegionsProof(const DocumentServices& services = {});
void separateHolesProof(const DocumentServices& services = {});
void moveFeatureProof(const DocumentServices& services = {});
void invertLoopProof(const DocumentServices& services = {});

// The dimensioned 100 × 60 × 20 plate with a 40 × 24 × 8 pocket and four M6
// clearance holes sketched on its top face; none when the plate has no
// shape, no top face or no width dimension.
struct StressPlate {
    std::shared_ptr<Document> document;
    std::shared_ptr<Sketch> rootSketch;
    std::int64_t widthConstraintId = 0;
};
std::optional<StressPlate> stressPlateFixture(const DocumentServices& services = {});

// A 100 × 60 × 20 plate, nothing on it yet.
std::shared_ptr<Document> hangingPlateFixture(const DocumentServices& services = {});

// The suite-slot entries.
void chainSuite(Document* given, const DocumentServices& services);
void stressSuite(Document* given, const DocumentServices& services);
void turnedSuite(Document* given, const DocumentServices& services);
void insertSuite(Document* given, const DocumentServices& services);
void lostRoundSuite(Document* given, const DocumentServices& services);
void hangingSuite(Document* given, const DocumentServices& services);
void separateRegionsSuite(Document* given, const DocumentServices& services);
void separateHolesSuite(Document* given, const DocumentServices& services);
void moveFeatureSuite(Document* given, const DocumentServices& services);
void invertLoopSuite(Document* given, const DocumentServices& services);

}  // namespace morvo
