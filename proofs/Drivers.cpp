#include "proofs/Drivers.h"

#include "proofs/Headless.h"

#include <cstdio>

namespace morvo {

void modeNotInThisBuild(const char* mode) {
    std::printf("%s FAILED: not available in this build yet\n", mode);
    endProcess(1);
}

void runCAMProof() { modeNotInThisBuild("CAMPROOF"); }
void runAssemblyProof() { modeNotInThisBuild("ASSEMBLYPROOF"); }
void runDoughnutDemos() { modeNotInThisBuild("DOUGHNUT"); }
void renderSketchScenes() { modeNotInThisBuild("SKETCHSCENE"); }
void renderSnapshots() { modeNotInThisBuild("SNAPSHOT"); }
void runUIProof() { modeNotInThisBuild("UIPROOF"); }
void runMoveProfile() { modeNotInThisBuild("MOVEPROFILE"); }

}  // namespace morvo
