#pragma once
// Documents in these tests read and write the shared fastener library under
// the application-support folder; point that folder at a scratch one for the
// whole test program, so the user's own file is never touched.
#include <gtest/gtest.h>

#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"

namespace morvo::test {

class PrivateSupportFolder : public ::testing::Environment {
public:
    void SetUp() override { setApplicationSupportOverride(folder_.path); }
    void TearDown() override { setApplicationSupportOverride({}); }

private:
    ScratchFolder folder_;
};
inline const auto* const privateSupportFolder = ::testing::AddGlobalTestEnvironment(new PrivateSupportFolder);

}  // namespace morvo::test
