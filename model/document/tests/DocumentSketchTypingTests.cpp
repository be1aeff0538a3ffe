#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/document/DocumentSketchTyping.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

using namespace morvo;

namespace {

TEST(SketchTyping, EveryTextMustReadBeforeAnythingIsPlaced) {
    auto doc = Document::make(nullptr);
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    SketchController& editor = doc->controller();
    editor.setSnappingEnabled(false);
    editor.setTool(SketchTool::line);
    editor.click(false, {0, 0}, 0.01);
    editor.drag({30, 40}, 0.01);
    ASSERT_EQ(editor.liveInput()->fields.size(), 2u);

    EXPECT_FALSE(commitSketchLiveInput(*doc, {"20", "east"}));
    EXPECT_FALSE(commitSketchLiveInput(*doc, {"20"}));
    EXPECT_TRUE(sketch->lines->empty());

    doc->lengthUnit.set("centimetres");
    EXPECT_TRUE(commitSketchLiveInput(*doc, {"2", "90°"}));
    ASSERT_EQ(sketch->lines->size(), 1u);
    const auto end = sketch->point(sketch->lines->front().end);
    EXPECT_NEAR(end->x, 0, 1e-6);
    EXPECT_NEAR(end->y, 20, 1e-6);
    EXPECT_EQ(sketch->constraints->back().kind, MKConstraintKind::vertical);

    // A size the editor refuses places nothing.
    EXPECT_FALSE(commitSketchLiveInput(*doc, {"0", "0"}));
    EXPECT_EQ(sketch->lines->size(), 1u);
}

}  // namespace
