#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/document/DocumentNaming.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

using namespace morvo;
using Kind = Feature::Kind;

namespace {

struct Step {
    Kind kind;
    bool suppressed = false;
};

// A part whose history rows are numbered from 1 in the order given.
std::shared_ptr<Document> partWith(const std::vector<Step>& steps) {
    auto doc = Document::make(nullptr);
    std::vector<Feature> features;
    for (const auto& step : steps)
        features.push_back(test::makeFeature(int(features.size()) + 1, step.kind).suppress(step.suppressed));
    doc->part().features.set(features);
    return doc;
}

}  // namespace

TEST(TidyName, KeepsFourWordsAndFortyCharacters) {
    struct Case {
        std::string text;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"ACME PUMP / rev 2", "ACME PUMP rev 2"},
        {"  one\ttwo\nthree:four five", "one two three four"},
        {" / : \n ", "Untitled"},
        {"", "Untitled"},
        {"a\xC2\xA0"
         "b",
         "a b"},  // a no-break space splits too
        {"Supercalifragilisticexpialidocious-and-then-some more", "Supercalifragilisticexpialidocious-and-t"},
        // The cut counts what the reader sees: e + combining accent is one.
        {std::string(39, 'x') + " e\xCC\x81z", std::string(39, 'x') + " "},
        {std::string(38, 'x') + " e\xCC\x81z", std::string(38, 'x') + " e\xCC\x81"},
    };
    for (const auto& c : cases) EXPECT_EQ(tidyName(c.text), c.expected) << c.text;
}

TEST(ContentName, NamesAPartByItsFeatures) {
    struct Case {
        std::vector<Step> steps;
        std::optional<std::string> expected;
    };
    std::vector<Case> cases = {
        {{}, std::nullopt},
        {{{Kind::sketch}}, std::nullopt},
        {{{Kind::sketch}, {Kind::extrude, true}}, std::nullopt},
        {{{Kind::extrude}}, "Plate"},
        {{{Kind::extrude}, {Kind::hole}}, "Plate with 1 hole"},
        {{{Kind::extrude}, {Kind::hole}, {Kind::hole, true}}, "Plate with 2 holes"},
        {{{Kind::revolve}}, "Turned part"},
        {{{Kind::revolve}, {Kind::extrude}}, "Part"},
        {{{Kind::revolve}, {Kind::extrude}, {Kind::hole}}, "Part with 1 hole"},
        {{{Kind::revolve}, {Kind::extrude, true}}, "Turned part"},
        {{{Kind::extrude}, {Kind::loft}}, "Swept part"},
        {{{Kind::extrude}, {Kind::lattice}}, "Panel"},
        {{{Kind::extrude}, {Kind::lattice}, {Kind::hole}, {Kind::hole}, {Kind::hole}}, "Panel with 3 holes"},
        {{{Kind::extrude}, {Kind::extrude}, {Kind::shell}}, "Box"},
        {{{Kind::extrude}, {Kind::shell}}, "Plate"},
        {{{Kind::extrude}, {Kind::imported}}, "Imported part"},
        {{{Kind::extrude}, {Kind::extrude}}, "Part"},
        {{{Kind::fillet}}, "Part"},
    };
    for (const auto& c : cases) {
        auto doc = partWith(c.steps);
        EXPECT_EQ(doc->contentName(), c.expected) << (c.expected ? *c.expected : "none");
        EXPECT_EQ(doc->proposedName(), c.expected);
    }
}

TEST(ContentName, FirstGearNamesThePartEvenWhenSuppressed) {
    auto doc = partWith({{Kind::gear, true}, {Kind::extrude}, {Kind::hole}});
    auto features = doc->part().features.get();
    features[0].gearModule = 2;
    features[0].gearTeeth = 20;
    doc->part().features.set(features);
    EXPECT_EQ(doc->contentName(), "Gear m2 x 20");
    features[0].gearModule = 1.25;
    doc->part().features.set(features);
    EXPECT_EQ(doc->contentName(), "Gear m1.25 x 20");
    // Nothing active besides sketches: no name at all.
    features[1].suppressed = true;
    features[2].suppressed = true;
    doc->part().features.set(features);
    EXPECT_EQ(doc->contentName(), std::nullopt);
}

TEST(ContentName, BoardsAndPlansNameTheDocumentBeforeThePart) {
    struct Case {
        std::optional<Json> board;
        std::optional<Json> plan;
        std::optional<std::string> expected;
    };
    Json wall = Json::object();
    std::vector<Case> cases = {
        {Json{{"components", Json::array({wall, wall, wall})}}, std::nullopt, "Board · 3 parts"},
        {Json{{"components", Json::array({wall})}}, std::nullopt, "Board · 1 part"},
        {Json{{"components", Json::array()}}, std::nullopt, std::nullopt},
        {Json::object(), std::nullopt, std::nullopt},
        {std::nullopt, Json{{"disciplineStored", "electrical"}, {"circuitsStored", Json::array({wall})}},
         "Electrical plan · 1 circuit"},
        {std::nullopt, Json{{"disciplineStored", "electrical"}, {"circuitsStored", Json::array({wall, wall})}},
         "Electrical plan · 2 circuits"},
        {std::nullopt, Json{{"disciplineStored", "electrical"}, {"walls", Json::array({wall})}}, "Electrical plan"},
        {std::nullopt, Json{{"disciplineStored", "electrical"}, {"fixturesStored", Json::array({wall})}},
         "Electrical plan"},
        {std::nullopt, Json{{"disciplineStored", "electrical"}, {"rooms", Json::array({wall})}}, std::nullopt},
        {std::nullopt, Json{{"rooms", Json::array({wall, wall})}}, "Floor plan · 2 rooms"},
        {std::nullopt, Json{{"disciplineStored", "architecture"}, {"rooms", Json::array({wall})}},
         "Floor plan · 1 room"},
        {std::nullopt, Json{{"walls", Json::array({wall})}}, "Floor plan"},
        // A member that does not read counts as absent.
        {std::nullopt, Json{{"walls", "many"}, {"rooms", 3}}, std::nullopt},
        {std::nullopt, Json::object(), std::nullopt},
    };
    for (const auto& c : cases) {
        // The part alone would be "Plate"; boards and plans never fall through.
        auto doc = partWith({{Kind::extrude}});
        doc->board.set(c.board);
        doc->plan.set(c.plan);
        EXPECT_EQ(doc->contentName(), c.expected) << (c.board ? c.board->dump() : c.plan->dump());
    }
}

TEST(ProposedName, DraftNameThenEngravedTextThenSheetTitle) {
    auto doc = partWith({{Kind::extrude}, {Kind::text, true}});
    auto features = doc->part().features.get();
    features[1].textString = "ACME PUMP / rev 2";
    doc->part().features.set(features);
    SheetSet sheetSet = SheetSet::init(PaperSize::ansiB);
    sheetSet.sheets.resize(3);
    sheetSet.sheets[0].titleFields = {{"drawn", "me"}};
    sheetSet.sheets[1].titleFields = {{"title", ""}};
    sheetSet.sheets[2].titleFields = {{"title", "Bracket: left"}};
    doc->sheets.sheetSet.set(sheetSet);

    doc->files.draftName.set("  Gridfinity bin 2x3 with a very long generated name that stays whole \n");
    EXPECT_EQ(doc->proposedName(), "Gridfinity bin 2x3 with a very long generated name that stays whole");
    doc->files.draftName.set(" \n ");
    EXPECT_EQ(doc->proposedName(), "ACME PUMP rev 2");
    features[1].textString = " / ";
    doc->part().features.set(features);
    EXPECT_EQ(doc->proposedName(), "Untitled");
    features[1].textString = "";
    doc->part().features.set(features);
    EXPECT_EQ(doc->proposedName(), "Bracket left");
    doc->sheets.sheetSet.set(std::nullopt);
    EXPECT_EQ(doc->proposedName(), "Plate");
}
