#pragma once
// The drivers of the headless switches whose work this program does not
// carry. Each switch prints one line naming the mode, the not-available
// sentence after "<MODE> FAILED:" (as "CAMPROOF FAILED:"), and ends with
// status 1: a run that never happened must not read as a success. The line
// above each driver names the run its switch asks for.
namespace morvo {

// Sets its minimum to 1200, runs the CAM proofs, ends with finishSuite.
[[noreturn]] void runCAMProof();
// The assembly and file-life proofs; the summary without a minimum-count check.
[[noreturn]] void runAssemblyProof();
// Minimum 10; proves the "Doughnut", "Doughnut Round" and "Mug" demos, then finishSuite.
[[noreturn]] void runDoughnutDemos();
// The plan and drawing scenes: "SCENE " lines, then status 0.
[[noreturn]] void renderSketchScenes();
// The model snapshots: status 0, or 1 after a failed render check.
[[noreturn]] void renderSnapshots();
// The user-interface screenshots ("ui-*.png") for the render export.
[[noreturn]] void runUIProof();
// The per-move cost table of the sketch editor; status 0.
[[noreturn]] void runMoveProfile();

// The not-available sentence after "<MODE> FAILED:", and status 1.
[[noreturn]] void modeNotInThisBuild(const char* mode);

}  // namespace morvo
