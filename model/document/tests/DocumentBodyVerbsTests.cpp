#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using test::blockDocument;
using Kind = Feature::Kind;

// Sketches 1 to 3 closed squares on stacked planes, sketch 4 an open line.
std::shared_ptr<Document> sectionsDocument() {
    auto doc = test::syncDocument();
    for (int level = 0; level < 3; ++level) {
        auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10.0 * level));
        sketch->addRectangle({0, 0}, {10 - 2.0 * level, 10 - 2.0 * level});
    }
    auto open = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xz, 0));
    open->addLine(open->addPoint(0, 0), open->addPoint(0, 20));
    doc->exitSketch();
    return doc;
}

// The refusal, and that it left the history and the undo stack alone.
void expectRefused(Document& doc, const std::function<void()>& verb, const std::string& sentence) {
    const auto features = doc.part().features.get();
    const auto steps = doc.undoDepth();
    doc.messages.errorMessage.set(std::nullopt);
    verb();
    EXPECT_EQ(doc.messages.errorMessage.get(), sentence);
    EXPECT_EQ(doc.part().features.get(), features) << sentence;
    EXPECT_EQ(doc.undoDepth(), steps) << sentence;
}

TEST(LoftVerb, RefusesSectionsItCannotSkinAndStoresTheOthers) {
    auto doc = sectionsDocument();
    struct Case {
        int first, last;
        std::vector<int> between;
        bool ruled;
        const char* sentence;
    };
    const Case refused[] = {
        {3, 3, {}, true, "A loft needs two different sketches"},
        {1, 3, {1}, true, "Each loft section needs its own sketch — one is listed twice"},
        {1, 9, {}, true, "A loft needs two sketches with closed profiles"},
        {1, 4, {}, true, "Both loft sketches need a closed profile"},
        {1, 3, {4}, true, "Every loft section needs a closed profile"},
        {1, 3, {}, false,
         "A smooth loft needs a section in between to curve through — two profiles can only be joined straight"},
    };
    for (const Case& c : refused) {
        expectRefused(*doc, [&] { doc->addLoft(c.first, c.last, MKBooleanOp::none, c.between, c.ruled); },
                      c.sentence);
    }

    doc->messages.errorMessage.set(std::nullopt);
    doc->addLoft(1, 3, MKBooleanOp::none, {}, true);
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    const Feature ruled = doc->part().features.get().back();
    EXPECT_EQ(ruled.kind, Kind::loft);
    EXPECT_EQ(ruled.sketchId, 1);
    EXPECT_EQ(ruled.secondSketchId, 3);
    EXPECT_TRUE(ruled.loftIsRuled);

    doc->addLoft(1, 3, MKBooleanOp::cut, {2}, false);
    const Feature smooth = doc->part().features.get().back();
    EXPECT_EQ(smooth.loftSectionIds, std::vector<int>{2});
    EXPECT_FALSE(smooth.loftIsRuled);
    EXPECT_EQ(smooth.op, MKBooleanOp::cut);
    EXPECT_NE(smooth.id, ruled.id);
}

TEST(SweepVerb, NeedsAClosedProfileAndOneOpenPath) {
    auto doc = sectionsDocument();
    expectRefused(*doc, [&] { doc->addSweep(1, 1, MKBooleanOp::join); }, "A sweep needs a profile and a separate path");
    expectRefused(*doc, [&] { doc->addSweep(1, 9, MKBooleanOp::join); }, "A sweep needs two sketches");
    expectRefused(*doc, [&] { doc->addSweep(4, 1, MKBooleanOp::join); }, "The profile sketch needs a closed loop");
    expectRefused(*doc, [&] { doc->addSweep(1, 2, MKBooleanOp::join); },
                  "The path sketch must be one open run of lines and arcs — no branches, no loop");

    doc->addSweep(1, 4, MKBooleanOp::join);
    const Feature& sweep = doc->part().features.get().back();
    EXPECT_EQ(sweep.kind, Kind::sweep);
    EXPECT_EQ(sweep.sketchId, 1);
    EXPECT_EQ(sweep.secondSketchId, 4);
    EXPECT_EQ(sweep.op, MKBooleanOp::join);
}

TEST(RibVerb, ChecksBodyPathAndThicknessInThatOrder) {
    auto empty = test::syncDocument();
    auto line = empty->addSketch(SketchPlane::datum(SketchPlane::Base::xz, 0));
    line->addLine(line->addPoint(0, 0), line->addPoint(10, 0));
    expectRefused(*empty, [&] { empty->addRib(false, 0); }, "A rib needs a body to run to");

    auto doc = blockDocument(10, {{0, 0, 40, 40}});
    auto triangle = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xz, 20));
    const auto a = triangle->addPoint(0, 10), b = triangle->addPoint(20, 10), c = triangle->addPoint(10, 20);
    triangle->addLine(a, b);
    triangle->addLine(b, c);
    triangle->addLine(c, a);
    expectRefused(*doc, [&] { doc->addRib(false, 2); },
                  "A rib is an open run of lines — draw the line the rib follows, not a closed shape");

    auto open = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xz, 20));
    open->addLine(open->addPoint(5, 10), open->addPoint(35, 10));
    expectRefused(*doc, [&] { doc->addRib(false, 0); }, "A rib needs a thickness");

    const auto id = doc->addRib(true, 2);
    ASSERT_TRUE(id);
    const Feature& rib = doc->part().features.get().back();
    EXPECT_EQ(rib.id, *id);
    EXPECT_EQ(rib.kind, Kind::rib);
    EXPECT_EQ(rib.sketchId, static_cast<int>(open->id));
    EXPECT_EQ(rib.value, 2);
    EXPECT_EQ(rib.op, MKBooleanOp::join);
    EXPECT_TRUE(rib.ribFlip);
    EXPECT_EQ(doc->mode(), Document::Mode::modeling);
}

TEST(BodyPlaneVerbs, NeedABodyAndStoreTheKeepSignAndTheFace) {
    auto empty = test::syncDocument();
    expectRefused(*empty, [&] { empty->addMirrorBody(0, std::nullopt, true, 0); }, "Nothing to mirror yet");
    expectRefused(*empty, [&] { empty->addSplitBody(0, std::nullopt, 1, 0); }, "Nothing to split yet");

    auto doc = blockDocument(10, {{0, 0, 20, 20}});
    for (const auto& [keep, stored] : {std::pair{7, 1}, {-3, -1}, {0, 0}}) {
        const auto steps = doc->undoDepth();
        ASSERT_TRUE(doc->addSplitBody(2, std::nullopt, keep, 5));
        const Feature& split = doc->part().features.get().back();
        EXPECT_EQ(split.kind, Kind::splitBody);
        EXPECT_EQ(split.splitKeep, stored) << keep;
        EXPECT_EQ(split.moveAxis, 2);
        EXPECT_EQ(split.value, 5);
        EXPECT_EQ(doc->undoDepth(), steps + 1);
    }

    doc = blockDocument(10, {{0, 0, 20, 20}});
    ASSERT_TRUE(doc->addMirrorBody(1, std::string("F2|end"), true, 0));
    EXPECT_EQ(doc->part().features.get().back().faceNames, std::vector<std::string>{"F2|end"});
    EXPECT_EQ(doc->part().features.get().back().op, MKBooleanOp::join);
    ASSERT_TRUE(doc->addMirrorBody(0, std::nullopt, false, 3));
    const Feature& mirror = doc->part().features.get().back();
    EXPECT_TRUE(mirror.faceNames.empty());
    EXPECT_EQ(mirror.op, MKBooleanOp::none);
    EXPECT_EQ(mirror.moveAxis, 0);
    EXPECT_EQ(mirror.value, 3);
}

}  // namespace
}  // namespace morvo
