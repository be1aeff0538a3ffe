#pragma once
// Proofs of the sketch tools and the extrusions they feed (the solver's
// speed, extruding to an offset from a face and in two directions, thin
// walls, sketch patterns, the polygon and slot tools, face guides), and of
// how the part is read and typed (the status strip, the live values, lengths
// in every unit, the mirror axis, plan field lengths). Each records its checks
// through the harness and returns nothing; documents it makes carry the given
// services.
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/document/DocumentServices.h"
#include "model/sketch/SketchTool.h"
#include "ui/units/LengthUnit.h"

namespace morvo {

class Document;

// The plan inspector's reading of a typed length field in the document's
// unit: millimetres, or none for text it cannot read.
using PlanFieldReader = std::function<std::optional<double>(std::string_view text, LengthUnit unit)>;
// Empty while the program carries no plan inspector.
PlanFieldReader planInspectorFieldReader();

void proofSolverTiming();
// A 40 × 40 × 10 block and a 10 × 10 column from z = −8 up to the block's top
// face plus the offset; the volume of the part, 0 without a solid.
double offsetFromSurfaceVolume(double endOffset, const DocumentServices& services = {});
void proofOffsetFromSurface(const DocumentServices& services = {});
void proofTwoDirectionExtrude(const DocumentServices& services = {});
void proofThinExtrude(const DocumentServices& services = {});
void proofSketchPatterns(const DocumentServices& services = {});
void proofPolygonTool(const DocumentServices& services = {});
// Against the sketch ribbon's Draw group, or the tools given in its place.
void proofSlotTool(const DocumentServices& services = {});
void proofSlotTool(const DocumentServices& services, const std::vector<SketchTool>& drawGroup);
void proofFaceGuides(const DocumentServices& services = {});

void proofPartStatus(const DocumentServices& services = {});
void proofLiveValues(const DocumentServices& services = {});
void proofLengthUnits(const DocumentServices& services = {});
void proofMirrorAxis(const DocumentServices& services = {});
void proofPlanFieldUnits(const PlanFieldReader& readField = planInspectorFieldReader());

// The suites for their slots.
void solverTimingSuite(Document* given, const DocumentServices& services);
void faceOffsetSuite(Document* given, const DocumentServices& services);
void twoDirectionsSuite(Document* given, const DocumentServices& services);
void thinWallSuite(Document* given, const DocumentServices& services);
void sketchPatternsSuite(Document* given, const DocumentServices& services);
void polygonToolSuite(Document* given, const DocumentServices& services);
void slotToolSuite(Document* given, const DocumentServices& services);
void faceGuidesSuite(Document* given, const DocumentServices& services);
void partStatusSuite(Document* given, const DocumentServices& services);
void liveValuesSuite(Document* given, const DocumentServices& services);
void lengthUnitsSuite(Document* given, const DocumentServices& services);
void mirrorAxisSuite(Document* given, const DocumentServices& services);
void planFieldUnitsSuite(Document* given, const DocumentServices& services);

}  // namespace morvo
