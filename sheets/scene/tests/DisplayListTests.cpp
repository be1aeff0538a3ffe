#include "sheets/scene/SheetDisplayList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

namespace morvo {
namespace {

constexpr double kPi = std::numbers::pi;

SceneItem itemWith(std::vector<ScenePath> paths, std::vector<SceneText> texts = {}, int z = 0,
                   PenClass pen = PenClass::visible) {
    SceneItem item;
    item.paths = std::move(paths);
    item.texts = std::move(texts);
    item.z = z;
    item.pen = pen;
    return item;
}

SceneText run(Vec2 at, std::string text, double height, TextAnchor anchor) {
    return {at, std::move(text), height, 0, anchor, false};
}

void expectBox(const HitBox& box, HitBox wanted) {
    EXPECT_NEAR(box.low.x, wanted.low.x, 1e-9);
    EXPECT_NEAR(box.low.y, wanted.low.y, 1e-9);
    EXPECT_NEAR(box.high.x, wanted.high.x, 1e-9);
    EXPECT_NEAR(box.high.y, wanted.high.y, 1e-9);
}

std::vector<std::int64_t> ids(const std::vector<SceneItem>& items) {
    std::vector<std::int64_t> result;
    for (const auto& item : items) result.push_back(item.id);
    return result;
}

TEST(DisplayList, TextHitBoxesFollowTheAnchorAndCountUserPerceivedCharacters) {
    struct Case {
        TextAnchor anchor;
        std::string text;
        HitBox box;
    };
    const std::vector<Case> cases = {
        {TextAnchor::left, "ABCD", {{10, 9}, {14.96, 11}}},
        {TextAnchor::right, "ABCD", {{5.04, 9}, {10, 11}}},
        {TextAnchor::centre, "ABCD", {{7.52, 9}, {12.48, 11}}},
        {TextAnchor::left, "\xC2\xB1" "0.5\xC2\xB0", {{10, 9}, {16.2, 11}}},  // five characters, seven bytes
    };
    for (const auto& c : cases) {
        const SceneItem item = itemWith({}, {run({10, 10}, c.text, 2, c.anchor)});
        ASSERT_EQ(item.hitBoxes().size(), 1u);
        expectBox(item.hitBoxes()[0], c.box);
    }

    SheetDisplayList list;
    SceneItem label = itemWith({}, {run({10, 10}, "ABCD", 2, TextAnchor::left)});
    label.id = 7;
    list.append(label);
    EXPECT_EQ(ids(list.itemsAt({14, 10.5}, 2)), std::vector<std::int64_t>{7});
    EXPECT_TRUE(list.itemsAt({30, 10}, 2).empty());
}

TEST(DisplayList, PicksByDistanceThenLayerThenLaterItem) {
    SheetDisplayList list;
    auto add = [&](std::int64_t id, SceneItem item) {
        item.id = id;
        list.append(std::move(item));
    };
    add(1, itemWith({ScenePath::line({0, 0}, {10, 0})}));
    EXPECT_EQ(ids(list.itemsAt({5, 1.5}, 2)), std::vector<std::int64_t>{1});
    EXPECT_TRUE(list.itemsAt({5, 2.5}, 2).empty());
    EXPECT_EQ(ids(list.itemsAt({12, 0}, 2)), std::vector<std::int64_t>{1});  // exactly at the tolerance

    // Same line twice more: a higher layer first, then the later of equals;
    // a nearer item beats them all, and a screen-only badge is never picked.
    add(2, itemWith({ScenePath::line({0, 0}, {10, 0})}, {}, 1));
    add(3, itemWith({ScenePath::line({0, 0}, {10, 0})}));
    add(4, itemWith({ScenePath::line({0, 1}, {10, 1})}));
    add(5, itemWith({ScenePath::line({0, 1}, {10, 1})}, {}, 3, PenClass::screenOnly));
    EXPECT_EQ(ids(list.itemsAt({5, 0.9}, 2)), (std::vector<std::int64_t>{4, 2, 3, 1}));
}

TEST(DisplayList, PathsFlattenAndMeasureDistanceAlongTheirChain) {
    const auto circle = ScenePath::circle({0, 0}, 10).flattened();
    ASSERT_EQ(circle.size(), 24u);
    EXPECT_NEAR(circle.front().x, 10, 1e-12);
    EXPECT_NEAR(std::atan2(circle.back().y, circle.back().x), -kPi / 12, 1e-12);
    // The chain is open between 345 and 0 degrees: no chord is measured there.
    const double t = -7.5 * kPi / 180;
    EXPECT_NEAR(ScenePath::circle({0, 0}, 10).distance({10 * std::cos(t), 10 * std::sin(t)}), 1.3080, 1e-4);

    EXPECT_EQ(ScenePath::arc({0, 0}, 1, 0, kPi / 2).flattened().size(), 7u);
    EXPECT_EQ(ScenePath::arc({0, 0}, 1, 0, 0.1).flattened().size(), 5u);
    const auto backwards = ScenePath::arc({0, 0}, 1, kPi / 2, 0).flattened();
    ASSERT_EQ(backwards.size(), 5u);
    EXPECT_NEAR(backwards.front().y, 1, 1e-12);
    EXPECT_NEAR(backwards.back().x, 1, 1e-12);
    EXPECT_EQ(ScenePath::ellipse({0, 0}, 2, 1, {1, 0}, 0, 0.1).flattened().size(), 7u);
    // A sweep of a million turns from file data stays a bounded chain.
    EXPECT_LE(ScenePath::arc({0, 0}, 1, 0, 2e6 * kPi).flattened().size(), 4097u);
    EXPECT_EQ(ScenePath::arc({0, 0}, 1, 0, std::nan("")).flattened().size(), 5u);

    // A closed polyline measures its closing side; an open one does not.
    const std::vector<Vec2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_NEAR(ScenePath::polyline(square, true).distance({-1, 5}), 1, 1e-12);
    EXPECT_NEAR(ScenePath::polyline(square, false).distance({-1, 5}), std::hypot(1, 5), 1e-12);
    EXPECT_TRUE(std::isinf(ScenePath::polyline({}, true).distance({0, 0})));
    EXPECT_EQ(ScenePath::rectangle({1, 2}, {3, 4}), ScenePath::polyline({{1, 2}, {3, 2}, {3, 4}, {1, 4}}, true));
}

TEST(DisplayList, AppendIndexesEveryCellTheBoundsTouch) {
    SheetDisplayList list;
    list.append(itemWith({ScenePath::line({-0.5, 5}, {25, 5})}));  // cells −1 to 1 in x, 0 in y
    ASSERT_EQ(list.buckets.size(), 3u);
    for (std::int64_t ix : {-1, 0, 1}) EXPECT_EQ(list.buckets.at(SheetDisplayList::cellKey(ix, 0)).size(), 1u);

    // Items without bounds are kept but never picked; itemsOwned still finds them.
    SceneItem empty = itemWith({ScenePath::polyline({}, false)});
    empty.owner = SceneOwner::of(SceneOwner::Case::note, 4);
    list.append(empty);
    EXPECT_EQ(list.items.size(), 2u);
    EXPECT_EQ(list.buckets.size(), 3u);
    EXPECT_EQ(list.itemsOwned(SceneOwner::of(SceneOwner::Case::note, 4)).size(), 1u);

    // Wrapping products: the largest cells still give a key.
    EXPECT_EQ(SheetDisplayList::cellKey(0, 0), 0);
    EXPECT_EQ(SheetDisplayList::cellKey(1, 0), 73856093);
    EXPECT_EQ(SheetDisplayList::cellKey(0, 1), 19349663);
    (void)SheetDisplayList::cellKey(std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min());
}

TEST(DisplayList, EndlessOrBrokenGeometryStaysBoundedAndPickable) {
    SheetDisplayList list;
    SceneItem endless = itemWith({ScenePath::line({-1e12, 0}, {1e12, 0})});
    endless.id = 1;
    SceneItem broken = itemWith({ScenePath::line({0, 0}, {std::nan(""), 0})});
    broken.id = 2;
    const auto started = std::chrono::steady_clock::now();
    list.append(endless);
    list.append(broken);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_TRUE(list.buckets.empty());
    EXPECT_EQ(ids(list.itemsAt({0, 0}, 1)), std::vector<std::int64_t>{1});
    EXPECT_EQ(ids(list.itemsAt({5e11, 0.5}, 1)), std::vector<std::int64_t>{1});

    list.append(itemWith({ScenePath::line({0, 0}, {10, 0})}));
    EXPECT_EQ(list.itemsAt({5, 0}, 1e9).size(), 2u);  // a tolerance wider than the index still finds all
    EXPECT_TRUE(list.itemsAt({std::nan(""), 0}, 1).empty());
    EXPECT_TRUE(list.itemsAt({0, std::numeric_limits<double>::infinity()}, 1).empty());
    EXPECT_TRUE(list.itemsAt({5, 0}, -1).empty());
}

TEST(DisplayList, OwnersCompareAndHashByCaseAndPayload) {
    const SceneOwner axis = SceneOwner::centreline(3, "axis:0");
    const SceneOwner otherKey = SceneOwner::centreline(3, "axis:2");
    const SceneOwner view = SceneOwner::of(SceneOwner::Case::view, 3);
    EXPECT_EQ(axis, SceneOwner::centreline(3, "axis:0"));
    EXPECT_NE(axis, otherKey);
    EXPECT_NE(view, SceneOwner::of(SceneOwner::Case::viewLabel, 3));
    EXPECT_EQ(std::hash<SceneOwner>()(axis), std::hash<SceneOwner>()(SceneOwner::centreline(3, "axis:0")));

    SheetDisplayList list;
    for (const auto& owner : {axis, otherKey, view, axis}) {
        SceneItem item = itemWith({ScenePath::line({0, 0}, {1, 0})});
        item.owner = owner;
        item.id = static_cast<std::int64_t>(list.items.size()) + 1;
        list.append(item);
    }
    EXPECT_EQ(ids(list.itemsOwned(axis)), (std::vector<std::int64_t>{1, 4}));
    EXPECT_EQ(ids(list.itemsOwned(view)), std::vector<std::int64_t>{3});
}

TEST(DisplayList, PenClassesAreTheirCaseNames) {
    const auto all = sheetEnumCases<PenClass>();
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(sheetEnumName(all.front()), "visible");
    EXPECT_EQ(sheetEnumName(PenClass::titleThick), "titleThick");
    EXPECT_EQ(sheetEnumName(all.back()), "screenOnly");
    for (PenClass pen : all) {
        EXPECT_EQ(sheetEnumFromName<PenClass>(sheetEnumName(pen)), pen);
        PenClass read = PenClass::visible;
        sheetjson::decode(sheetjson::encode(pen), "", read);
        EXPECT_EQ(read, pen);
    }
    EXPECT_FALSE(sheetEnumFromName<PenClass>("Visible"));
}

TEST(DisplayList, NamesWhatTheBuildLeftOut) {
    SheetDisplayList list;
    EXPECT_FALSE(list.notDrawnSentence());
    list.noteNotDrawn("table rows");
    EXPECT_EQ(list.notDrawnSentence(), "Table rows are not available in this build yet");
    list.noteNotDrawn("plan drawings");
    list.noteNotDrawn("table rows");
    EXPECT_EQ(list.notDrawn.size(), 2u);
    EXPECT_EQ(list.notDrawnSentence(), "Table rows and plan drawings are not available in this build yet");
}

}  // namespace
}  // namespace morvo
