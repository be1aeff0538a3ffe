#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/CommandCard.h"
#include "ui/look/MorvoTheme.h"

using namespace morvo;
using MorvoTheme::Appearance;

namespace {

// A flag owned by a control's view, as a panel's owner keeps it.
struct Flag {
    bool value = false;
    ui::Window* window = nullptr;
    ui::Binding<bool> binding() {
        return {[this] { return value; },
                [this](const bool& v) {
                    value = v;
                    if (window) window->setNeedsUpdate();
                }};
    }
};

ui::View panelText(const std::string& text) { return ui::Text(text).padding(16).testId(text); }

// Two controls that declare panels A and B, and the window's card slot.
struct PanelWindow {
    std::shared_ptr<CommandCardHost> host = std::make_shared<CommandCardHost>();
    bool withHost = true;
    Appearance appearance = Appearance::light;
    Flag a, b;
    int lineOfB = 0;

    ui::View view() {
        ui::View controlA = commandPanel(
            ui::Button([this] { a.binding().set(true); }, ui::Text("Open A")).accessibilityLabel("Open A"), a.binding(),
            [] { return panelText("panel A"); }, "A");
        ui::View openB = ui::Button([this] { b.binding().set(true); }, ui::Text("Open B")).accessibilityLabel("Open B");
        lineOfB = __LINE__ + 1;
        ui::View controlB = commandPanel(openB, b.binding(), [] { return panelText("panel B"); });
        ui::View content =
            ui::HStack({ui::VStack({controlA, controlB}, 8), ui::Spacer(0), CommandCardSlot(host)}, 0, ui::VAlign::top)
                .padding(12)
                .environment(MorvoTheme::AppearanceKey, appearance);
        if (withHost) content = content.environment(CommandCardHostKey, host);
        return content;
    }
};

struct Driven {
    PanelWindow w;
    std::unique_ptr<ui::UiDriver> d;
    explicit Driven(std::function<void(PanelWindow&)> setUp = nullptr) {
        if (setUp) setUp(w);
        d = std::make_unique<ui::UiDriver>([this] { return w.view(); }, ui::Size{600, 400});
        w.a.window = w.b.window = &d->window();
        d->window().update();
    }
};

}  // namespace

TEST(CommandCardHost, FollowsItsTransitionTable) {
    CommandCardHost host;
    int notices = 0;
    auto watch = host.changed().observe([&] { ++notices; });
    std::vector<std::string> dismissed;
    auto show = [&](const std::string& id, const std::string& text) {
        host.show(
            id, [text] { return panelText(text); }, [&dismissed, id] { dismissed.push_back(id); });
    };

    host.closeCurrent();  // nothing on show: nothing to tell
    EXPECT_EQ(notices, 0);
    show("A", "first A");
    show("B", "B");
    EXPECT_EQ(dismissed, std::vector<std::string>{"A"});
    ASSERT_TRUE(host.card());
    EXPECT_EQ(host.card()->id, "B");

    host.dismiss("A");  // not on show
    ASSERT_TRUE(host.card());
    EXPECT_EQ(host.card()->id, "B");

    show("B", "second B");  // the same panel: replaced without its dismiss
    EXPECT_EQ(dismissed, std::vector<std::string>{"A"});
    EXPECT_EQ(ui::textOf(*host.card()->content().node()->children[0]), "second B");

    host.closeCurrent();
    EXPECT_EQ(dismissed, (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(host.card());

    show("C", "C");
    host.dismiss("C");  // removed without running its closure
    EXPECT_FALSE(host.card());
    EXPECT_EQ(dismissed, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(notices, 6);
}

TEST(CommandPanel, DefaultIdentifiersNameTheDeclaringLine) {
    int first = __LINE__ + 1;
    std::string a = commandPanelId(__FILE__, __LINE__);
    std::string b = commandPanelId(__FILE__, __LINE__);
    EXPECT_EQ(a, "ui/commands/tests/CommandCardTests.cpp:" + std::to_string(first));
    EXPECT_NE(a, b);

    Driven run([](PanelWindow& w) { w.b.value = true; });
    ASSERT_TRUE(run.w.host->card());
    EXPECT_EQ(run.w.host->card()->id, "ui/commands/tests/CommandCardTests.cpp:" + std::to_string(run.w.lineOfB));
}

TEST(CommandPanel, LightCardsKeepTheOwnersFlagsInStep) {
    // A flag already true when the control first shows puts its card up at once.
    Driven run([](PanelWindow& w) { w.a.value = true; });
    ui::UiDriver& d = *run.d;
    ASSERT_TRUE(d.find("panel A"));
    ASSERT_TRUE(d.find("command card"));

    // B replaces A: A's owner hears of it, and A's later dismiss leaves B up.
    ASSERT_TRUE(d.click("Open B"));
    d.settle();
    EXPECT_FALSE(run.w.a.value);
    EXPECT_TRUE(run.w.b.value);
    EXPECT_FALSE(d.find("panel A"));
    ASSERT_TRUE(d.find("panel B"));
    EXPECT_NE(run.w.host->card()->id.find("CommandCardTests.cpp:"), std::string::npos);

    // The close button clears the card and the flag.
    ASSERT_TRUE(d.click("Close"));
    d.settle();
    EXPECT_FALSE(run.w.b.value);
    EXPECT_FALSE(run.w.host->card());
    EXPECT_FALSE(d.find("command card"));

    // So does Escape once the card has the keys.
    ASSERT_TRUE(d.click("Open A"));
    d.settle();
    ASSERT_TRUE(d.clickAt(d.frameOf("panel A")->center()));
    d.press(ui::Key::escape);
    d.settle();
    EXPECT_FALSE(run.w.a.value);
    EXPECT_FALSE(run.w.host->card());
}

TEST(CommandPanel, DarkOrHostlessPanelsOpenAsPopovers) {
    for (bool dark : {true, false}) {
        Driven run([dark](PanelWindow& w) {
            if (dark)
                w.appearance = Appearance::dark;
            else
                w.withHost = false;
        });
        ui::UiDriver& d = *run.d;
        ASSERT_TRUE(d.click("Open A"));
        d.settle();
        EXPECT_TRUE(d.find("popover")) << dark;
        EXPECT_TRUE(d.find("panel A")) << dark;
        EXPECT_FALSE(run.w.host->card()) << dark;
        EXPECT_FALSE(d.find("command card")) << dark;
    }
}

TEST(CommandCardSlot, DrawsTheCardWithItsCloseButtonAtTheTopTrailingCorner) {
    auto host = std::make_shared<CommandCardHost>();
    ui::UiDriver d([host] { return CommandCardSlot(host).padding(20); }, {400, 300});
    EXPECT_FALSE(d.find("command card"));
    host->show(
        "set distance", [] { return panelText("the fields").frame(200, 120); }, nullptr);
    d.settle();
    ui::Rect card = *d.frameOf("command card");
    ui::Rect close = *d.frameOf("Close");
    EXPECT_EQ(d.find("Close")->help, "Close");
    EXPECT_DOUBLE_EQ(card.width, 200);
    EXPECT_DOUBLE_EQ(close.width, 24);
    EXPECT_DOUBLE_EQ(close.maxX(), card.maxX() - 8);
    EXPECT_DOUBLE_EQ(close.minY(), card.minY() + 8);
}
