#pragma once
// Proofs of the kernel's crash guard, the feature card's texts, the camera
// around sketch undo, the grid step and the sketch cursor, and the sketch
// inks on a white canvas. Each records its checks through the harness and
// returns nothing.
#include "model/document/DocumentServices.h"

namespace morvo {

class Document;

void crashGuardProof(const DocumentServices& services = {});
void cardProof(const DocumentServices& services = {});
void sketchUndoProof(const DocumentServices& services = {});
void gridCursorProof(const DocumentServices& services = {});
void dayCanvasProof();

// The suites for their slots.
void crashGuardSuite(Document* given, const DocumentServices& services);
void cardSuite(Document* given, const DocumentServices& services);
void sketchUndoSuite(Document* given, const DocumentServices& services);
void gridCursorSuite(Document* given, const DocumentServices& services);
void dayCanvasSuite(Document* given, const DocumentServices& services);

}  // namespace morvo
