#include <gtest/gtest.h>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/symbols/Symbols.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/window/FakeTimelineDocument.h"
#include "ui/window/FakeTitleBarDocument.h"
#include "ui/window/MorvoTitleBar.h"
#include "ui/window/TimelineBar.h"

using namespace morvo;
using Kind = Feature::Kind;
using MorvoTheme::Appearance;

namespace {

struct Timeline {
    std::shared_ptr<FakeTimelineDocument> doc = std::make_shared<FakeTimelineDocument>();
    std::vector<std::string> trace;
    Timeline(std::initializer_list<Kind> kinds) {
        for (Kind k : kinds) doc->add(k);
        doc->trace = [this](const std::string& line) { trace.push_back(line); };
    }
    ui::UiDriver driver(double width = 800) {
        return ui::UiDriver([this] { return TimelineBar{doc, Appearance::light}.view(); }, {width, kTimelineBarHeight});
    }
};

double markerCentre(ui::UiDriver& d) {
    auto f = d.frameOf("Timeline marker");
    return f ? f->midX() : -1;
}

}  // namespace

TEST(TimelineSymbols, EveryChipKindHasItsSymbol) {
    for (int k = 0; k < Feature::kindCount; ++k) {
        Feature f;
        f.kind = static_cast<Kind>(k);
        EXPECT_TRUE(ui::findSymbol(f.symbolName())) << f.symbolName();
    }
    Timeline t{Kind::sketch};
    for (const auto& b : transportButtons(*t.doc)) EXPECT_TRUE(ui::findSymbol(b.symbol)) << b.symbol;
}

TEST(TimelineBar, StatusMarkerAndTransportFollowTheRollback) {
    struct Case {
        std::optional<std::int64_t> rollback;
        const char* status;
        bool first, back, forward, last;
    } cases[] = {
        {std::nullopt, "3 features", true, true, false, false},
        {0, "3 features · rolled back to 0", false, false, true, true},
        {2, "3 features · rolled back to 2", true, true, true, true},
    };
    for (const auto& c : cases) {
        Timeline t{Kind::sketch, Kind::extrude, Kind::fillet};
        t.doc->rollback = c.rollback;
        auto d = t.driver();
        auto layout = d.layout();
        std::map<std::string, bool> enabled;
        std::string status;
        for (const auto& e : layout) {
            if (e["id"] == "timeline.status") status = e["text"];
            enabled[e["label"]] = e["enabled"];
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(enabled["First feature"], c.first);
        EXPECT_EQ(enabled["Step back"], c.back);
        EXPECT_EQ(enabled["Step forward"], c.forward);
        EXPECT_EQ(enabled["Last feature"], c.last);
    }
    EXPECT_EQ(timelineStatusText(1, std::nullopt), "1 feature");
    EXPECT_EQ(timelineStatusText(5, 3), "5 features · rolled back to 3");
}

TEST(TimelineBar, ChipsAndMarkerStandWhereTheRowPutsThem) {
    Timeline t{Kind::sketch, Kind::extrude, Kind::fillet};
    auto d = t.driver();
    // 12 margin + 110 transport + 12 + 1 divider + 12; chips 32 wide, 4 apart.
    EXPECT_NEAR(d.frameOf("chip.1")->x, 147, 1e-9);
    EXPECT_NEAR(d.frameOf("chip.3")->x, 219, 1e-9);
    EXPECT_NEAR(markerCentre(d), 258.5, 1e-9);
    EXPECT_NEAR(d.frameOf("timeline")->height, 50, 1e-9);
    // Rolled back to 1: the marker stands between the first and second chip.
    t.doc->rollback = 1;
    t.doc->signal.notify();
    d.settle();
    EXPECT_NEAR(markerCentre(d), 147 + 32 + 4 + 3.5, 1e-9);
    EXPECT_NEAR(d.frameOf("chip.2")->x, 147 + 32 + 4 + 7 + 4, 1e-9);
}

TEST(TimelineBar, CamFeaturesHaveNoChipAndAMarkerOnOneIsNotDrawn) {
    Timeline t{Kind::sketch, Kind::extrude, Kind::camSetup, Kind::camPocket};
    auto d = t.driver();
    EXPECT_FALSE(d.find("chip.3"));
    EXPECT_NEAR(markerCentre(d), 147 + 2 * 36 + 3.5, 1e-9);
    t.doc->rollback = 3;
    t.doc->signal.notify();
    d.settle();
    EXPECT_FALSE(d.find("Timeline marker"));
    std::string status;
    for (const auto& e : d.layout())
        if (e["id"] == "timeline.status") status = e["text"];
    EXPECT_EQ(status, "2 features · rolled back to 3");
    // Clicking the last chip sets the rollback at the first CAM operation.
    d.click("chip.2");
    EXPECT_EQ(t.doc->rollback, 2);
}

TEST(TimelineBar, ClicksMoveTheMarkerThroughTheDocumentsRule) {
    Timeline t{Kind::sketch, Kind::extrude, Kind::fillet};
    t.doc->rollback = 1;
    auto d = t.driver();
    d.click("Step back");
    EXPECT_EQ(t.trace, (std::vector<std::string>{"setRollbackIndex 0", "undo step"}));
    t.trace.clear();
    d.settle();
    d.click("First feature");  // disabled at 0: nothing
    d.click("chip.1");         // to 1
    d.click("chip.1");         // just before the marker: no undo step
    d.click("Last feature");
    EXPECT_EQ(t.trace, (std::vector<std::string>{"setRollbackIndex 1", "undo step", "setRollbackIndex 1",
                                                 "setRollbackIndex none", "undo step"}));
    EXPECT_EQ(t.doc->rollback, std::nullopt);
    t.trace.clear();
    // The last chip clears the rollback; it is already clear here.
    d.click("chip.3");
    EXPECT_EQ(t.trace, (std::vector<std::string>{"setRollbackIndex 3"}));
}

TEST(TimelineBar, ChipLooksFollowTheirState) {
    auto accent = MorvoTheme::accent(MorvoTheme::Side::parts, 0, Appearance::light);
    const auto& p = MorvoTheme::palette(Appearance::light);
    Feature sketch, extrude;
    sketch.kind = Kind::sketch;
    extrude.kind = Kind::extrude;
    gfx::Color red{255, 59, 48, 1};
    EXPECT_EQ(failureRed(Appearance::light), red);
    EXPECT_EQ(failureRed(Appearance::dark), (gfx::Color{255, 69, 58, 1}));

    ChipLook failed = chipLook({true, true, true}, extrude, Appearance::light, accent);  // red wins
    EXPECT_EQ(failed.symbol, red);
    EXPECT_EQ(failed.fill, red.withAlpha(0.06));
    EXPECT_EQ(failed.outlineWidth, 1.5);
    ChipLook editing = chipLook({false, true, false}, extrude, Appearance::light, accent);
    EXPECT_EQ(editing.fill, accent.soft);
    EXPECT_EQ(editing.outline, accent.base);
    ChipLook plainSketch = chipLook({}, sketch, Appearance::light, accent);
    ChipLook plainExtrude = chipLook({}, extrude, Appearance::light, accent);
    EXPECT_EQ(plainSketch.fill, p.panelRaised);
    EXPECT_EQ(plainExtrude.fill, p.panel);
    EXPECT_EQ(plainSketch.symbol, plainExtrude.symbol);
    EXPECT_EQ(plainExtrude.outlineWidth, 1);
    ChipLook dimmed = chipLook({false, false, true}, extrude, Appearance::light, accent);
    EXPECT_EQ(dimmed.symbol, p.fg4.withAlpha(p.fg4.alpha * 0.6));
    extrude.suppressed = true;
    EXPECT_TRUE(chipLook({true, false, true}, extrude, Appearance::light, accent).dashed);

    Timeline t{Kind::sketch, Kind::extrude};
    t.doc->unbuilt[2] = "The profile is open.";
    EXPECT_EQ(chipTooltip(*t.doc, t.doc->list[1]), "Extrude 10 — The profile is open.");
    EXPECT_EQ(chipTooltip(*t.doc, t.doc->list[0]), "Sketch 1 on XY");
    t.doc->rollback = 1;
    EXPECT_TRUE(chipState(*t.doc, visibleFeatures(t.doc->list)[1], markerIndex(*t.doc)).dimmed);
    EXPECT_FALSE(chipState(*t.doc, visibleFeatures(t.doc->list)[0], markerIndex(*t.doc)).dimmed);
}

TEST(TimelineBar, AFailingChipShakesAndARecoveredOneStaysStill) {
    Timeline t{Kind::sketch, Kind::extrude};
    auto d = t.driver();
    double x = d.frameOf("chip.2")->x;
    t.doc->unbuilt[2] = "No profile.";
    t.doc->signal.notify();
    d.window().update();
    d.advance(0.025);
    EXPECT_NEAR(d.frameOf("chip.2")->x, x - 2, 0.2);
    d.advance(0.1);  // 0.125 s: on the way from −4 to 4
    EXPECT_NEAR(d.frameOf("chip.2")->x, x + 3.5, 0.2);
    d.settle();
    EXPECT_EQ(d.frameOf("chip.2")->x, x);
    t.doc->unbuilt.clear();
    t.doc->signal.notify();
    d.window().update();
    d.advance(0.025);
    EXPECT_EQ(d.frameOf("chip.2")->x, x);
}

TEST(TimelineBar, MarkerSlidesOnTheStandardCurveAndNewChipsGrowIn) {
    Timeline t{Kind::sketch, Kind::extrude, Kind::fillet};
    auto d = t.driver();
    d.click("Step back");
    d.advance(0.03);
    double mid = markerCentre(d);
    EXPECT_LT(mid, 258.5);
    EXPECT_GT(mid, 222.5);
    d.settle();
    EXPECT_NEAR(markerCentre(d), 222.5, 1e-9);
    EXPECT_FALSE(d.window().isAnimating());

    t.doc->add(Kind::chamfer);
    t.doc->signal.notify();
    d.window().update();
    d.advance(0.02);
    for (const auto& e : d.layout())
        if (e["id"] == "chip.4") {
            EXPECT_LT(e["opacity"].get<double>(), 1);
            EXPECT_LT(e["scale"].get<double>(), 1);
            EXPECT_GT(e["scale"].get<double>(), 0.3);
        }
    d.settle();
    EXPECT_FALSE(d.window().isAnimating());
}

TEST(MorvoTitleBar, TheSaveDotPopsOnEachChangeOfTheUnsavedFlag) {
    auto doc = std::make_shared<FakeTitleBarDocument>();
    MorvoTitleBar bar;
    bar.document = doc;
    ui::UiDriver d([&] { return bar.view(); }, {1000, kTitleBarHeight});
    auto dotScale = [&] {
        for (const auto& e : d.layout())
            if (e["id"] == "saveDot") return e["scale"].get<double>();
        return -1.0;
    };
    EXPECT_EQ(dotScale(), 1);
    doc->unsaved = true;
    doc->signal.notify();
    d.window().update();
    d.advance(0.14);
    EXPECT_NEAR(dotScale(), 1.472, 0.01);
    d.advance(0.2);
    EXPECT_NEAR(dotScale(), 1.124, 0.01);
    d.advance(0.26);
    EXPECT_EQ(dotScale(), 1.0);
    d.settle();
    EXPECT_FALSE(d.window().isAnimating());
}
