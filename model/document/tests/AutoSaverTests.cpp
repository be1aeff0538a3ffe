#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "model/document/DocumentHolders.h"

using namespace morvo;
using namespace std::chrono_literals;

namespace {

// The main queue on a hand-moved clock, so the timings are exact.
class AutoSaverTest : public ::testing::Test {
protected:
    SteadyTime now{};
    std::vector<double> writesAt;  // seconds on the manual clock
    bool writerAnswers = true;
    AutoSaver saver;

    void SetUp() override {
        mainQueue().drain();
        mainQueue().setClock([this] { return now; });
        saver.writer = [this] {
            writesAt.push_back(seconds());
            return writerAnswers;
        };
    }
    void TearDown() override {
        saver.cancel();
        mainQueue().setClock([] { return std::chrono::steady_clock::now(); });
        mainQueue().drain();
    }
    double seconds() const { return std::chrono::duration<double>(now.time_since_epoch()).count(); }
    // Moves the clock in small steps, running what comes due.
    void advance(std::chrono::milliseconds by) {
        const auto end = now + by;
        while (now < end) {
            now = std::min(end, now + 10ms);
            mainQueue().drain();
        }
    }
};

}  // namespace

TEST_F(AutoSaverTest, OneChangeIsWrittenAfterTheDebounce) {
    saver.noteChange();
    advance(1990ms);
    EXPECT_TRUE(writesAt.empty());
    advance(20ms);
    ASSERT_EQ(writesAt.size(), 1u);
    EXPECT_NEAR(writesAt[0], 2.0, 1e-9);
    EXPECT_FALSE(saver.needsWrite);
    EXPECT_FALSE(saver.firstPending.has_value());
    EXPECT_EQ(saver.writes, 1);
}

TEST_F(AutoSaverTest, ASteadyStreamOfChangesIsWrittenAtTheLongestDelay) {
    for (int second = 0; second < 60; ++second) {
        saver.noteChange();
        advance(1000ms);
    }
    advance(3000ms);
    // 30 s after the first change, then 30 s after the change that followed
    // that write; nothing is left for a debounce after the last change.
    ASSERT_EQ(writesAt.size(), 2u);
    EXPECT_NEAR(writesAt[0], 30.0, 1e-9);
    EXPECT_NEAR(writesAt[1], 60.0, 1e-9);
    EXPECT_EQ(saver.writes, 2);
}

TEST_F(AutoSaverTest, ALateChangeIsWrittenWithWhatIsLeftOfTheLongestDelay) {
    // A change 29.5 s after the first pending one: written 0.5 s later.
    saver.noteChange();
    now += 29500ms;
    saver.noteChange();
    advance(490ms);
    EXPECT_TRUE(writesAt.empty());
    advance(20ms);
    ASSERT_EQ(writesAt.size(), 1u);
    EXPECT_NEAR(writesAt[0], 30.0, 1e-9);

    // One 31 s after the first: at once.
    writesAt.clear();
    const auto start = now;
    saver.noteChange();
    now = start + 31000ms;
    saver.noteChange();
    mainQueue().drain();
    ASSERT_EQ(writesAt.size(), 1u);
    EXPECT_NEAR(writesAt[0], std::chrono::duration<double>((start + 31000ms).time_since_epoch()).count(), 1e-9);
}

TEST_F(AutoSaverTest, AFailedWriteStaysPendingAndTheNextChangeComesSooner) {
    writerAnswers = false;
    saver.noteChange();
    advance(2010ms);
    ASSERT_EQ(writesAt.size(), 1u);
    EXPECT_TRUE(saver.needsWrite);
    EXPECT_TRUE(saver.firstPending.has_value());
    EXPECT_EQ(saver.writes, 0);
    EXPECT_FALSE(saver.work.has_value());

    // Stalled: nothing more until the next change, which past the longest
    // delay is written at once.
    advance(40000ms);
    EXPECT_EQ(writesAt.size(), 1u);
    writerAnswers = true;
    saver.noteChange();
    mainQueue().drain();
    ASSERT_EQ(writesAt.size(), 2u);
    EXPECT_NEAR(writesAt[1], 42.01, 1e-6);
    EXPECT_EQ(saver.writes, 1);
}

TEST_F(AutoSaverTest, FlushWritesOnlyWhatIsPendingAndCancelForgetsIt) {
    saver.flush();
    EXPECT_TRUE(writesAt.empty());

    saver.noteChange();
    saver.flush();
    EXPECT_EQ(writesAt.size(), 1u);
    advance(5000ms);
    EXPECT_EQ(writesAt.size(), 1u) << "the flushed change is not written again";

    saver.noteChange();
    saver.cancel();
    advance(60000ms);
    EXPECT_EQ(writesAt.size(), 1u);
    EXPECT_FALSE(saver.needsWrite);
    EXPECT_EQ(saver.writes, 1);
}

TEST_F(AutoSaverTest, AScheduledWriteOfAReleasedSaverDoesNothing) {
    int calls = 0;
    {
        AutoSaver released;
        released.writer = [&] { return ++calls > 0; };
        released.noteChange();
    }
    advance(3000ms);
    EXPECT_EQ(calls, 0);
}

TEST_F(AutoSaverTest, TheTimingsAreSharedSettingsTheProofsLower) {
    const double debounce = AutoSaver::debounce, longest = AutoSaver::maximumDelay;
    AutoSaver::debounce = 0.05;
    AutoSaver::maximumDelay = 0.3;
    saver.noteChange();
    advance(60ms);
    AutoSaver::debounce = debounce;
    AutoSaver::maximumDelay = longest;
    ASSERT_EQ(writesAt.size(), 1u);
    EXPECT_NEAR(writesAt[0], 0.05, 1e-9);
}
