#include "kernel/guarded/CrashGuard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace morvo {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define MORVO_SKIP_UNDER_ASAN() GTEST_SKIP() << "the sanitizer owns SIGSEGV"
#else
#define MORVO_SKIP_UNDER_ASAN() (void)0
#endif

void writeThroughNull() {
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

// Deep enough to run past the thread's stack whatever its size.
volatile int recursionLimit = 1 << 30;

int recurseForever(int depth) {
    if (depth > recursionLimit) return 0;
    volatile char pad[4096];
    pad[0] = static_cast<char>(depth);
    return recurseForever(depth + 1) + pad[0];
}

TEST(CrashGuard, CatchesAFaultAndTheProgramGoesOn) {
    MORVO_SKIP_UNDER_ASAN();
    EXPECT_TRUE(crashGuardCatchesFault());
    EXPECT_EQ(lastFaultSignal(), SIGSEGV);
    EXPECT_TRUE(crashGuardCatchesFault());  // the handler survives its first use
    EXPECT_TRUE(runGuardedStep([] {}));
}

TEST(CrashGuard, NestedFaultReturnsFalseInsideAndOuterStillCatches) {
    MORVO_SKIP_UNDER_ASAN();
    bool innerRan = true;
    bool afterInner = false;
    const bool outerRan = runGuardedStep([&] {
        innerRan = runGuardedStep(writeThroughNull);
        afterInner = true;
        writeThroughNull();
    });
    EXPECT_FALSE(innerRan);
    EXPECT_TRUE(afterInner);
    EXPECT_FALSE(outerRan);

    // A clean inner step also hands the guard back to the outer one.
    const bool outerAgain = runGuardedStep([] {
        EXPECT_TRUE(runGuardedStep([] {}));
        writeThroughNull();
    });
    EXPECT_FALSE(outerAgain);
}

TEST(CrashGuard, WorksOnAnotherThread) {
    MORVO_SKIP_UNDER_ASAN();
    bool caught = false;
    int signal = -1;
    std::thread worker([&] {
        caught = crashGuardCatchesFault();
        signal = lastFaultSignal();
    });
    worker.join();
    EXPECT_TRUE(caught);
    EXPECT_EQ(signal, SIGSEGV);
}

TEST(CrashGuard, CatchesAStackOverflow) {
    MORVO_SKIP_UNDER_ASAN();
    int result = 0;
    EXPECT_FALSE(runGuardedStep([&] { result = recurseForever(0); }));
    EXPECT_TRUE(crashGuardCatchesFault());
}

using CrashGuardDeathTest = ::testing::Test;

TEST_F(CrashGuardDeathTest, FaultOutsideAGuardedStepStillEndsTheProcess) {
    MORVO_SKIP_UNDER_ASAN();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            installCrashHandlers();
            writeThroughNull();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

TEST_F(CrashGuardDeathTest, ExceptionLeavesTheGuardDisarmed) {
    MORVO_SKIP_UNDER_ASAN();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            try {
                runGuardedStep([] { throw std::runtime_error("boom"); });
            } catch (const std::runtime_error&) {}
            writeThroughNull();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

TEST_F(CrashGuardDeathTest, FaultOutsideAGuardedStepReachesAnEarlierHandler) {
    MORVO_SKIP_UNDER_ASAN();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct sigaction earlier {};
            earlier.sa_handler = [](int) {
                static const char text[] = "earlier reporter\n";
                (void)!write(2, text, sizeof text - 1);
                _exit(3);
            };
            sigemptyset(&earlier.sa_mask);
            sigaction(SIGSEGV, &earlier, nullptr);
            EXPECT_TRUE(crashGuardCatchesFault());
            writeThroughNull();
        },
        ::testing::ExitedWithCode(3), "earlier reporter");
}

}  // namespace
}  // namespace morvo
