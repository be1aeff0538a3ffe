#include "model/part/NotAvailable.h"
#include "proofs/Drivers.h"

#include "proofs/Headless.h"

#include <cstdio>

namespace morvo {

void modeNotInThisBuild(const char* mode) {
    std::printf("%s\n", notAvailableAfter(std::string(mode) + " FAILED:").c_str());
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
