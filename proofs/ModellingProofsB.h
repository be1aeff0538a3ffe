#pragma once
// Modelling proofs of features and sketches through copies and files, mass
// properties and inertia, the extrude options (along an edge, two-sided, thin,
// a driven distance, start offsets and faces, up to a face or the next
// surface), lofts, sweeps, STEP import and the last good solid. Each proof records its checks through the
// harness and returns nothing; documents it makes carry the given services.
#include <memory>
#include <utility>

#include "model/document/DocumentServices.h"
#include "model/part/Feature.h"

namespace morvo {

class Document;
class Sketch;

void featureFieldsProof();
void sketchFieldsProof();
void massPropertiesProof(const DocumentServices& services = {});
void inertiaProof(const DocumentServices& services = {});
void extrudeAlongEdgeProof(const DocumentServices& services = {});
void twoSidedExtrudeProof(const DocumentServices& services = {});
void thinExtrudeProof(const DocumentServices& services = {});
void drivenDistanceProof(const DocumentServices& services = {});

// Rendering with the last good solid, lofts, sweeps, a STEP round trip, and
// the refusals that must leave the undo history alone.
void lastGoodSolidProof(const DocumentServices& services = {});
void loftProof(const DocumentServices& services = {});
void loftSectionsProof(const DocumentServices& services = {});
void refusalUndoProof(const DocumentServices& services = {});
void sweepProof(const DocumentServices& services = {});
void importProof(const DocumentServices& services = {});

// Extrusions that start off their sketch plane or on a face, and stop on a
// face or at whatever lies next.
void upToFaceProof(const DocumentServices& services = {});
void upToNextProof(const DocumentServices& services = {});
void startProof(const DocumentServices& services = {});
void startFaceProof(const DocumentServices& services = {});
void bothFacesProof(const DocumentServices& services = {});

// The feature the fields proof compares: every stored field but id and kind
// moved off its default.
Feature featureFieldsFixture();

// A 40 × 40 × 20 plate with a pending 10 × 10 sketch at z = 10, not yet cut.
std::shared_ptr<Document> twoSidedPlateFixture(const DocumentServices& services = {});
// An 80 × 50 plate extruded to the depth, and its extrude feature (none when
// the extrude was refused).
std::pair<std::shared_ptr<Document>, std::optional<Feature>> drivenPlateFixture(double depth,
                                                                                const DocumentServices& services = {});

// Three square sections on Top (XY): A (40 wide) at 0, B (20 wide) at 30 and
// C (40 wide) at 60, not lofted yet.
struct WaistedLoft {
    std::shared_ptr<Document> document;
    int a = 0, b = 0, c = 0;
};
WaistedLoft makeWaistedLoftDocument(const DocumentServices& services = {});
// A square of side s centred on the sketch origin, its corners listed from
// corner k (0 is the lower left, counter-clockwise) and joined by four lines;
// no constraints, no solve.
void addSquareFromCorner(Sketch& sketch, int startCorner, double side);

// Lays the standard views of the part out on the active drawing sheet, so the
// sheets have something to export.
bool layOutStandardViews(Document& document);

// The suites for their slots.
void fieldsSuite(Document* given, const DocumentServices& services);
void sketchFieldsSuite(Document* given, const DocumentServices& services);
void alongSuite(Document* given, const DocumentServices& services);
void twoSidedSuite(Document* given, const DocumentServices& services);
void massSuite(Document* given, const DocumentServices& services);
void inertiaSuite(Document* given, const DocumentServices& services);
void thinSuite(Document* given, const DocumentServices& services);
void drivenMeasureSuite(Document* given, const DocumentServices& services);
void renderSuite(Document* given, const DocumentServices& services);
void loftSuite(Document* given, const DocumentServices& services);
void loftSectionsSuite(Document* given, const DocumentServices& services);
void refusalUndoSuite(Document* given, const DocumentServices& services);
void sweepSuite(Document* given, const DocumentServices& services);
void importSuite(Document* given, const DocumentServices& services);
void upToFaceSuite(Document* given, const DocumentServices& services);
void upToNextSuite(Document* given, const DocumentServices& services);
void startSuite(Document* given, const DocumentServices& services);
void startFaceSuite(Document* given, const DocumentServices& services);
void bothFacesSuite(Document* given, const DocumentServices& services);

}  // namespace morvo
