#include "proofs/ModellingProofsC.h"
#include "proofs/tests/ProofTestSupport.h"
#include "ui/viewport/ViewportView.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace morvo;

namespace {

// SDL_VIDEODRIVER for the life of the object.
struct VideoDriver {
    std::optional<std::string> saved;
    explicit VideoDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) saved = old;
        setenv("SDL_VIDEODRIVER", driver, 1);
    }
    ~VideoDriver() {
        if (saved)
            setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
};

}  // namespace

// A blame pair the solver can satisfy is a wrong answer for that fixture,
// and the proof says so instead of passing.
TEST(ModellingProofsC, aBlamePairThatSolvesFailsTheBlameCheck) {
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] { solverBlameProof({}, BlameFixture{40}); });
    EXPECT_NE(printed.find("FAIL  the solver satisfied the pair — nothing blamed"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("a failed solve names the points"), std::string::npos) << printed;
    ASSERT_EQ(failures.size(), 1u) << printed;
}

// The window half clicks through the whole dispatch of a titled window that
// shows the main window's content (chrome, panels and overlays over the 3-D
// view): two queued clicks on the canvas draw one line.
TEST(ModellingProofsC, clicksQueuedToTheHostingWindowReachTheSketch) {
    VideoDriver offscreen("offscreen");
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] { sketchEventPathProof(); });
    if (printed.find("no window can be made") != std::string::npos) GTEST_SKIP() << printed;
    EXPECT_NE(printed.find("  ok  window-routed clicks through the full interface stack draw — got 1, expected 1"),
              std::string::npos)
        << printed;
    EXPECT_TRUE(failures.empty()) << printed;
}

// Without a display the proof records one failing check with the host's
// reason and goes no further.
TEST(ModellingProofsC, withoutAWindowTheEventPathFailsOnceWithTheReason) {
    VideoDriver none("no-such-driver");
    test::ScratchTemporaryFolder temp;
    const std::string printed = test::printedBy([] { sketchEventPathProof(); });
    ASSERT_EQ(failures.size(), 1u) << printed;
    EXPECT_TRUE(failures[0].starts_with("event path: no window can be made — ")) << failures[0];
    EXPECT_GT(failures[0].size(), std::string("event path: no window can be made — ").size());
}
