#include <gtest/gtest.h>

#include <algorithm>

#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/sheets/ExtrudeSheet.h"

using namespace morvo;

namespace {
// The text of the field inside the view found by `key`.
std::optional<std::string> fieldText(ui::UiDriver& d, const std::string& key) {
    std::function<std::optional<std::string>(const ui::Node&)> search = [&](const ui::Node& node) {
        if (auto text = ui::fieldTextOf(node)) return text;
        for (const auto& child : node.children)
            if (auto text = search(*child)) return text;
        return std::optional<std::string>();
    };
    const ui::Node* found = d.find(key);
    return found ? search(*found) : std::nullopt;
}
}  // namespace
using EndCondition = Feature::EndCondition;
using Direction = ExtrudeSheet::Direction;

namespace {

struct Fixture {
    std::shared_ptr<Document> doc = test::syncDocument();
    bool presented = true;
    std::vector<std::string> toasts;
    ExtrudeSheet sheet{doc, flag(), [this](const std::string& t) { toasts.push_back(t); }};

    ui::Binding<bool> flag() {
        return {[this] { return presented; }, [this](const bool& v) { presented = v; }};
    }
    std::vector<Feature> extrudes() const {
        std::vector<Feature> found;
        for (const Feature& f : doc->part().features.get())
            if (f.kind == Feature::Kind::extrude) found.push_back(f);
        return found;
    }
    std::size_t undoSteps() const { return doc->history.undoStack->size(); }
};

}  // namespace

TEST(ExtrudeSheet, ARectangleBecomesOneExtrudeInOneUndoStep) {
    Fixture f;
    test::rectangleSketch(*f.doc, {test::Corners{0, 0, 40, 30}});
    f.sheet.seed();
    const std::size_t before = f.undoSteps();
    f.sheet.direction = Direction::reversed;
    f.sheet.depthText = "20";
    f.sheet.apply();

    EXPECT_FALSE(f.presented);
    ASSERT_EQ(f.extrudes().size(), 1u);
    const Feature made = f.extrudes().front();
    EXPECT_EQ(made.value, -20);
    EXPECT_EQ(made.endCondition, EndCondition::blind);
    EXPECT_EQ(made.op, MKBooleanOp::join);
    EXPECT_FALSE(made.startOffset);
    EXPECT_FALSE(made.draftAngle);
    EXPECT_TRUE(made.faceNames.empty());
    EXPECT_EQ(f.undoSteps(), before + 1);
    EXPECT_EQ(f.toasts, std::vector<std::string>{"Extruded 20 mm"});
    EXPECT_EQ(f.doc->tools.lastExtrudeDepth.get(), 20);
    EXPECT_TRUE(f.doc->shape());
}

TEST(ExtrudeSheet, TheFeatureTakesTheDirectionStartBackAndDraft) {
    struct Case {
        const char* name;
        std::function<void(ExtrudeSheet&)> set;
        std::function<void(const Feature&)> check;
        const char* toast;
    };
    const Case cases[] = {
        {"symmetric blind",
         [](ExtrudeSheet& s) {
             s.direction = Direction::symmetric;
             s.depthText = "20";
         },
         [](const Feature& f) {
             EXPECT_EQ(f.endCondition, EndCondition::symmetric);
             EXPECT_EQ(f.value, 20);
         },
         "Extruded 20 mm"},
        {"through all with no depth",
         [](ExtrudeSheet& s) {
             s.endCondition = EndCondition::throughAll;
             s.depthText = "";
         },
         [](const Feature& f) {
             EXPECT_EQ(f.endCondition, EndCondition::throughAll);
             EXPECT_EQ(f.value, 1);
         },
         "Through All"},
        {"offset start, unreadable back, draft",
         [](ExtrudeSheet& s) {
             s.startText = "-5";
             s.draftText = "3";
             s.depthText = "8";
         },
         [](const Feature& f) {
             EXPECT_EQ(f.startOffset, -5);
             EXPECT_EQ(f.draftAngle, 3);
             EXPECT_FALSE(f.secondDepth);
         },
         "Extruded 8 mm"},
        {"two sided with a back depth",
         [](ExtrudeSheet& s) {
             s.direction = Direction::twoSided;
             s.depthText = "8";
             s.secondText = "3";
             s.startText = "5";  // no start row when two sided
         },
         [](const Feature& f) {
             EXPECT_EQ(f.secondDepth, 3);
             EXPECT_FALSE(f.secondThroughAll);
             EXPECT_FALSE(f.startOffset);
         },
         "Extruded 8 mm"},
        {"two sided through all behind, a draft with a blank",
         [](ExtrudeSheet& s) {
             s.direction = Direction::twoSided;
             s.secondThrough = true;
             s.secondText = "junk";
             s.draftText = " 3";
             s.depthText = "8";
         },
         [](const Feature& f) {
             EXPECT_TRUE(f.secondThroughAll);
             EXPECT_FALSE(f.secondDepth);
             EXPECT_FALSE(f.draftAngle);
         },
         "Extruded 8 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        test::rectangleSketch(*f.doc, {test::Corners{0, 0, 40, 30}});
        f.sheet.seed();
        c.set(f.sheet);
        f.sheet.apply();
        ASSERT_EQ(f.extrudes().size(), 1u);
        c.check(f.extrudes().front());
        EXPECT_EQ(f.toasts, std::vector<std::string>{c.toast});
    }
}

TEST(ExtrudeSheet, ARefusalClosesTheSheetKeepsTheHistoryAndStillRemembersTheDepth) {
    Fixture f;
    f.sheet.seed();
    f.sheet.depthText = "25";
    const std::size_t before = f.undoSteps();
    f.sheet.apply();
    EXPECT_FALSE(f.presented);
    EXPECT_EQ(f.doc->messages.errorMessage.get(), "No sketch to extrude");
    EXPECT_EQ(f.toasts, std::vector<std::string>{"No sketch to extrude"});
    EXPECT_EQ(f.undoSteps(), before);
    EXPECT_TRUE(f.extrudes().empty());
    EXPECT_EQ(f.doc->tools.lastExtrudeDepth.get(), 25);

    // An unreadable depth does nothing at all, not even close the sheet.
    Fixture g;
    g.sheet.depthText = "abc";
    g.sheet.apply();
    EXPECT_TRUE(g.presented);
    EXPECT_TRUE(g.toasts.empty());

    // Cancel changes nothing, the remembered depth included.
    Fixture h;
    h.sheet.depthText = "40";
    h.sheet.cancel();
    EXPECT_FALSE(h.presented);
    EXPECT_EQ(h.doc->tools.lastExtrudeDepth.get(), 10);
}

TEST(ExtrudeSheet, AnEndFaceIsNeededForUpToFaceAndTheRefusalNamesIt) {
    auto doc = test::blockDocument(10, {test::Corners{0, 0, 20, 20}});
    bool presented = true;
    std::vector<std::string> toasts;
    ExtrudeSheet sheet(doc, {[&] { return presented; }, [&](const bool& v) { presented = v; }},
                       [&](const std::string& t) { toasts.push_back(t); });
    test::rectangleSketch(*doc, {test::Corners{2, 2, 8, 8}}, 30);
    sheet.seed();
    sheet.endCondition = EndCondition::upToFace;
    sheet.startFromFace = true;
    doc->selection.selectedFaceNames.set({"F2|end"});
    EXPECT_EQ(sheet.pickedFaces(), (FacePickSplit{"F2|end", std::nullopt}));
    EXPECT_FALSE(sheet.canApply());
    EXPECT_FALSE(sheet.usesDepth());

    doc->selection.selectedFaceNames.set({"F2|end", "F2|start"});
    EXPECT_EQ(sheet.pickedFaces(), (FacePickSplit{"F2|end", "F2|start"}));
    EXPECT_TRUE(sheet.canApply());

    // From the plane, the first pick is where it stops.
    sheet.startFromFace = false;
    EXPECT_EQ(sheet.pickedFaces(), (FacePickSplit{std::nullopt, "F2|end"}));

    doc->selection.selectedFaceNames.set({});
    const std::size_t before = doc->history.undoStack->size();
    sheet.apply();  // run all the same
    EXPECT_EQ(toasts, std::vector<std::string>{"Up to Face needs a face to stop at \u2014 pick one in the viewport first"});
    EXPECT_EQ(doc->history.undoStack->size(), before);
}

TEST(ExtrudeSheet, CaptionsAndTheAlongRowFollowTheTexts) {
    auto doc = test::blockDocument(10, {test::Corners{0, 0, 20, 20}});
    ExtrudeSheet sheet(doc, ui::Binding<bool>::constant(true), nullptr);
    EXPECT_EQ(sheet.startCaption(), "Starts on the sketch plane.");
    EXPECT_TRUE(sheet.offersAlong());
    sheet.startText = "5";
    EXPECT_EQ(sheet.startCaption(), "Starts 5 mm along the normal. Depth is measured from there.");
    EXPECT_FALSE(sheet.offersAlong());
    sheet.startText = "-5";
    EXPECT_EQ(sheet.startCaption(), "Starts 5 mm behind the plane. Depth is measured from there.");
    sheet.endCondition = EndCondition::throughAll;
    EXPECT_EQ(sheet.startCaption(), "Starts 5 mm behind the plane. The end does not move.");

    sheet.startText = "0";
    sheet.endCondition = EndCondition::blind;
    sheet.draftText = "2";
    EXPECT_EQ(sheet.draftCaption(), "Sides taper 2\u00B0 from the sketch plane.");
    EXPECT_FALSE(sheet.offersAlong());
    sheet.draftText = "0";
    EXPECT_EQ(sheet.draftCaption(), "Straight sides.");
    sheet.direction = Direction::symmetric;
    EXPECT_FALSE(sheet.offersAlong());
    EXPECT_FALSE(sheet.offersStart());
    sheet.direction = Direction::reversed;
    EXPECT_TRUE(sheet.offersAlong());

    // The edge is used only when Along is set to it and one is picked.
    doc->selection.selectedEdgeNames.set({"F2|end^F2|s|L0S0"});
    EXPECT_FALSE(sheet.directionEdge());
    sheet.alongEdge = true;
    EXPECT_EQ(sheet.directionEdge(), "F2|end^F2|s|L0S0");
    EXPECT_FALSE(ExtrudeSheet(test::syncDocument(), ui::Binding<bool>::constant(true), nullptr).offersAlong());
}

TEST(ExtrudeSheet, ChoosingCutTurnsRoundOnlyForASketchOnAFace) {
    auto doc = test::syncDocument();
    ExtrudeSheet sheet(doc, ui::Binding<bool>::constant(true), nullptr);
    SketchPlane onFace = SketchPlane::datum(SketchPlane::Base::xy, 10);
    onFace.faceNormal = MKVec3{0, 0, 1};
    doc->controller().sketch.set(std::make_shared<Sketch>(7, onFace));
    sheet.setOperation(MKBooleanOp::cut);
    EXPECT_EQ(sheet.direction, Direction::reversed);
    sheet.setOperation(MKBooleanOp::join);
    EXPECT_EQ(sheet.direction, Direction::reversed);

    doc->controller().sketch.set(std::make_shared<Sketch>(8, SketchPlane::datum(SketchPlane::Base::xy, 10)));
    ExtrudeSheet onDatum(doc, ui::Binding<bool>::constant(true), nullptr);
    onDatum.setOperation(MKBooleanOp::cut);
    EXPECT_EQ(onDatum.direction, Direction::forward);
}

TEST(ExtrudeSheet, ACutThatMissesThePartLeavesANoteAndAJoinNever) {
    for (MKBooleanOp op : {MKBooleanOp::cut, MKBooleanOp::join}) {
        auto doc = test::blockDocument(10, {test::Corners{0, 0, 20, 20}});
        std::vector<std::string> toasts;
        ExtrudeSheet sheet(doc, ui::Binding<bool>::constant(true),
                           [&](const std::string& t) { toasts.push_back(t); });
        test::rectangleSketch(*doc, {test::Corners{2, 2, 8, 8}}, 30);  // above the block, going up
        sheet.seed();
        sheet.setOperation(op);
        sheet.depthText = "5";
        sheet.apply();
        ASSERT_EQ(doc->part().features->back().kind, Feature::Kind::extrude);
        if (op == MKBooleanOp::cut) {
            EXPECT_EQ(doc->messages.noteMessage.get(), std::string(kCutRemovedNothing));
            EXPECT_EQ(toasts, std::vector<std::string>{"Cut 5 mm"});
        } else {
            EXPECT_NE(doc->messages.noteMessage.get(), std::string(kCutRemovedNothing));
        }
    }
}

TEST(ExtrudeSheet, TheMeasuredButtonOffersTheDistanceOfTwoPicks) {
    auto doc = test::blockDocument(20, {test::Corners{0, 0, 40, 30}});
    ExtrudeSheet sheet(doc, ui::Binding<bool>::constant(true), nullptr);
    EXPECT_FALSE(sheet.measuredDistance());
    doc->selection.selectedFaceNames.set({"F2|start", "F2|end"});
    ASSERT_TRUE(sheet.measuredDistance());
    doc->lengthUnit.set("inches");
    sheet.useMeasured();
    EXPECT_NEAR(*sheet.signedDepth(), 20, 1e-6);
}

TEST(ExtrudeSheet, DrawnItIsThreeHundredSixtyWideAndItsButtonNamesTheResult) {
    auto doc = test::syncDocument();
    bool presented = true;
    ui::Binding<bool> flag{[&] { return presented; }, [&](const bool& v) { presented = v; }};
    ui::UiDriver d([&] { return presented ? ExtrudeSheet::view(doc, flag, nullptr) : ui::EmptyView(); }, {600, 900});
    d.window().update();
    ASSERT_TRUE(d.frameOf("extrudeSheet"));
    EXPECT_EQ(d.frameOf("extrudeSheet")->width, kExtrudeSheetWidth);
    EXPECT_TRUE(d.find("EXTRUDE"));
    EXPECT_TRUE(d.find("Extrude"));
    EXPECT_FALSE(d.find("Cut"));
    EXPECT_EQ(fieldText(d, "depth"), "10");

    std::string error;
    ASSERT_TRUE(d.run("click Result", &error)) << error;
    ASSERT_TRUE(d.run("click Cut", &error)) << error;
    d.window().update();
    EXPECT_TRUE(d.find("Cut"));
    EXPECT_FALSE(d.find("Extrude"));

    // An unreadable depth shows the refusal and disables the button.
    ASSERT_TRUE(d.run("click depth", &error)) << error;
    ASSERT_TRUE(d.run("key A+ctrl", &error)) << error;
    ASSERT_TRUE(d.run("type abc", &error)) << error;
    d.window().update();
    EXPECT_TRUE(d.find(kCannotReadLength));
    EXPECT_FALSE(d.isEnabled("Cut"));
    ASSERT_TRUE(d.run("click Cancel", &error)) << error;
    EXPECT_FALSE(presented);
}
