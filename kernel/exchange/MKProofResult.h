#pragma once
// What one run of the kernel self-test measured.

#include <cstdint>
#include <memory>
#include <string>

namespace morvo {

struct MKProofResult {
    std::int64_t faceCount = 0;      // faces in the mesh of the test part
    std::int64_t triangleCount = 0;  // triangles in that mesh
    std::int64_t stepBytes = 0;      // size of the written STEP file
    double elapsedSeconds = 0;       // from the start of the run to the end of the write
    std::string stepPath;            // full path of the written STEP file
};
using MKProofResultRef = std::shared_ptr<const MKProofResult>;

}  // namespace morvo
