#include "platform/observe/Observable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvo;

TEST(Observable, SetterIsSilentWhenUnchangedAndEditsAlwaysNotify) {
    Observable<std::string> title("Untitled");
    Observable<int> count(0);
    int titleChanges = 0, countChanges = 0;
    Subscription a = title.observe([&] { ++titleChanges; });
    Subscription b = count.observe([&] { ++countChanges; });

    title.set("Untitled");
    EXPECT_EQ(titleChanges, 0);
    title.set("Bracket");
    EXPECT_EQ(titleChanges, 1);
    EXPECT_EQ(title.get(), "Bracket");
    EXPECT_EQ(countChanges, 0);  // only the changed property tells

    title.edit([](std::string&) {});
    EXPECT_EQ(titleChanges, 2);
    title.edit([](std::string& text) { text += " 2"; });
    EXPECT_EQ(title.get(), "Bracket 2");
    EXPECT_EQ(titleChanges, 3);
}

TEST(Observable, EndedSubscriptionsAreNotCalledEvenDuringANotification) {
    Observable<int> value(0);
    std::vector<std::string> calls;
    Subscription second;
    Subscription first = value.observe([&] {
        calls.push_back("first");
        second.reset();  // a view closing itself and a neighbour
    });
    second = value.observe([&] { calls.push_back("second"); });
    Subscription late;
    Subscription third = value.observe([&] {
        calls.push_back("third");
        if (!late) late = value.observe([&] { calls.push_back("late"); });
    });

    value.set(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    value.set(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "late"}));

    {
        Observable<int> shortLived(0);
        late = shortLived.observe([] {});
    }
    late.reset();  // the property is gone already: harmless
}

TEST(RedrawMark, ChangesMarkTheWindowOnceUntilItDraws) {
    int wakes = 0;
    RedrawMark window([&] { ++wakes; });
    Observable<double> zoom(1.0);
    Observable<bool> grid(true);
    Subscription z = window.follow(zoom);
    Subscription g = window.follow(grid);

    zoom.set(1.0);
    EXPECT_FALSE(window.marked());
    zoom.set(2.0);
    grid.set(false);
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(window.take());
    EXPECT_FALSE(window.take());
    grid.edit([](bool& on) { on = !on; });
    EXPECT_EQ(wakes, 2);
}
