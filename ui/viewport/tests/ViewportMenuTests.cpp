// The viewport's context menus as plain trees, on a headless document.
#include "ui/viewport/ViewportMenus.h"

#include "kernel/MKShape.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "ui/viewport/HeadlessDocument.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

struct MenuFixture {
    HeadlessDocument made = *tryMakeHeadlessDocument([] { return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); }); });
    InteractiveViewport view;
    MenuFixture() {
        view.renderer = made.renderer;
        view.document = made.document;
        view.boundsSize = {400, 300};
    }
    Document& doc() { return *made.document; }
    static ViewportEvent at(Float2 p) {
        ViewportEvent e;
        e.location = p;
        return e;
    }
    // The sample plate, framed; a point where a flat face is hovered and,
    // when the view shows one, a curved one.
    std::optional<Float2> flat, curved;
    void loadPlate() {
        doc().loadSamplePlate();
        made.renderer->fitToModel(doc());
        for (float y = 5; y < 300; y += 5)
            for (float x = 5; x < 400; x += 5) {
                view.mouseMoved(at({x, y}));
                const auto& hover = made.renderer->hover;
                if (!hover || hover->kind != HoverTarget::Kind::face) continue;
                if (const auto hit = view.faceUnderPointer({x, y})) {
                    const bool isFlat = doc().shape()->planeForFaceNamed(hit->faceName).has_value();
                    auto& slot = isFlat ? flat : curved;
                    if (!slot) slot = Float2{x, y};
                }
            }
    }
};

std::vector<std::string> titles(const ViewportMenu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu) out.push_back(item.kind == ViewportMenuItem::Kind::separator ? "—" : item.title);
    return out;
}

const ViewportMenuItem* find(const ViewportMenu& menu, const std::string& title) {
    for (const auto& item : menu)
        if (item.title == title) return &item;
    return nullptr;
}

TEST(ViewportMenus, WithNothingSelectedTheModelMenuIsTheThreeViewItems) {
    MenuFixture f;
    const auto menu = contextMenuFor(f.view, MenuFixture::at({200, 150}));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Isometric View", "Top View", "Fit"}));

    // Top View looks straight down; Isometric View brings the angles back.
    ViewportRenderer& r = *f.made.renderer;
    f.view.runViewBlock((*menu)[1].payload);
    EXPECT_NE(r.camera.azimuth, -kViewPi / 4);
    performMenuItem(f.view, (*menu)[0]);
    EXPECT_EQ(r.camera.azimuth, -kViewPi / 4);
    EXPECT_EQ(r.camera.elevation, kViewPi / 7);
    // Fit without a mesh returns to the isometric start at distance 140.
    performMenuItem(f.view, (*menu)[2]);
    EXPECT_EQ(r.camera.distance, 140);

    f.view.document.reset();
    EXPECT_FALSE(contextMenuFor(f.view, MenuFixture::at({200, 150})));
    EXPECT_FALSE(f.view.rightMouseDown(MenuFixture::at({200, 150})));
}

TEST(ViewportMenus, AFlatFaceOffersColourSketchFeatureCommandsAndHoles) {
    MenuFixture f;
    f.loadPlate();
    ASSERT_TRUE(f.flat);
    f.view.mouseMoved(MenuFixture::at(*f.flat));
    ui::Menu shown;
    f.view.onShowContextMenu = [&](ui::Menu m, Float2) { shown = std::move(m); };
    ASSERT_TRUE(f.view.rightMouseDown(MenuFixture::at(*f.flat)));
    ASSERT_EQ(f.doc().selection.selectedFaceNames->size(), 1u);
    ASSERT_FALSE(shown.empty());

    const auto menu = buildModelMenu(f.view, MenuFixture::at(*f.flat));
    const auto* colour = find(menu, "Colour Body");
    ASSERT_TRUE(colour);
    ASSERT_EQ(colour->items.size(), 11u);
    EXPECT_EQ(std::any_cast<std::string>(colour->items[3].payload), "#C8102E");
    EXPECT_EQ(colour->items[9].kind, ViewportMenuItem::Kind::separator);
    EXPECT_EQ(std::any_cast<std::string>(colour->items[10].payload), "");
    const auto* sketchOn = find(menu, "Add Sketch on Face");
    ASSERT_TRUE(sketchOn);
    EXPECT_TRUE(sketchOn->enabled);
    EXPECT_TRUE(find(menu, "Delete"));
    EXPECT_TRUE(find(menu, "Clear Selection"));
    // Groups are parted by single separators, never at either end.
    for (std::size_t i = 0; i < menu.size(); ++i)
        if (menu[i].kind == ViewportMenuItem::Kind::separator) {
            EXPECT_GT(i, 0u);
            EXPECT_NE(menu[i - 1].kind, ViewportMenuItem::Kind::separator);
        }
    EXPECT_EQ(menu.back().title, "Fit");

    // Hole Here: six styles, each closed by its note; the heat-set list takes
    // sizes whose insert is known, showing the bore.
    const auto* holes = find(menu, "Hole Here");
    ASSERT_TRUE(holes);
    ASSERT_EQ(titles(holes->items), (std::vector<std::string>{"Clearance", "Close Fit", "Tap Drill", "Counterbore",
                                                               "Countersink", "Heat-Set Insert"}));
    const auto& heatSet = holes->items[5].items;
    EXPECT_EQ(heatSet.back().title,
              "a brass insert melts in; the screw threads into it — a printed part's thread");
    EXPECT_FALSE(heatSet.back().enabled);
    EXPECT_EQ(heatSet.front().kind, ViewportMenuItem::Kind::header);
    EXPECT_EQ(heatSet.front().title, "Metric");
    EXPECT_TRUE(find(heatSet, "M3 · ⌀4"));
    EXPECT_TRUE(find(holes->items[2].items, "M3 · ⌀2.5"));  // the tap drill

    // Choosing a size drills at the clicked point.
    const std::size_t before = f.doc().part().features->size();
    performMenuItem(f.view, *find(holes->items[0].items, "M3 · ⌀3.4"));
    EXPECT_GT(f.doc().part().features->size(), before);  // its sketch and its holes
}

TEST(ViewportMenus, ACurvedFaceListsAddSketchDisabledAndNoHoles) {
    MenuFixture f;
    f.loadPlate();
    if (!f.curved) GTEST_SKIP() << "the framed plate shows no curved face";
    f.view.mouseMoved(MenuFixture::at(*f.curved));
    selectHoveredForMenu(f.view);
    const auto menu = buildModelMenu(f.view, MenuFixture::at(*f.curved));
    const auto* sketchOn = find(menu, "Add Sketch on Face");
    ASSERT_TRUE(sketchOn);
    EXPECT_FALSE(sketchOn->enabled);
    EXPECT_EQ(sketchOn->tooltip, "This face is curved. A sketch needs a flat one.");
    EXPECT_FALSE(find(menu, "Hole Here"));
}

TEST(ViewportMenus, TheSketchMenuEndsWithExtrudeAndFinish) {
    MenuFixture f;
    f.doc().addSketch(SketchPlane());
    auto menu = contextMenuFor(f.view, MenuFixture::at({200, 150}));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"Extrude Sketch", "Finish Sketch"}));

    EXPECT_EQ(constraintMenuTitle(MKConstraintKind::lineTangent), "Tangent");
    EXPECT_EQ(constraintMenuTitle(MKConstraintKind::circleTangent), "Tangent");
    EXPECT_EQ(constraintMenuTitle(MKConstraintKind::fixed), "Fix in Place");
    EXPECT_EQ(constraintMenuTitle(MKConstraintKind::pointOnEllipse), "Constraint");
}

}  // namespace
}  // namespace morvo
