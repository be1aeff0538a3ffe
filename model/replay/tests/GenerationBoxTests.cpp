#include "model/replay/GenerationBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace morvo {

TEST(GenerationBox, StartsAtZeroAndKeepsTheLatestWrite) {
    GenerationBox box;
    EXPECT_EQ(box.stored(), 0);
    box.setStored(7);
    box.setStored(9);
    EXPECT_EQ(box.stored(), 9);
}

// A writer on one thread and readers on others: every read sees one of the
// written generations, and after the writer is done all see the last one.
TEST(GenerationBox, ReadersOnOtherThreadsSeeWholeGenerations) {
    GenerationBox box;
    constexpr std::int64_t last = 20000;
    std::atomic<bool> torn{false};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            std::int64_t previous = 0;
            for (int i = 0; i < 20000; ++i) {
                std::int64_t seen = box.stored();
                if (seen < previous || seen > last) torn = true;
                previous = seen;
            }
        });
    }
    for (std::int64_t g = 1; g <= last; ++g) box.setStored(g);
    for (auto& reader : readers) reader.join();
    EXPECT_FALSE(torn.load());
    EXPECT_EQ(box.stored(), last);
}

}  // namespace morvo
