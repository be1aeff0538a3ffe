#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/draw/Draw.h"
#include "platform/ui/symbols/Symbols.h"
#include "platform/ui/testing/UiDriver.h"
#include "model/document/Document.h"
#include "ui/look/MorvoTheme.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/window/ViewControls.h"

using namespace morvo;
using MorvoTheme::Appearance;

namespace {

struct Controls {
    std::shared_ptr<ViewportRenderer> renderer =
        std::make_shared<ViewportRenderer>([] { return std::shared_ptr<GLDevice>(); });
    std::shared_ptr<Document> doc = Document::make(nullptr);
    Appearance appearance = Appearance::light;

    ui::UiDriver driver() {
        return ui::UiDriver(
            [this] {
                return ViewControls{renderer, doc}.view().environment(MorvoTheme::AppearanceKey, appearance);
            },
            {400, 60});
    }
};

// The labelled controls left to right.
std::vector<std::string> labelsInOrder(ui::UiDriver& d) {
    std::vector<std::pair<double, std::string>> found;
    for (const auto& e : d.layout()) {
        std::string label = e.value("label", ""), id = e.value("id", "");
        if (!label.empty()) found.push_back({e["frame"][0].get<double>(), label});
        if (id == "viewControls.divider") found.push_back({e["frame"][0].get<double>(), "|"});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace

TEST(ViewControls, LightShowsFourViewsADividerAndFitDarkShowsIsometricAndFitWithTitles) {
    Controls c;
    auto light = c.driver();
    EXPECT_EQ(labelsInOrder(light), (std::vector<std::string>{"Isometric", "Top", "Front", "Right", "|", "Fit"}));
    EXPECT_NEAR(light.frameOf("Top")->width, 32, 1e-9);
    EXPECT_NEAR(light.frameOf("Top")->height, 30, 1e-9);
    EXPECT_EQ(light.find("Right")->help, "Right");
    c.appearance = Appearance::dark;
    auto dark = c.driver();
    EXPECT_EQ(labelsInOrder(dark), (std::vector<std::string>{"Isometric", "Fit"}));
    std::vector<std::string> texts;
    dark.window().find([&](const ui::Node& n) {
        if (auto t = ui::textOf(n); !t.empty()) texts.push_back(t);
        return false;
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"Isometric", "Fit"}));
    EXPECT_NEAR(dark.frameOf("Fit")->height, 24, 1e-9);
}

TEST(ViewControls, TheActiveViewFollowsTheCamera) {
    const double a = -kViewPi / 4, e = kViewPi / 7;
    EXPECT_TRUE(isActiveView(StandardView::isometric, a, e));
    EXPECT_FALSE(isActiveView(StandardView::isometric, a + 0.05, e));
    EXPECT_FALSE(isActiveView(StandardView::top, a, e));
    Controls c;
    auto d = c.driver();
    EXPECT_EQ(d.find("Isometric")->accessibilityValue, "active");
    EXPECT_EQ(d.find("Fit")->accessibilityValue, "");
    c.renderer->camera.azimuth = static_cast<float>(a + 0.05);
    c.renderer->cameraDidChange();
    d.settle();
    EXPECT_EQ(d.find("Isometric")->accessibilityValue, "");
}

TEST(ViewControls, AViewButtonTurnsTheCameraAndFitReturnsAnEmptyModelToItsStart) {
    Controls c;
    auto d = c.driver();
    d.click("Top");
    d.settle();
    EXPECT_NEAR(c.renderer->orientation()->elevation.get(), c.renderer->camera.elevation, 1e-6);
    EXPECT_GT(c.renderer->camera.elevation, 1.5);
    EXPECT_EQ(d.find("Top")->accessibilityValue, "active");
    EXPECT_EQ(d.find("Isometric")->accessibilityValue, "");
    d.click("Fit");
    d.settle();
    EXPECT_EQ(d.find("Isometric")->accessibilityValue, "active");
    EXPECT_EQ(d.find("Fit")->accessibilityValue, "");
}

TEST(ViewControls, EveryViewHasItsTitleAndARegisteredSymbol) {
    const char* titles[] = {"Isometric", "Top", "Bottom", "Front", "Back", "Right", "Left"};
    for (size_t i = 0; i < kStandardViews.size(); ++i) {
        EXPECT_EQ(viewTitle(kStandardViews[i]), titles[i]);
        EXPECT_TRUE(ui::findSymbol(viewSymbol(kStandardViews[i]))) << viewSymbol(kStandardViews[i]);
    }
    EXPECT_TRUE(ui::findSymbol("viewfinder"));
}
