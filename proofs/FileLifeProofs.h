#pragma once
// The file-life proofs: drafts, automatic names, checkpoints, the last good
// state, remembered exports, changes by another writer and the unsaved mark.
// Each records its checks through the harness and returns nothing; the
// documents it makes carry the given services. Files go to the private
// temporary folder and the stores of the headless run.
#include <functional>
#include <string>

#include "model/document/DocumentServices.h"

namespace morvo {

class Document;

void draftsProof(const DocumentServices& services = {});
void namingProof(const DocumentServices& services = {});
void checkpointsProof(const DocumentServices& services = {});
void lastGoodProof(const DocumentServices& services = {});
void exportsProof(const DocumentServices& services = {});
void externalChangeProof(const DocumentServices& services = {});
void dirtyFlagProof(const DocumentServices& services = {});

// Content that other parts of the program make and some checks need: the
// spacer, gear and enclosure generators and a floor plan with its walls.
// Each stays empty until its part is in this build; a check that needs an
// empty one fails with the not-available sentence and the step it needs is
// not run. (The drawing sheet's standard views come through
// layOutStandardViews, the proofs' one place for them.)
struct FileLifeMakers {
    std::function<void(Document&, double outerDiameter, double boreDiameter, double height)> generateSpacer;
    std::function<void(Document&, double module, int teeth, double pressureAngle, double thickness,
                       double boreDiameter)>
        generateGear;
    struct Enclosure {
        double innerLength = 60, innerWidth = 40, innerHeight = 25;
        double wall = 2.4, floor = 2, lidThickness = 2, bossDiameter = 7;
        std::string fastener = "M3";
        double clearance = 1, standoff = 4, partsHeight = 12;
    };
    std::function<void(Document&, const Enclosure&)> generateEnclosure;
    std::function<void(Document&)> newFloorPlan;
    // From and to in plan millimetres; recorded for undo.
    std::function<void(Document&, double fromX, double fromY, double toX, double toY, double thickness)> addWall;
};
// The one set the proofs read; the parts that make such content fill it.
FileLifeMakers& fileLifeMakers();

// The suites for their slots.
void draftsSuite(Document* given, const DocumentServices& services);
void namingSuite(Document* given, const DocumentServices& services);
void checkpointsSuite(Document* given, const DocumentServices& services);
void lastGoodSuite(Document* given, const DocumentServices& services);
void exportsSuite(Document* given, const DocumentServices& services);
void syncSuite(Document* given, const DocumentServices& services);
void dirtySuite(Document* given, const DocumentServices& services);

}  // namespace morvo
