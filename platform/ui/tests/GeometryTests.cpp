#include <gtest/gtest.h>

#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/CustomLayout.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

namespace {
View box(double w, double h, const char* id) { return ColorFill({200, 0, 0, 1}).frame(w, h).testId(id); }

// Lays its subviews out in a column, each at its ideal size, and counts how
// often it measured.
struct Column final : CustomLayout<std::vector<Size>> {
    int made = 0, updated = 0;
    std::vector<Size> makeCache(const LayoutSubviews& s) override {
        ++made;
        std::vector<Size> sizes;
        for (const auto& v : s) sizes.push_back(v.sizeThatFits({}));
        return sizes;
    }
    void updateCache(std::vector<Size>& cache, const LayoutSubviews& s) override {
        ++updated;
        cache = makeCache(s);
        --made;
    }
    Size sizeThatFits(ProposedSize p, const LayoutSubviews&, std::vector<Size>& cache) override {
        double w = 0, h = 0;
        for (Size s : cache) w = std::max(w, s.width), h += s.height;
        return {p.width.value_or(w), h};
    }
    void placeSubviews(Rect b, ProposedSize, const LayoutSubviews& s, std::vector<Size>& cache) override {
        double y = b.y;
        for (size_t i = 0; i < s.size(); ++i) {
            s[i].place({b.x, y}, {cache[i].width, cache[i].height});
            y += cache[i].height;
        }
    }
};

// A counter with its own state: each occurrence keeps its own count.
View counter(const char* id) {
    return Component([id](BuildContext& bc) {
        auto n = bc.state("n", 0);
        return Button([n] { n.set(n.get() + 1); }, Text(std::to_string(n.get())).frame(40, 20)).testId(id);
    });
}
}  // namespace

TEST(CustomLayout, MeasuresIntoItsCacheAndPlacesTopLeading) {
    auto layout = std::make_shared<Column>();
    UiDriver d([&] { return LayoutContainer(layout, {box(30, 10, "a"), box(50, 20, "b")}).frame(100, 100, {HAlign::leading, VAlign::top}); },
               {100, 100});
    d.window().update();
    EXPECT_EQ(d.frameOf("a"), (Rect{0, 0, 30, 10}));
    EXPECT_EQ(d.frameOf("b"), (Rect{0, 10, 50, 20}));
    EXPECT_EQ(layout->made, 1);
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(layout->made, 1);  // kept, and brought up to date for the new subviews
    EXPECT_EQ(layout->updated, 1);
}

TEST(CustomLayout, TheSameContentTwiceKeepsStatePerOccurrence) {
    struct Two final : CustomLayout<int> {
        int makeCache(const LayoutSubviews&) override { return 0; }
        Size sizeThatFits(ProposedSize, const LayoutSubviews&, int&) override { return {100, 20}; }
        void placeSubviews(Rect b, ProposedSize, const LayoutSubviews& s, int&) override {
            s[0].place({b.x, b.y}, {});
            s[1].place({b.x + 50, b.y}, {});
            // Outside the bounds: clipped, not an error.
            s[2].place({b.x + 1000, b.y}, {});
        }
    };
    UiDriver d([] { return LayoutContainer(std::make_shared<Two>(), {counter("one"), counter("two"), counter("three")}); },
               {100, 20});
    auto count = [&](const std::string& id) {
        for (const auto& e : d.layout())
            if (e["id"] == id) return e["text"].get<std::string>();
        return std::string("?");
    };
    ASSERT_TRUE(d.click("one"));
    ASSERT_TRUE(d.click("one"));
    ASSERT_TRUE(d.click("two"));
    EXPECT_EQ(count("one"), "2");
    EXPECT_EQ(count("two"), "1");
    EXPECT_EQ(count("three"), "0");
    EXPECT_EQ(d.frameOf("three")->x, 1000);
}

TEST(Geometry, ReaderBuildsForTheSizeItWasGivenInOneUpdate) {
    UiDriver d(
        [] {
            return GeometryReader([](const GeometryProxy& g) {
                       return Text(std::to_string(int(g.size.width)) + "x" + std::to_string(int(g.size.height)))
                           .testId("size");
                   })
                .frame(120, 30);
        },
        {200, 100});
    d.window().update();
    EXPECT_EQ(textOf(*d.find("size")), "120x30");
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(d.window().publicationsLastPass(), 0);
}

TEST(Geometry, FramesAreReportedInANamedSpaceOnlyWhenTheyChange) {
    double pad = 10;
    std::vector<Rect> reports;
    UiDriver d(
        [&] {
            View inner = onFrameChange(box(20, 10, "inner"), kViewportSpace, [&](Rect r) { reports.push_back(r); });
            return coordinateSpace(VStack({box(50, 5, "top"), inner}, 0, HAlign::leading).padding(pad), kViewportSpace)
                .padding(Insets{30, 40, 0, 0})
                .frame(200, 100, {HAlign::leading, VAlign::top});
        },
        {200, 100});
    d.window().update();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Rect{10, 15, 20, 10}));
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(reports.size(), 1u);
    pad = 4;
    d.window().setNeedsUpdate();
    d.window().update();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], (Rect{4, 9, 20, 10}));
}

namespace {
const PreferenceKey<int> sumKey{0, [](int& v, const int& next) { v += next; }};
const PreferenceKey<std::string> lastKey{};
const PreferenceKey<Anchors> anchorsKey = anchorKeyNamed();
}  // namespace

TEST(Geometry, PreferencesFlowUpReducedAndAnchorsResolveInTheReadersSpace) {
    int sum = -1;
    std::string last;
    Anchors anchors;
    UiDriver d(
        [&] {
            View rows = VStack({preference(preference(box(10, 10, "a"), sumKey, 2), lastKey, std::string("first")),
                                anchorPreference(preference(preference(box(10, 10, "b"), sumKey, 5), lastKey,
                                                            std::string("second")),
                                                 anchorsKey, "b")},
                               0);
            return onPreferenceChange<Anchors>(
                       onPreferenceChange<std::string>(onPreferenceChange<int>(rows, sumKey, [&](const int& v) { sum = v; }),
                                                       lastKey, [&](const std::string& v) { last = v; }),
                       anchorsKey, [&](const Anchors& a) { anchors = a; })
                .testId("rows");
        },
        {100, 100});
    d.window().update();
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(last, "second");  // later wins
    Rect rows = *d.frameOf("rows");
    EXPECT_EQ(resolveAnchor(anchors, "b", rows), (Rect{0, 10, 10, 10}));
    EXPECT_EQ(resolveAnchor(anchors, "missing", rows), Rect{});
}

TEST(Geometry, NegativePaddingReachesPastTheFrame) {
    UiDriver d([] { return box(40, 20, "inner").padding(-5).testId("outer").frame(100, 100); }, {100, 100});
    EXPECT_EQ(d.frameOf("outer"), (Rect{35, 45, 30, 10}));
    EXPECT_EQ(d.frameOf("inner"), (Rect{30, 40, 40, 20}));
}

TEST(Geometry, EnvironmentValuesCanBeRemovedForASubtree) {
    static const EnvironmentKey<int> key{1};
    int seen = 0;
    UiDriver d(
        [&] {
            return Component([&](BuildContext& bc) {
                       seen = bc.env().get(key);
                       return EmptyView();
                   })
                .environmentRemoved(key)
                .environment(key, 7);
        },
        {10, 10});
    d.window().update();
    EXPECT_EQ(seen, 1);
}

TEST(Text, MonospacedDigitsGiveEveryDigitOneAdvance) {
    auto width = [](const std::string& t, bool tnum) {
        UiDriver d([&] { return Text(t, {.monospacedDigits = tnum}).testId("t").font(11, FontWeight::semibold); },
                   {200, 40});
        return d.find("t")->sizeThatFits({}).width;
    };
    EXPECT_DOUBLE_EQ(width("111", true), width("888", true));
    EXPECT_NE(width("111", false), width("888", false));
}

TEST(Text, ShrinksBeforeItTruncates) {
    // Offered less than its width, a text that may shrink reports the width
    // it then draws at; one that may not is cut to the offer.
    UiDriver d([] { return Text("SECTION", {.minimumScaleFactor = 0.7}).testId("t").font(10); }, {200, 40});
    Node* t = d.find("t");
    double natural = t->sizeThatFits({}).width;
    double shrunk = t->sizeThatFits({natural * 0.8, std::nullopt}).width;
    EXPECT_LE(shrunk, natural * 0.8 + 1e-9);
    EXPECT_GT(shrunk, natural * 0.7);
    // Below its minimum scale it takes the offer and truncates.
    EXPECT_DOUBLE_EQ(t->sizeThatFits({natural * 0.5, std::nullopt}).width, natural * 0.5);
}

TEST(Publication, SettlesWithinTheUpdateAndFallsBackToTheNextTurn) {
    // A view that publishes the pass count from every layout never settles:
    // the update stops after three passes and the queued write runs on the
    // next main-queue turn.
    int value = 0, writes = 0;
    struct Restless final : CustomLayout<int> {
        int* value;
        int* writes;
        int makeCache(const LayoutSubviews&) override { return 0; }
        Size sizeThatFits(ProposedSize, const LayoutSubviews&, int&) override { return {10, 10}; }
        void placeSubviews(Rect, ProposedSize, const LayoutSubviews&, int&) override {
            int next = *value + 1;
            // Two decisions under one key in one pass: only the later is written.
            window->publishAfterLayout("restless", [this] { *writes += 100; });
            window->publishAfterLayout("restless", [this, next] {
                *value = next;
                ++*writes;
                window->setNeedsUpdate();
            });
        }
    };
    auto layout = std::make_shared<Restless>();
    layout->value = &value;
    layout->writes = &writes;
    UiDriver d([&] { return LayoutContainer(layout, {}); }, {10, 10});
    d.window().update();
    EXPECT_EQ(value, 2);  // three passes, two writes between them
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(d.window().publicationsLastPass(), 2);
    morvo::mainQueue().drain();
    EXPECT_EQ(value, 3);
}
