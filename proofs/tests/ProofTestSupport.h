#pragma once
// Shared by the proof tests: printed output, a scratch folder as TMPDIR.
#include "platform/tests/Scratch.h"
#include "proofs/Headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace morvo::test {

template <class Run>
std::string printedBy(Run run) {
    testing::internal::CaptureStdout();
    run();
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// TMPDIR points at a scratch folder while the object lives; the harness is
// reset on both ends.
struct ScratchTemporaryFolder {
    ScratchFolder folder;
    std::optional<std::string> saved;
    ScratchTemporaryFolder() {
        if (const char* old = std::getenv("TMPDIR")) saved = old;
        setenv("TMPDIR", folder.path.c_str(), 1);
        resetProofHarnessForTests();
    }
    ~ScratchTemporaryFolder() {
        if (saved)
            setenv("TMPDIR", saved->c_str(), 1);
        else
            unsetenv("TMPDIR");
        resetProofHarnessForTests();
    }
};

}  // namespace morvo::test
