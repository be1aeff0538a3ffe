#include <gtest/gtest.h>

#include "ui/app/QuitGuard.h"

using namespace morvo;

namespace {
using Paths = std::vector<std::filesystem::path>;

// Takes whatever an earlier case left waiting, so each case starts empty.
void drain() {
    ExternalOpens::shared().registerHandler("drain", [] { return true; }, [](const std::filesystem::path&) {});
    ExternalOpens::shared().unregister("drain");
}
}  // namespace

TEST(QuitGuard, OnlyTheOwnerReleasesAndWithoutAClosureTheApplicationQuits) {
    QuitGuard& guard = QuitGuard::shared();
    EXPECT_TRUE(guard.shouldTerminate());  // no window ever shown

    bool aAsked = false, bAsked = false;
    guard.install("A", [&] { return aAsked = true, true; });
    guard.install("B", [&] { return bAsked = true, false; });
    guard.release("A");
    EXPECT_EQ(guard.owner(), "B");
    EXPECT_FALSE(guard.shouldTerminate());
    EXPECT_TRUE(bAsked);
    EXPECT_FALSE(aAsked);

    guard.release("B");
    EXPECT_FALSE(guard.owner());
    EXPECT_FALSE(guard.hasClosure());
    EXPECT_TRUE(guard.shouldTerminate());
}

TEST(ExternalOpens, FilesWaitForAWindowOnScreenAndGoToTheLastRegisteredInOrder) {
    drain();
    ExternalOpens& opens = ExternalOpens::shared();
    opens.enqueue({"a.morvodoc", "b.morvo"});
    opens.flush();  // nobody registered
    EXPECT_EQ(opens.pending(), (Paths{"a.morvodoc", "b.morvo"}));

    Paths first, second;
    bool secondShown = false;
    opens.registerHandler("first", [] { return true; }, [&](const auto& p) { first.push_back(p); });
    EXPECT_EQ(first, (Paths{"a.morvodoc", "b.morvo"}));  // registering flushes
    EXPECT_TRUE(opens.pending().empty());

    // The later handler is off screen: the earlier one on screen takes them.
    opens.registerHandler("second", [&] { return secondShown; }, [&](const auto& p) { second.push_back(p); });
    opens.enqueue({"c.morvo"});
    opens.flush();
    EXPECT_EQ(first.size(), 3u);
    EXPECT_TRUE(second.empty());

    secondShown = true;
    opens.enqueue({"d.morvo"});
    opens.flush();
    EXPECT_EQ(second, (Paths{"d.morvo"}));

    // Registering again with a known id moves that handler to the end.
    opens.registerHandler("first", [] { return true; }, [&](const auto& p) { first.push_back(p); });
    EXPECT_EQ(opens.handlerCount(), 2u);
    opens.enqueue({"e.morvo"});
    opens.flush();
    EXPECT_EQ(first.back(), "e.morvo");

    // With nobody on screen the queue waits.
    opens.unregister("first");
    secondShown = false;
    opens.enqueue({"f.morvo"});
    opens.flush();
    EXPECT_EQ(opens.pending(), (Paths{"f.morvo"}));
    opens.unregister("second");
    drain();
}

TEST(ExternalOpens, TheWholeQueueIsTakenBeforeTheFirstDelivery) {
    drain();
    ExternalOpens& opens = ExternalOpens::shared();
    Paths delivered;
    std::vector<std::size_t> waitingAtDelivery;
    opens.enqueue({"a", "b"});
    opens.registerHandler("w", [] { return true; }, [&](const auto& p) {
        delivered.push_back(p);
        waitingAtDelivery.push_back(opens.pending().size());
        // A delivery that flushes again finds nothing to hand over twice.
        opens.flush();
    });
    EXPECT_EQ(delivered, (Paths{"a", "b"}));
    EXPECT_EQ(waitingAtDelivery, (std::vector<std::size_t>{0, 0}));
    opens.unregister("w");
}
