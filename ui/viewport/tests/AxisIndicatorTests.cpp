#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/text/NumberText.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/viewport/AxisIndicator.h"

using namespace morvo;

namespace {

constexpr double kPi = 3.14159265358979323846;

OrbitCamera cameraAt(StandardView v) {
    OrbitCamera c;
    c.showStandardView(v);
    return c;
}

// The gizmo alone in a window of its own size, reporting into `log`.
struct Gizmo {
    std::shared_ptr<ViewportRenderer::CameraOrientation> orientation =
        std::make_shared<ViewportRenderer::CameraOrientation>();
    std::vector<std::string> log;
    ui::UiDriver driver{[this] {
                            AxisIndicator a;
                            a.orientation = orientation;
                            a.onSnap = [this](const std::string& l) { log.push_back("snap " + l); };
                            a.onOrbit = [this](gfx::Size d) {
                                log.push_back("orbit " + formatPlainNumber(d.width) + " " + formatPlainNumber(d.height));
                            };
                            return a.view();
                        },
                        {66, 66}};
    void drag(gfx::Point from, std::vector<gfx::Point> translations) {
        ui::Window& w = driver.window();
        w.pointerMove(from);
        w.pointerDown(from);
        for (auto t : translations) w.pointerMove({from.x + t.x, from.y + t.y});
        auto last = translations.back();
        w.pointerUp({from.x + last.x, from.y + last.y});
        w.update();
    }
};

}  // namespace

TEST(AxisIndicator, ProjectsTheAxesAsTheCameraSeesThem) {
    // The default camera: X and Y lean right, X below the centre and toward
    // the viewer, Y above and away, Z straight up.
    auto axes = AxisIndicator::projectedAxes(-kPi / 4, kPi / 7);
    ASSERT_EQ(axes.size(), 3u);
    EXPECT_EQ(axes[0].label, "X");
    EXPECT_NEAR(axes[0].screenX, 0.70711, 1e-5);
    EXPECT_LT(axes[0].screenY, 0);
    EXPECT_NEAR(axes[0].towardViewer, 0.63708, 1e-5);
    EXPECT_GT(axes[1].screenX, 0);
    EXPECT_GT(axes[1].screenY, 0);
    EXPECT_NEAR(axes[1].towardViewer, -0.63708, 1e-5);
    EXPECT_NEAR(axes[2].screenX, 0, 1e-12);
    // Front view: Z straight up the screen, barely toward the viewer.
    auto front = AxisIndicator::projectedAxes(-kPi / 2, 0.001);
    EXPECT_NEAR(front[2].screenY, 1, 1e-6);
    EXPECT_NEAR(front[2].towardViewer, 0.001, 1e-6);
    // Near the top view Z shrinks to 0.4 points of its 20 and faces the viewer.
    auto top = AxisIndicator::projectedAxes(0, kPi / 2 - 0.02);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_NEAR(20 * std::hypot(top[2].screenX, top[2].screenY), 0.4, 1e-3);
    // Straight down Z there is nothing to draw; a hair off it, finite axes.
    EXPECT_TRUE(AxisIndicator::projectedAxes(0, kPi / 2).empty());
    auto hair = AxisIndicator::projectedAxes(0, kPi / 2 - 1e-6);
    ASSERT_EQ(hair.size(), 3u);
    for (const auto& a : hair) EXPECT_TRUE(std::isfinite(a.screenX) && std::isfinite(a.screenY));
    EXPECT_EQ(AxisIndicator::projectedAxes(0, float(kPi / 2)).size(), 3u);
}

TEST(AxisIndicator, ALetterLooksDownItsAxisAndTurnsRoundWhenAlreadyThere) {
    struct Case {
        const char* letter;
        StandardView from, to;
    } cases[] = {
        {"X", StandardView::isometric, StandardView::right}, {"X", StandardView::right, StandardView::left},
        {"X", StandardView::left, StandardView::right},      {"Y", StandardView::isometric, StandardView::front},
        {"Y", StandardView::front, StandardView::back},      {"Y", StandardView::back, StandardView::front},
        {"Z", StandardView::isometric, StandardView::top},   {"Z", StandardView::top, StandardView::bottom},
        {"Z", StandardView::bottom, StandardView::top},
    };
    for (const Case& c : cases) {
        OrbitCamera cam = cameraAt(c.from);
        EXPECT_EQ(AxisIndicator::viewForAxis(c.letter, cam.azimuth, cam.elevation), c.to)
            << c.letter << " from " << rawValue(c.from);
        snapCamera(cam, c.letter);
        OrbitCamera want = cameraAt(c.to);
        EXPECT_EQ(cam.azimuth, want.azimuth);
        EXPECT_EQ(cam.elevation, want.elevation);
    }
    // 0.05 radians off the top view is not there yet; 0.01 off counts as there.
    OrbitCamera top = cameraAt(StandardView::top);
    EXPECT_EQ(AxisIndicator::viewForAxis("Z", top.azimuth, top.elevation - 0.05f), StandardView::top);
    EXPECT_EQ(AxisIndicator::viewForAxis("Z", top.azimuth, top.elevation - 0.01f), StandardView::bottom);
    // Any other letter gives no view, no tooltip and leaves the camera.
    OrbitCamera iso;
    EXPECT_EQ(AxisIndicator::viewForAxis("W", iso.azimuth, iso.elevation), std::nullopt);
    EXPECT_EQ(AxisIndicator::letterTooltip("W", iso.azimuth, iso.elevation), "");
    snapCamera(iso, "x");
    EXPECT_EQ(iso.azimuth, OrbitCamera{}.azimuth);
    EXPECT_EQ(AxisIndicator::letterTooltip("X", iso.azimuth, iso.elevation), "Look down X \u2014 the Right view");
    OrbitCamera right = cameraAt(StandardView::right);
    EXPECT_EQ(AxisIndicator::letterTooltip("X", right.azimuth, right.elevation), "Look down X \u2014 the Left view");
}

TEST(AxisIndicator, DragReportsAreStepsThatAddUpToTheDrag) {
    std::optional<AxisIndicator::DragMemory> memory;
    std::vector<gfx::Size> steps;
    for (gfx::Size t : {gfx::Size{10, 2}, {20, 4}, {20, 6}}) steps.push_back(AxisIndicator::orbitStep(memory, {5, 5}, t));
    EXPECT_EQ(steps, (std::vector<gfx::Size>{{10, 2}, {10, 2}, {0, 2}}));
    // A drag from another start begins again from nothing, however far it went.
    EXPECT_EQ(AxisIndicator::orbitStep(memory, {9, 9}, {40, 0}), (gfx::Size{40, 0}));
    // The host turns 0.008 radians a point and holds the elevation at its limit.
    OrbitCamera cam;
    float az = cam.azimuth, el = cam.elevation;
    for (auto s : steps) orbitCamera(cam, s);
    EXPECT_NEAR(cam.azimuth, az - 0.16f, 1e-6);
    EXPECT_NEAR(cam.elevation, el + 0.048f, 1e-6);
    orbitCamera(cam, {0, 1000});
    EXPECT_EQ(cam.elevation, 1.5607963f);
    orbitCamera(cam, {0, -5000});
    EXPECT_EQ(cam.elevation, -1.5607963f);
    EXPECT_EQ(AxisIndicator::projectedAxes(cam.azimuth, cam.elevation).size(), 3u);
}

TEST(AxisIndicator, LettersStandAtTheirArmsEndsNearestLastAndTakeClicks) {
    Gizmo g;
    g.orientation->azimuth.set(float(-0.7853981634));
    g.orientation->elevation.set(float(0.4487989505));
    Json layout = g.driver.layout();
    std::vector<std::string> order;
    std::map<std::string, gfx::Point> centres;
    std::string panelHelp;
    for (const auto& e : layout) {
        std::string id = e["id"].get<std::string>();
        if (e["label"] == "Orientation") panelHelp = e["help"].get<std::string>();
        if (id.rfind("axis-", 0) != 0) continue;
        order.push_back(id.substr(5));
        const auto& f = e["frame"];
        centres[id.substr(5)] = {f[0].get<double>() + f[2].get<double>() / 2, f[1].get<double>() + f[3].get<double>() / 2};
        EXPECT_EQ(f[2].get<double>(), 15);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Y", "Z", "X"}));
    EXPECT_EQ(panelHelp, "Drag to orbit; click a letter to look down that axis");
    EXPECT_NEAR(centres["X"].x, 47.14, 0.05);
    EXPECT_NEAR(centres["X"].y, 39.14, 0.05);
    EXPECT_NEAR(centres["Y"].x, 47.14, 0.05);
    EXPECT_NEAR(centres["Y"].y, 26.86, 0.05);
    EXPECT_NEAR(centres["Z"].x, 33.00, 0.05);
    EXPECT_NEAR(centres["Z"].y, 14.98, 0.05);
    EXPECT_EQ(g.driver.find("axis-X")->help, "Look down X \u2014 the Right view");

    // A drag over the panel reports steps; a click that moves 3 points on a
    // letter stays that letter's click.
    g.drag({20, 20}, {{10, 2}, {20, 4}, {20, 6}});
    g.drag({centres["X"].x, centres["X"].y}, {{3, 0}});
    EXPECT_EQ(g.log, (std::vector<std::string>{"orbit 10 2", "orbit 10 2", "orbit 0 2", "snap X"}));
    // The letter takes only the circle inscribed in its box.
    g.log.clear();
    g.driver.clickAt({centres["X"].x + 6.8, centres["X"].y + 6.8});
    EXPECT_TRUE(g.log.empty());
}

TEST(AxisIndicator, AtTheTopOfItsRangeTheGizmoStillDrawsAndDrags) {
    // Single-precision π/2 lies a hair above it: three axes, not none.
    Gizmo g;
    g.orientation->elevation.set(float(kPi / 2));
    EXPECT_TRUE(g.driver.find("axis-Z"));
    g.drag({10, 10}, {{0, 8}});
    EXPECT_EQ(g.log, (std::vector<std::string>{"orbit 0 8"}));
}
