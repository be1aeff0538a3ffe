#include "proofs/AutoProof.h"

#include "kernel/MKKernel.h"
#include "platform/paths/Paths.h"
#include "platform/text/NumberText.h"
#include "proofs/Headless.h"

#include <cstdio>

namespace morvo {

std::string autoProofLine(const MKProofResult& result) {
    return cformat("AUTOPROOF OK: %ld faces · %ld triangles · STEP %.1f KB · %.0f ms",
                   static_cast<long>(result.faceCount), static_cast<long>(result.triangleCount),
                   static_cast<double>(result.stepBytes) / 1024.0, result.elapsedSeconds * 1000.0);
}

int autoProofStatus() {
    std::string folder;
    try {
        folder = temporaryFolderText();
    } catch (const PathError& error) {
        check(false, std::string("autoproof: ") + error.what());
        return 1;
    }
    KernelError error;
    auto result = MKKernel::runProofToDirectory(folder, &error);
    if (!result) {
        check(false, "autoproof: " + error.sentence);
        return 1;
    }
    std::printf("%s\n", autoProofLine(*result).c_str());
    return 0;
}

void runAutoProof() { endProcess(autoProofStatus()); }

}  // namespace morvo
