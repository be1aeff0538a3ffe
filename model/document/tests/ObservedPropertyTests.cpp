#include "platform/observe/ObservedProperty.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

TEST(ObservedProperty, TellsOnlyOfRealChanges) {
    ObservedProperty<std::optional<std::string>> message;
    int told = 0;
    Subscription watching = message.observe([&] { ++told; });

    message.set(std::nullopt);  // none to none
    EXPECT_EQ(told, 0);
    message.set("Saved");
    message.set("Saved");
    EXPECT_EQ(told, 1);
    message.set("Saved twice");
    message.set(std::nullopt);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(message.notifications(), 3u);
    EXPECT_FALSE(message.get().has_value());
}

TEST(ObservedProperty, EffectRunsAfterTheStoreWithThePreviousValue) {
    std::vector<std::string> seen;
    ObservedProperty<int>* self = nullptr;
    ObservedProperty<int> level(1, [&](const int& previous, bool changed) {
        seen.push_back(std::to_string(previous) + "->" + std::to_string(self->get()) +
                       (changed ? " changed" : " same"));
    });
    self = &level;
    level.set(1);
    level.set(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"1->1 same", "1->4 changed"}));
    EXPECT_EQ(level.notifications(), 1u);
}

// Callbacks have no equality: every assignment is news.
TEST(ObservedProperty, UncomparedValuesTellOnEveryAssignment) {
    ObservedProperty<std::vector<std::function<void()>>, false> actions;
    actions.set({});
    actions.set({});
    actions.edit([](auto& list) { list.push_back([] {}); });
    EXPECT_EQ(actions.notifications(), 3u);
}

TEST(ObservedProperty, AnEndedSubscriptionHearsNothing) {
    ObservedProperty<double> width{0.25};
    int told = 0;
    {
        Subscription watching = width.observe([&] { ++told; });
        width.set(0.3);
    }
    width.set(0.4);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(width.notifications(), 2u);
}

}  // namespace morvo
