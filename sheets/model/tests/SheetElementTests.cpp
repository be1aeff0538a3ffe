#include <gtest/gtest.h>

#include "sheets/model/DraftEntity.h"
#include "sheets/model/ModelView.h"
#include "sheets/model/SheetAnnotations.h"
#include "sheets/model/SheetDimension.h"

namespace morvo {
namespace {

// The sentence of a failed read.
template <class T>
std::string failure(const Json& json) {
    try {
        T::fromJson(json, "/x");
    } catch (const JsonError& error) {
        return error.what();
    }
    return "read";
}

bool oneCaseFailure(const std::string& text) {
    return text.find("Invalid number of keys found, expected one.") != std::string::npos;
}

template <class T>
void expectRoundTrip(const T& value) {
    EXPECT_EQ(T::fromJson(readJson(writeJson(value.toJson()))), value);
}

TEST(DraftEntity, WritesOneCaseObjectAndReadsItStrictly) {
    const DraftEntity line{DraftEntity::Line{7, {0, 0}, {10, 5}, DraftStyle::hidden}};
    EXPECT_EQ(line.toJson(), Json::parse(R"({"line":{"a":[0,0],"b":[10,5],"id":7,"style":"hidden"}})"));
    EXPECT_EQ(line.id(), 7);
    EXPECT_EQ(DraftEntity::fromJson(Json::parse(R"({"line":{"a":[0,0],"b":[10,5],"id":7,"style":"hidden"},
                                                    "note":1})")),
              line);
    for (const char* bad : {R"({"line":{"a":[0,0],"b":[1,1],"id":1,"style":"visible"},"circle":{}})", "{}",
                            R"({"spline":{"id":1}})"})
        EXPECT_TRUE(oneCaseFailure(failure<DraftEntity>(Json::parse(bad)))) << bad;

    const std::string missing = failure<DraftEntity>(Json::parse(R"({"polyline":{"id":1,"points":[],"style":"thin"}})"));
    EXPECT_NE(missing.find("closed"), std::string::npos) << missing;
    EXPECT_NE(missing.find("/x/polyline"), std::string::npos) << missing;
    EXPECT_EQ(failure<DraftEntity>(Json::parse(R"({"circle":{"id":1,"centre":[0,0],"radius":1,"style":"dotted"}})"))
                  .find("dotted") != std::string::npos,
              true);
    const DraftEntity text{DraftEntity::Text{3, {1, 2}, "A", 2.5, 0}};
    EXPECT_FALSE(text.toJson()["text"].contains("style"));
    Json styled = text.toJson();
    styled["text"]["style"] = "hidden";
    EXPECT_EQ(DraftEntity::fromJson(styled), text);
    EXPECT_NE(line, (DraftEntity{DraftEntity::Line{8, {0, 0}, {10, 5}, DraftStyle::hidden}}));
}

TEST(ModelView, DirectionsGiveTitlesAndVectors) {
    using C = ViewDirection::Case;
    EXPECT_EQ(ViewDirection(C::front).title(), "Front");
    EXPECT_EQ(ViewDirection::custom({0, 2, 0}, {0, 0, 1}).title(), "View");
    const double k = 0.5773502691896258;
    EXPECT_EQ(ViewDirection(C::isometric).vectors(), (ViewDirection::Vectors{{k, k, -k}, {0, 0, 1}}));
    EXPECT_EQ(ViewDirection(C::top).vectors().up, (SheetVector{0, 1, 0}));
    EXPECT_EQ(ViewDirection::custom({0, 2, 0}, {0, 0, 1}).vectors().normal, (SheetVector{0, 2, 0}));
    // A custom direction never equals a named one, vectors alike or not.
    EXPECT_NE(ViewDirection::custom({0, 1, 0}, {0, 0, 1}), ViewDirection(C::front));
    EXPECT_EQ(ViewDirection::fromJson(Json::parse(R"({"front":{"extra":1}})")), ViewDirection(C::front));
    EXPECT_THROW(ViewDirection::fromJson(Json::parse(R"({"front":true})")), JsonError);
    EXPECT_EQ(ViewDirection(C::back).toJson(), Json::parse(R"({"back":{}})"));
}

TEST(ModelView, KindsAndViewsReadStrictly) {
    EXPECT_TRUE(oneCaseFailure(failure<ViewKind>(Json::parse(R"({"base":{"_0":{"front":{}}},"projected":{}})"))));
    EXPECT_TRUE(oneCaseFailure(failure<ViewKind>(Json::parse("{}"))));
    EXPECT_EQ(ViewKind::fromJson(Json::parse(R"({"base":{"_0":{"top":{}}},"note":"x"})")),
              (ViewKind{ViewKind::Base{ViewDirection::Case::top}}));
    const ViewKind elevation{ViewKind::Elevation{PlanElevation::Facing::west}};
    EXPECT_EQ(elevation.toJson(), Json::parse(R"({"elevation":{"_0":"west"}})"));
    EXPECT_THROW(ViewKind::fromJson(Json::parse(R"({"elevation":{"_0":"up"}})")), JsonError);
    EXPECT_THROW(ViewKind::fromJson(Json::parse(R"({"broken":{"parent":1,"axis":"z","gapFrom":0,"gapTo":1}})")),
                 JsonError);
    EXPECT_EQ((ViewKind{ViewKind::Projected{4, {}}}.parent()), 4);
    EXPECT_EQ((ViewKind{ViewKind::Plan{4}}.parent()), std::nullopt);

    ModelView view;
    view.id = 3;
    view.label = "Front";
    view.kind = {ViewKind::Section{1, {{0, 0}, {5, 0}, {5, 5}}, SectionKind::half}};
    const Json json = view.toJson();
    for (const char* key : {"alongParent", "scale", "planAnchor"}) EXPECT_FALSE(json.contains(key)) << key;
    EXPECT_EQ(json["kind"]["section"]["line"], Json::parse("[[0,0],[5,0],[5,5]]"));
    expectRoundTrip(view);

    view.layerVisibility = {{2, true}, {10, false}};
    EXPECT_EQ(view.toJson()["layerVisibility"], Json::parse(R"({"2":true,"10":false})"));
    expectRoundTrip(view);
    Json missing = json;
    missing.erase("layerVisibility");
    EXPECT_THROW(ModelView::fromJson(missing), JsonError);
    Json badKey = json;
    badKey["layerVisibility"] = Json::parse(R"({"two":true})");
    EXPECT_THROW(ModelView::fromJson(badKey), JsonError);
    Json nulls = json;
    nulls["scale"] = nullptr;
    nulls["planAnchor"] = nullptr;
    EXPECT_EQ(ModelView::fromJson(nulls), ModelView::fromJson(json));
}

TEST(SheetDimension, JsonMatchesTheSavedForm) {
    SheetDimension dim;
    dim.id = 7;
    dim.viewId = 3;
    dim.a = {std::nullopt, 0, {-20, -15}, {0, 0}};
    dim.b = {std::nullopt, 0, {20, -15}, {1, 0}};
    dim.offset = 10;
    EXPECT_EQ(dim.toJson(),
              Json::parse(R"({"a":{"bboxFraction":[0,0],"fraction":0,"pointModel":[-20,-15]},
                              "b":{"bboxFraction":[1,0],"fraction":0,"pointModel":[20,-15]},"id":7,
                              "kind":"horizontal","offset":10,"precision":2,"tolerance":{"none":{}},"viewId":3})"));
    expectRoundTrip(dim);
    EXPECT_EQ(Tolerance{Tolerance::Symmetric{0.05}}.toJson(), Json::parse(R"({"symmetric":{"_0":0.05}})"));
    EXPECT_EQ(Tolerance{Tolerance::Fit{"H7/g6"}}.toJson(), Json::parse(R"({"fit":{"_0":"H7/g6"}})"));
    EXPECT_TRUE(oneCaseFailure(failure<Tolerance>(Json::parse(R"({"symmetric":{"_0":0.05},"fit":{"_0":"H7"}})"))));
    EXPECT_TRUE(oneCaseFailure(failure<Tolerance>(Json::parse("{}"))));
    EXPECT_THROW(Tolerance::fromJson(Json::parse(R"({"deviation":{"plus":0.1}})")), JsonError);
    Json kind = dim.toJson();
    kind["kind"] = "OrdinateX";
    EXPECT_THROW(SheetDimension::fromJson(kind), JsonError);
    kind["kind"] = "ordinateX";
    EXPECT_EQ(SheetDimension::fromJson(kind).kind, DimensionKind::ordinateX);
}

TEST(SheetDimension, LegacyTolerancesParse) {
    using L = Tolerance::Legacy;
    struct Case {
        const char* text;
        L want;
    };
    const Case cases[] = {
        {"±0.05", {{Tolerance::Symmetric{0.05}}, std::nullopt}},
        {"± 0.1", {{Tolerance::Symmetric{0.1}}, std::nullopt}},
        {"+0.1/-0.0", {{Tolerance::Deviation{0.1, 0}}, std::nullopt}},
        {"+0.2/−0.1", {{Tolerance::Deviation{0.2, 0.1}}, std::nullopt}},
        {"H7", {{Tolerance::None{}}, "H7"}},
        {" \t ", {{Tolerance::None{}}, std::nullopt}},
        {"0.1/", {{Tolerance::None{}}, "0.1/"}},
        {"  ±x ", {{Tolerance::None{}}, "±x"}},
        {"1/2/3", {{Tolerance::None{}}, "1/2/3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Tolerance::parseLegacy(c.text), c.want) << c.text;
}

TEST(SheetAnnotations, RecordsWriteOnlyWhatTheyHold) {
    const SheetNote note{5, std::nullopt, "NOTE", std::nullopt, std::nullopt, {3, 4}};
    EXPECT_EQ(note.toJson(), Json::parse(R"({"id":5,"offset":[3,4],"text":"NOTE"})"));
    expectRoundTrip(note);
    EXPECT_EQ(SheetNote::fromJson(Json::parse(R"({"id":5,"offset":[3,4],"text":"NOTE","anchor":null})")), note);
    EXPECT_THROW(SheetNote::fromJson(Json::parse(R"({"id":5,"offset":[3],"text":"NOTE"})")), JsonError);
    EXPECT_THROW(SheetNote::fromJson(Json::parse(R"({"id":5.5,"offset":[3,4],"text":"NOTE"})")), JsonError);

    EXPECT_EQ(SheetGdt{}.offset, (Vec2{14, 10}));
    EXPECT_EQ(SheetBalloon{}.offset, (Vec2{9, 9}));

    using K = SheetTable::Kind;
    EXPECT_EQ(K{K::HoleTable{7}}.toJson(), Json::parse(R"({"holeTable":{"viewId":7}})"));
    EXPECT_EQ(K{K::PanelDirectory{2}}.toJson(), Json::parse(R"({"panelDirectory":{"panelId":2}})"));
    EXPECT_EQ(K{K::OneLine{}}.toJson(), Json::parse(R"({"oneLine":{}})"));
    for (const char* bad : {R"({"partsList":{},"generic":{}})", "{}", R"({"unknown":{}})"})
        EXPECT_TRUE(oneCaseFailure(failure<K>(Json::parse(bad)))) << bad;
    EXPECT_EQ(K::fromJson(Json::parse(R"({"partsList":{},"comment":"x"})")), K{K::PartsList{}});
    EXPECT_THROW(K::fromJson(Json::parse(R"({"holeTable":{}})")), JsonError);
    EXPECT_EQ(K::fromJson(Json::parse(R"({"holeTable":{"viewId":3,"extra":1}})")), K{K::HoleTable{3}});
    EXPECT_NE(K{K::PanelDirectory{1}}, K{K::PanelDirectory{2}});
    EXPECT_NE(K{K::PanelSchedule{}}, K{K::PanelScheduleFor{1}});

    SheetTable table{1, "T", {"A"}, {{"1"}, {"2"}}, {0, 0}, {K::Generic{}}};
    SheetTable other = table;
    other.rows[1][0] = "3";
    EXPECT_NE(table, other);
    expectRoundTrip(table);
    EXPECT_THROW(SheetHatch::fromJson(Json::parse(R"({"id":1,"viewId":2,"seed":[0,0],"material":"wood"})")),
                 JsonError);
    expectRoundTrip(SheetHatch{1, 2, {0, 0}, MaterialHatch::gravel});
}

}  // namespace
}  // namespace morvo
