#pragma once
// Modelling proofs of features and sketches through copies and files, mass
// properties and inertia, and the extrude options (along an edge, two-sided,
// thin, a driven distance). Each proof records its checks through the
// harness and returns nothing; documents it makes carry the given services.
#include <memory>
#include <utility>

#include "model/document/DocumentServices.h"
#include "model/part/Feature.h"

namespace morvo {

class Document;

void featureFieldsProof();
void sketchFieldsProof();
void massPropertiesProof(const DocumentServices& services = {});
void inertiaProof(const DocumentServices& services = {});
void extrudeAlongEdgeProof(const DocumentServices& services = {});
void twoSidedExtrudeProof(const DocumentServices& services = {});
void thinExtrudeProof(const DocumentServices& services = {});
void drivenDistanceProof(const DocumentServices& services = {});

// The feature the fields proof compares: every stored field but id and kind
// moved off its default.
Feature featureFieldsFixture();

// A 40 × 40 × 20 plate with a pending 10 × 10 sketch at z = 10, not yet cut.
std::shared_ptr<Document> twoSidedPlateFixture(const DocumentServices& services = {});
// An 80 × 50 plate extruded to the depth, and its extrude feature (none when
// the extrude was refused).
std::pair<std::shared_ptr<Document>, std::optional<Feature>> drivenPlateFixture(
    double depth, const DocumentServices& services = {});

// The suites for their slots.
void fieldsSuite(Document* given, const DocumentServices& services);
void sketchFieldsSuite(Document* given, const DocumentServices& services);
void alongSuite(Document* given, const DocumentServices& services);
void twoSidedSuite(Document* given, const DocumentServices& services);
void massSuite(Document* given, const DocumentServices& services);
void inertiaSuite(Document* given, const DocumentServices& services);
void thinSuite(Document* given, const DocumentServices& services);
void drivenMeasureSuite(Document* given, const DocumentServices& services);

}  // namespace morvo
