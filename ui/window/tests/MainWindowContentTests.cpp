#include <gtest/gtest.h>

#include "model/part/PartModel.h"
#include "model/sketch/SketchController.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/commands/CommandCard.h"
#include "ui/viewport/AxisIndicator.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/window/MainWindowContent.h"

using namespace morvo;
using Appearance = MorvoTheme::Appearance;

namespace {

std::shared_ptr<ViewportRenderer> deviceFreeRenderer() {
    return std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); });
}

// A window's content over a real document, its toast kept here.
struct Window {
    std::shared_ptr<Document> doc;
    std::shared_ptr<ViewportRenderer> renderer = deviceFreeRenderer();
    std::shared_ptr<UserDefaults> settings = makeMemoryUserDefaults();
    std::optional<std::string> toast;
    Appearance appearance = Appearance::light;

    explicit Window(std::shared_ptr<Document> d) : doc(std::move(d)) {}

    ContentView content() {
        ContentView c;
        c.renderer = renderer;
        c.document = doc;
        c.toast = {[this] { return toast; }, [this](const std::optional<std::string>& m) { toast = m; }};
        c.appearance = appearance;
        c.settings = settings;
        return c;
    }
    ui::UiDriver driver(ui::Size size = {1200, 800}) {
        return ui::UiDriver([this] { return content().view(); }, size);
    }
};

// Every text drawn under the node, joined by spaces.
std::string textUnder(ui::Node& node) {
    std::string out;
    std::function<void(ui::Node&)> walk = [&](ui::Node& n) {
        if (std::string s = ui::textOf(n); !s.empty()) out += (out.empty() ? "" : " ") + s;
        for (auto& c : n.children) walk(*c);
    };
    walk(node);
    return out;
}

}  // namespace

TEST(MainWindowContent, TheTopRowLeavesRoomForTheDocumentTree) {
    struct Case {
        double width;
        bool browserShown;
        Appearance appearance;
        double expected;
    };
    for (const Case& c : {Case{1000, true, Appearance::light, 708}, Case{1000, true, Appearance::dark, 780},
                          Case{200, true, Appearance::light, 240}, Case{400, true, Appearance::dark, 240},
                          Case{1000, false, Appearance::light, 1000}, Case{100, false, Appearance::dark, 240}})
        EXPECT_EQ(topRowWidth(c.width, c.browserShown, c.appearance), c.expected)
            << c.width << " " << c.browserShown << " " << int(c.appearance);
}

TEST(MainWindowContent, ChromeEdgesBecomeTheRenderersFractionsOnlyWhenTheyChange) {
    auto doc = test::syncDocument();
    auto renderer = deviceFreeRenderer();
    int redraws = 0;
    renderer->redraw = [&] { ++redraws; };
    doc->view.chromeLeadingEdge.set(300);
    doc->view.chromeTopEdge.set(120);
    doc->view.chromeBottomEdge.set(700);
    EXPECT_TRUE(publishChromeFraction(*doc, *renderer, 1000, 800));
    EXPECT_FLOAT_EQ(renderer->chromeFraction.leading, 0.3f);
    EXPECT_FLOAT_EQ(renderer->chromeFraction.top, 0.15f);
    EXPECT_FLOAT_EQ(renderer->chromeFraction.bottom, 0.125f);
    EXPECT_FALSE(publishChromeFraction(*doc, *renderer, 1000, 800));
    EXPECT_EQ(redraws, 1);
    // A canvas still being made leaves the fractions as they are.
    doc->view.chromeLeadingEdge.set(0);
    EXPECT_FALSE(publishChromeFraction(*doc, *renderer, 1000, 1));
    EXPECT_FALSE(publishChromeFraction(*doc, *renderer, 0, 800));
    EXPECT_FLOAT_EQ(renderer->chromeFraction.leading, 0.3f);
    // Edges outside the canvas count as nothing covered.
    doc->view.chromeTopEdge.set(-5);
    doc->view.chromeBottomEdge.set(900);
    EXPECT_TRUE(publishChromeFraction(*doc, *renderer, 1000, 800));
    EXPECT_FLOAT_EQ(renderer->chromeFraction.top, 0);
    EXPECT_FLOAT_EQ(renderer->chromeFraction.bottom, 0);
}

TEST(MainWindowContent, TheLeadingEdgeFollowsTheRowAndTheShownTree) {
    auto doc = test::syncDocument();
    auto renderer = deviceFreeRenderer();
    const gfx::Size canvas{1000, 800};
    ChromeEdges edges;
    edges.rowLeadingEdgeMeasured(0, true, *doc, *renderer, canvas);
    EXPECT_EQ(doc->view.chromeLeadingEdge.get(), 0);
    edges.browserTrailingEdgeMeasured(292, *doc, *renderer, canvas);
    EXPECT_EQ(doc->view.chromeLeadingEdge.get(), 292);
    EXPECT_FLOAT_EQ(renderer->chromeFraction.leading, 0.292f);
    // Hiding the tree puts the edge back at the row's own leading x; showing
    // it again moves the edge out to the tree.
    edges.browserShownChanged(false, *doc, *renderer, canvas);
    EXPECT_EQ(doc->view.chromeLeadingEdge.get(), 0);
    EXPECT_FLOAT_EQ(renderer->chromeFraction.leading, 0);
    edges.browserShownChanged(true, *doc, *renderer, canvas);
    EXPECT_EQ(doc->view.chromeLeadingEdge.get(), 292);
    // An equal measurement writes nothing, so observers hear nothing.
    int told = 0;
    auto watching = doc->view.chromeLeadingEdge.observe([&] { ++told; });
    edges.browserTrailingEdgeMeasured(292, *doc, *renderer, canvas);
    ChromeEdges::ribbonBottomMeasured(doc->view.chromeTopEdge.get(), *doc, *renderer, canvas);
    EXPECT_EQ(told, 0);
    ChromeEdges::ribbonBottomMeasured(160, *doc, *renderer, canvas);
    ChromeEdges::statusBarTopMeasured(772, *doc, *renderer, canvas);
    EXPECT_FLOAT_EQ(renderer->chromeFraction.top, 0.2f);
    EXPECT_FLOAT_EQ(renderer->chromeFraction.bottom, 0.035f);
}

TEST(MainWindowContent, StepsAParameterByTheHeldKeysInTheRightWriting) {
    struct Case {
        std::string text;
        bool up;
        ui::Modifiers held;
        EditableParameter::Kind kind;
        std::string expected;
    };
    const ui::Modifiers none, alt{false, true, false, false}, shift{false, false, true, false},
        both{false, true, true, false};
    for (const Case& c : {Case{"10", true, alt, EditableParameter::Kind::linear, "20.0"},
                          Case{"10", true, shift, EditableParameter::Kind::linear, "10.1"},
                          Case{"10", true, both, EditableParameter::Kind::linear, "20.0"},
                          Case{"10", false, none, EditableParameter::Kind::linear, "9.00"},
                          Case{"45", false, none, EditableParameter::Kind::angular, "44"},
                          Case{"", true, none, EditableParameter::Kind::linear, "13.0"}}) {
        auto doc = test::blockDocument(10);
        EditableParameter parameter;
        parameter.featureId = 2;
        parameter.label = "Depth";
        parameter.value = 12;
        parameter.kind = c.kind;
        doc->selection.activeParameter.set(parameter);
        EXPECT_EQ(stepParameterText(*doc, c.up, c.text, c.held), c.expected) << c.text << " " << c.up;
    }
    // The new text is applied to the document's parameter in hand.
    auto doc = test::blockDocument(10);
    EditableParameter depth;
    depth.featureId = 2;
    depth.label = "Depth";
    depth.value = 10;
    doc->selection.activeParameter.set(depth);
    EXPECT_EQ(stepParameterText(*doc, true, "10", alt), "20.0");
    EXPECT_DOUBLE_EQ(doc->part().features.get().at(1).value, 20);
}

TEST(MainWindowContent, ASketchLiveInputCommitsOnlyWhenEveryTextReads) {
    auto doc = test::syncDocument();
    doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    doc->controller().setTool(SketchTool::line);
    auto sketch = doc->controller().sketch.get();
    ASSERT_TRUE(sketch);
    const auto before = sketch->lines.get().size();
    EXPECT_FALSE(commitSketchLiveInput(*doc, {"12", "twelve"}));
    EXPECT_EQ(sketch->lines.get().size(), before);
    EXPECT_TRUE(commitSketchLiveInput(*doc, {"12", "0"}));
}

TEST(MainWindowContent, TheAxisRowOrbitsWithTheElevationHeldShortOfThePoles) {
    auto renderer = deviceFreeRenderer();
    const float azimuth = renderer->camera.azimuth;
    orbitByDrag(*renderer, {100, -100000});
    EXPECT_FLOAT_EQ(renderer->camera.elevation, -kOrbitElevationLimit);
    EXPECT_FLOAT_EQ(renderer->camera.azimuth, azimuth - 0.8f);
    orbitByDrag(*renderer, {0, 100000});
    EXPECT_FLOAT_EQ(renderer->camera.elevation, kOrbitElevationLimit);
    EXPECT_FLOAT_EQ(renderer->orientation()->elevation.get(), kOrbitElevationLimit);
    // A letter turns the camera to the view it names from where it looks now.
    auto fresh = deviceFreeRenderer();
    const auto top = AxisIndicator::viewForAxis("Z", fresh->camera.azimuth, fresh->camera.elevation);
    ASSERT_TRUE(top);
    OrbitCamera expected = fresh->camera;
    expected.showStandardView(*top);
    snapToAxis(*fresh, "Z");
    EXPECT_FLOAT_EQ(fresh->camera.elevation, expected.elevation);
    EXPECT_FLOAT_EQ(fresh->orientation()->elevation.get(), expected.elevation);
    const float before = fresh->camera.azimuth;
    snapToAxis(*fresh, "Q");  // no view: the camera stays
    EXPECT_EQ(fresh->camera.azimuth, before);
}

TEST(MainWindowContent, TheWindowShowsTheRealDocumentInItsBars) {
    Window w(test::blockDocument(10));
    auto d = w.driver();
    d.settle();
    // The title bar's chip, its Undo and the timeline all read the real document.
    ASSERT_TRUE(d.find("chip.name"));
    EXPECT_EQ(textUnder(*d.find("chip.name")), w.doc->displayName());
    EXPECT_TRUE(d.find("saveDot"));
    ASSERT_TRUE(d.find("chip.1"));
    ASSERT_TRUE(d.find("chip.2"));
    EXPECT_FALSE(d.find("chip.3"));
    d.click("chip.1");
    EXPECT_EQ(w.doc->part().rollbackIndex.get(), 1);
    d.settle();
    const auto undoDepth = w.doc->history.undoStack.get().size();
    ASSERT_GT(undoDepth, 0u);
    d.click("Undo");
    EXPECT_EQ(w.doc->history.undoStack.get().size(), undoDepth - 1);
    EXPECT_EQ(w.doc->part().rollbackIndex.get(), std::nullopt);
}

TEST(MainWindowContent, TheChromeTellsTheViewportWhatItCovers) {
    Window w(test::blockDocument(10));
    auto d = w.driver({1200, 800});
    d.settle();
    const double top = w.doc->view.chromeTopEdge.get(), bottom = w.doc->view.chromeBottomEdge.get();
    EXPECT_GT(top, 44 + 38);
    EXPECT_LT(bottom, 800);
    EXPECT_GT(bottom, 700);
    // The light document tree's card ends the covered strip at the left.
    EXPECT_GT(w.doc->view.chromeLeadingEdge.get(), 200);
    EXPECT_FLOAT_EQ(w.renderer->chromeFraction.top, static_cast<float>(top / 800));
    EXPECT_FLOAT_EQ(w.renderer->chromeFraction.bottom, static_cast<float>((800 - bottom) / 800));
    // Hiding the tree uncovers the left.
    d.click("Hide browser");
    d.settle();
    EXPECT_EQ(w.doc->view.chromeLeadingEdge.get(), 0);
    EXPECT_EQ(w.settings->get<bool>(kBrowserShownKey), false);
}

TEST(MainWindowContent, TheTimelineShowsOnlyInLightForAPartWithFeatures) {
    {
        Window w(test::blockDocument(10));
        w.appearance = Appearance::dark;
        auto d = w.driver();
        d.settle();
        EXPECT_FALSE(d.find("chip.1"));
    }
    {
        Window w(test::syncDocument());
        auto d = w.driver();
        d.settle();
        EXPECT_FALSE(d.find("chip.1"));
    }
}

TEST(MainWindowContent, AWorkspaceChangeDismissesTheCommandCard) {
    Window w(test::blockDocument(10));
    auto d = w.driver();
    d.settle();
    // The window's card host reaches every view inside it.
    ui::Node* bar = d.find("chip.name");
    ASSERT_TRUE(bar && bar->env);
    std::shared_ptr<CommandCardHost> host = bar->env->get(CommandCardHostKey);
    ASSERT_TRUE(host);
    int dismissed = 0;
    host->show("card", [] { return ui::Text("A card").accessibilityLabel("A card"); }, [&] { ++dismissed; });
    d.settle();
    EXPECT_TRUE(d.find("A card"));
    w.doc->setMode(Document::Mode::printing);
    d.settle();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(host->card());
    EXPECT_FALSE(d.find("A card"));
}

TEST(MainWindowContent, WorkspacesWithoutTheirCanvasSaySo) {
    Window w(test::syncDocument());
    w.doc->setMode(Document::Mode::home);
    auto d = w.driver();
    d.settle();
    EXPECT_TRUE(d.find("This workspace is not available in this build yet."));
    w.doc->setMode(Document::Mode::modeling);
    d.settle();
    EXPECT_FALSE(d.find("This workspace is not available in this build yet."));
}

TEST(MainWindowContent, AStoredPlanLineTypeOutsideTheFiveReadsAsContinuous) {
    for (const char* raw : {"continuous", "dashed", "chain", "match", "breakLine"})
        EXPECT_EQ(planLineTypeOrDefault(raw), raw);
    EXPECT_EQ(planLineTypeOrDefault("Dashed"), "continuous");
    EXPECT_EQ(planLineTypeOrDefault(""), "continuous");
}

TEST(MainWindowContent, AToastClearsItselfButTheHistoryPanelsMessagesStay) {
    Window w(test::blockDocument(10));
    auto d = w.driver();
    d.settle();
    const ContentView content = w.content();
    content.showToast("Saved");
    // The root view's toast is view state: a change redraws the window.
    d.window().setNeedsUpdate();
    d.settle(0.5);
    EXPECT_TRUE(d.find("Saved"));
    d.advance(3.1);
    d.window().setNeedsUpdate();
    d.settle(0.5);
    EXPECT_EQ(w.toast, std::nullopt);
    EXPECT_FALSE(d.find("Saved"));
    content.historyToast()("Restored checkpoint 3");
    d.advance(5);
    d.settle(0.5);
    EXPECT_EQ(w.toast, std::optional<std::string>("Restored checkpoint 3"));
}
