#include <gtest/gtest.h>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Popover.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

TEST(Popover, PlacementPointsAtTheAnchorAndStaysInTheWindow) {
    const Size window{400, 300};
    const Rect anchor{100, 100, 40, 20};
    const Size content{120, 60};
    struct Case {
        Rect anchor;
        ArrowEdge edge;
        ArrowEdge placed;
        Point tip;
        Rect bubble;
    };
    const Case cases[] = {
        {anchor, ArrowEdge::bottom, ArrowEdge::bottom, {120, 120}, {60, 129, 120, 60}},
        {anchor, ArrowEdge::top, ArrowEdge::top, {120, 100}, {60, 31, 120, 60}},
        {anchor, ArrowEdge::leading, ArrowEdge::leading, {100, 110}, {4, 80, 120, 60}},  // kept in the window
        {anchor, ArrowEdge::trailing, ArrowEdge::trailing, {140, 110}, {149, 80, 120, 60}},
        {anchor, ArrowEdge::automatic, ArrowEdge::bottom, {120, 120}, {60, 129, 120, 60}},
        // No room below: automatic goes above.
        {{100, 250, 40, 20}, ArrowEdge::automatic, ArrowEdge::top, {120, 250}, {60, 181, 120, 60}},
        // Near the right edge the bubble moves in; the tip stays on the anchor.
        {{370, 10, 20, 20}, ArrowEdge::bottom, ArrowEdge::bottom, {380, 30}, {276, 39, 120, 60}},
    };
    for (const auto& c : cases) {
        PopoverPlacement p = placePopover(c.anchor, content, window, c.edge);
        EXPECT_EQ(p.edge, c.placed) << int(c.edge);
        EXPECT_EQ(p.tip, c.tip) << int(c.edge);
        EXPECT_EQ(p.bubble, c.bubble) << int(c.edge);
    }
}

namespace {
// A button that opens a popover with a field, over a button that counts clicks.
struct Scene {
    bool shown = true;   // the owner, while false, is not in the tree
    int behindClicks = 0;
    std::string text;
    bool fieldFocus = true;
    View view() {
        return Component([this](BuildContext& bc) {
            auto open = bc.state("open", false);
            std::vector<View> rows{Button([this] { ++behindClicks; }, Text("Behind").frame(200, 40)).testId("behind")};
            if (shown) {
                View owner = Button([open] { open.set(!open.get()); }, Text("Open").frame(60, 20)).testId("owner");
                rows.insert(rows.begin(), popover(owner, open.binding(), [this] {
                    return TextField({[this] { return text; }, [this](const std::string& t) { text = t; }},
                                     {.focused = {[this] { return fieldFocus; }, [this](const bool& f) { fieldFocus = f; }}})
                        .frame(100, 20)
                        .testId("field");
                }));
            }
            rows.push_back(Text(open.get() ? "open" : "closed").testId("flag"));
            return VStack(rows, 10).frame(400, 300, Alignment::top());
        });
    }
};

std::string flag(UiDriver& d) { return textOf(*d.find("flag")); }
}  // namespace

TEST(Popover, OpensUnderItsOwnerAndFocusesTheFieldThatAsks) {
    Scene s;
    UiDriver d([&] { return s.view(); }, {400, 300});
    ASSERT_TRUE(d.click("owner"));
    ASSERT_TRUE(d.find("popover"));
    Rect owner = *d.frameOf("owner");
    Rect arrow = *d.frameOf("popover arrow");
    EXPECT_DOUBLE_EQ(arrow.minY(), owner.maxY());
    EXPECT_DOUBLE_EQ(arrow.midX(), owner.midX());
    Node* focused = d.window().focusedNode();
    ASSERT_TRUE(focused);
    EXPECT_STREQ(focused->kind(), "TextField");
    d.type("ab");
    EXPECT_EQ(s.text, "ab");
}

TEST(Popover, EveryWayOfClosingWritesTheFlag) {
    Scene s;
    UiDriver d([&] { return s.view(); }, {400, 300});
    // A press outside closes it and is not delivered.
    ASSERT_TRUE(d.click("owner"));
    ASSERT_TRUE(d.click("behind"));
    EXPECT_EQ(s.behindClicks, 0);
    EXPECT_FALSE(d.find("popover"));
    EXPECT_EQ(flag(d), "closed");
    // Escape.
    ASSERT_TRUE(d.click("owner"));
    d.press(Key::escape);
    EXPECT_FALSE(d.find("popover"));
    EXPECT_EQ(flag(d), "closed");
    // The owner's flag: its own button toggles it off.
    ASSERT_TRUE(d.click("owner"));
    EXPECT_EQ(flag(d), "open");
    // Presses inside the bubble keep it open.
    ASSERT_TRUE(d.click("field"));
    EXPECT_TRUE(d.find("popover"));
    // The owner goes away: the popover closes with it.
    s.shown = false;
    d.window().setNeedsUpdate();
    d.window().update();
    d.window().update();
    EXPECT_FALSE(d.find("popover"));
    EXPECT_EQ(flag(d), "closed");
    EXPECT_EQ(s.behindClicks, 0);
    ASSERT_TRUE(d.click("behind"));
    EXPECT_EQ(s.behindClicks, 1);
}
