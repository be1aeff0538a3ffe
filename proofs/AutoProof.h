#pragma once
// The quick kernel self-test behind "-AutoProof": no document, no GPU.
#include <string>

namespace morvo {

struct MKProofResult;

// "AUTOPROOF OK: 6 faces · 12 triangles · STEP 50.0 KB · 42 ms", in the C locale.
std::string autoProofLine(const MKProofResult& result);

// Runs the kernel self-test into the temporary folder and gives the exit
// status after printing its one line: the OK line, or the FAIL line of the
// failed check "autoproof: <sentence>".
int autoProofStatus();
[[noreturn]] void runAutoProof();

}  // namespace morvo
