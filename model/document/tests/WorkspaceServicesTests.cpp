#include <gtest/gtest.h>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"

using namespace morvo;
using Mode = Document::Mode;

namespace {

// The top face name of a box from z = 0 to the given height.
std::optional<std::string> topFaceOf(const MKShapeRef& shape, double height) {
    for (const auto& name : shape->faceNamesById()) {
        if (name.empty()) continue;
        auto face = shape->planeForFaceNamed(name);
        if (face && std::abs(face->plane().normalZ) > 0.99 && std::abs(face->plane().originZ - height) < 1e-9)
            return name;
    }
    return std::nullopt;
}

Json planOf(std::vector<int> walls, std::vector<int> rooms) {
    Json plan{{"walls", Json::array()}, {"rooms", Json::array()}};
    for (int id : walls) plan["walls"].push_back(Json{{"id", id}});
    for (int id : rooms) plan["rooms"].push_back(Json{{"id", id}});
    return plan;
}

}  // namespace

TEST(WorkspaceServices, FacesInTheEditedSketchsPlane) {
    struct Case {
        double height;
        bool counts;
    } cases[] = {{5.0005, true}, {5.01, false}, {5, true}};
    for (const auto& c : cases) {
        auto doc = test::syncDocument();
        const auto box = MKKernel::boxFromX(0, 0, 0, 10, 10, c.height);
        doc->setShape(box);
        const auto top = topFaceOf(box, c.height);
        ASSERT_TRUE(top) << c.height;
        EXPECT_FALSE(doc->faceIsSketchPlane(*top)) << "outside sketching";
        doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 5));
        ASSERT_EQ(doc->mode(), Mode::sketching);
        doc->setShape(box);  // the sketch's rebuild left no solid
        EXPECT_EQ(doc->faceIsSketchPlane(*top), c.counts) << c.height;
        EXPECT_FALSE(doc->faceIsSketchPlane("no such face"));
    }
}

TEST(WorkspaceServices, TheSketchsOwnFaceCountsByName) {
    auto doc = test::blockDocument(5);
    const auto top = topFaceOf(doc->shape(), 5);
    ASSERT_TRUE(top);
    auto sketch = doc->sketchOnFace(*top, false);
    ASSERT_TRUE(sketch);
    doc->setShape(nullptr);  // the name alone decides
    EXPECT_TRUE(doc->faceIsSketchPlane(*top));
}

TEST(WorkspaceServices, TagsAndToolpathOperations) {
    EXPECT_EQ(featureTags({3, 12}), (std::vector<std::string>{"F3", "F12"}));
    EXPECT_TRUE(featureTags({}).empty());

    auto doc = Document::make(nullptr);
    doc->machining.toolpaths.set({{4, Toolpath{}}});
    EXPECT_EQ(doc->toolpathOperation(4), 4);
    EXPECT_FALSE(doc->toolpathOperation(5));
}

TEST(WorkspaceServices, FirstPartGuide) {
    auto missing = Document::make(nullptr);
    missing->startFirstPartGuide();
    EXPECT_EQ(missing->messages.noteMessage.get(), kGuidesNotBuilt);
    EXPECT_FALSE(missing->view.guide.get());

    standardUserDefaults().remove("guideOpened");
    DocumentServices services;
    services.guides.firstPartGuideSteps = [] {
        auto always = [](const Document&) { return true; };
        auto never = [](const Document&) { return false; };
        return std::vector<GuideStep>{{"Open", always}, {"Sketch", never}, {"Pull", never}};
    };
    auto doc = Document::make(nullptr, std::move(services));
    doc->startFirstPartGuide();
    ASSERT_TRUE(doc->view.guide.get());
    EXPECT_EQ(doc->view.guide.get()->name, "First part");
    EXPECT_EQ(doc->view.guide.get()->index.get(), 1) << "a step already done is passed";
    EXPECT_TRUE(standardUserDefaults().get<bool>("guideOpened", false));
}

TEST(PlanPruning, DropsPicksAndSelectionsOfRemovedItems) {
    auto doc = Document::make(nullptr);
    doc->plan.set(planOf({1}, {7}));
    PlanPick pick;
    pick.wallId = 1;
    pick.roomId = 7;
    pick.openingId = 3;  // never existed
    doc->plans.planPick.set(pick);
    doc->plans.planSelection.set(PlanSelection{{1, 9}, {2}, {}, {}});

    doc->prunePlanSelection();
    EXPECT_EQ(doc->plans.planPick->wallId, 1);
    EXPECT_FALSE(doc->plans.planPick->openingId);
    EXPECT_EQ(doc->plans.planSelection->wallIds, (std::set<int>{1}));
    EXPECT_TRUE(doc->plans.planSelection->fixtureIds.empty());

    doc->plan.set(planOf({}, {7}));
    doc->prunePlanSelection();
    EXPECT_FALSE(doc->plans.planPick->wallId);
    EXPECT_TRUE(doc->plans.planSelection->wallIds.empty());
    EXPECT_EQ(doc->plans.planPick->roomId, 7) << "the room still exists";
    EXPECT_TRUE(doc->history.undoStack->empty());

    doc->plan.set(std::nullopt);
    doc->prunePlanSelection();
    EXPECT_TRUE(doc->plans.planPick->isEmpty());
    EXPECT_EQ(doc->plans.planSelection.get(), PlanSelection{});
}

TEST(PlanPruning, APickedCloudStaysWhileASheetHoldsIt) {
    auto doc = Document::make(nullptr);
    doc->plan.set(planOf({1}, {}));
    PlanPick pick;
    pick.cloudId = 42;
    doc->plans.planPick.set(pick);
    doc->prunePlanSelection();
    EXPECT_FALSE(doc->plans.planPick->cloudId) << "no sheet set holds it";

    SheetSet sheets = SheetSet::init(PaperSize::ansiB);
    sheets.sheets.push_back(sheets.sheets.front());
    sheets.sheets[1].id = 2;
    SheetCloud cloud;
    cloud.id = 42;
    sheets.sheets[1].clouds.push_back(cloud);
    doc->sheets.sheetSet.set(sheets);
    doc->plans.planPick.set(pick);
    doc->plan.set(planOf({}, {}));
    doc->prunePlanSelection();
    EXPECT_EQ(doc->plans.planPick->cloudId, 42);

    sheets.sheets[1].clouds.clear();
    doc->sheets.sheetSet.set(sheets);
    doc->prunePlanSelection();
    EXPECT_FALSE(doc->plans.planPick->cloudId);
}
