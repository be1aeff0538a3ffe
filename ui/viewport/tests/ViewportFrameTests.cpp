// What a frame draws and in which order, read from a recording encoder that
// stands in for the render pass, and the frame's decisions on their own.
#include "ui/viewport/ViewportFrame.h"

#include "ui/viewport/FrameUniforms.h"
#include "ui/viewport/ViewportPalette.h"
#include "ui/viewport/ViewportShaders.h"
#include "ui/viewport/tests/BoxMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace morvo {
namespace {

namespace palette = viewport_palette;

constexpr double kW = 900, kH = 600;
constexpr Float4 kRed{1, 0, 0, 1};
constexpr Float4 kGreen{0, 1, 0, 1};

std::string colourText(Float4 c) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g %g %g %g)", c.x, c.y, c.z, c.w);
    return text;
}

const char* primitiveText(GLPrimitive p) {
    switch (p) {
    case GLPrimitive::points:
        return "points";
    case GLPrimitive::lines:
        return "lines";
    case GLPrimitive::lineStrip:
        return "strip";
    case GLPrimitive::triangles:
        return "tris";
    case GLPrimitive::triangleStrip:
        return "tristrip";
    }
    return "?";
}

// Logs each draw with the pipeline, depth state, bias and block in force.
class RecordingEncoder final : public GLRenderEncoder {
public:
    struct Draw {
        std::string pipeline, depth;
        std::array<float, 3> bias{};
        GLPrimitive primitive{};
        int start = 0, count = 0;
        bool indexed = false;
        bool inlineVertices = false;
        const GLBuffer* vertices = nullptr;
        FrameUniforms block;

        // "pipeline depth primitive start+count colour"
        std::string text() const {
            return pipeline + " " + depth + " " + primitiveText(primitive) + (indexed ? " @" : " ") +
                   std::to_string(start) + "+" + std::to_string(count) + " " + colourText(block.color);
        }
    };

    explicit RecordingEncoder(const ViewportRenderer& r) : r_(r) {}

    void setPipeline(const GLPipeline& p) override {
        pipeline_ = &p == r_.solidPipeline().get()      ? "solid"
                    : &p == r_.ghostPipeline().get()    ? "ghost"
                    : &p == r_.backdropPipeline().get() ? "backdrop"
                    : &p == r_.groundPipeline().get()   ? "ground"
                    : &p == r_.edgePipeline().get()     ? "edge"
                    : &p == r_.pointPipeline().get()    ? "point"
                                                        : "?";
    }
    void setDepthState(const GLDepthState& s) override {
        depth_ = &s == r_.depthState().get()          ? "depth"
                 : &s == r_.overlayDepthState().get() ? "over"
                 : &s == r_.ghostDepthState().get()   ? "ghostdepth"
                                                      : "?";
    }
    void setDepthBias(float bias, float slope, float clamp) override { bias_ = {bias, slope, clamp}; }
    void setVertexBuffer(const GLBuffer* buffer, int slot) override {
        if (slot == 0) {
            vertices_ = buffer;
            inline_ = false;
        }
    }
    void setVertexBytes(const void* bytes, std::size_t length, int slot) override {
        if (slot != 0) return;
        vertices_ = nullptr;
        inline_ = true;
        inlineBytes_.assign(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + length);
    }
    void setUniforms(const void* bytes, std::size_t length) override {
        ASSERT_EQ(length, sizeof(FrameUniforms));
        std::memcpy(&block_, bytes, length);
    }
    void draw(GLPrimitive primitive, int start, int count) override { log(primitive, start, count, false); }
    void drawIndexed(GLPrimitive primitive, const GLBuffer&, int start, int count) override {
        log(primitive, start, count, true);
    }

    std::vector<Draw> draws;
    std::vector<std::uint8_t> inlineBytes_;

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Draw& d : draws) out.push_back(d.text());
        return out;
    }
    int countWith(const std::string& pipeline, Float4 colour) const {
        int n = 0;
        for (const Draw& d : draws) n += d.pipeline == pipeline && d.block.color == colour;
        return n;
    }

private:
    void log(GLPrimitive primitive, int start, int count, bool indexed) {
        draws.push_back({pipeline_, depth_, bias_, primitive, start, count, indexed, inline_, vertices_, block_});
    }

    const ViewportRenderer& r_;
    std::string pipeline_ = "none", depth_ = "none";
    std::array<float, 3> bias_{};
    const GLBuffer* vertices_ = nullptr;
    bool inline_ = false;
    FrameUniforms block_;
};

using test::box;

struct FrameTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        device = makeViewportDevice(&error);
        ASSERT_TRUE(device) << error;  // a missing driver fails the run
        renderer = std::make_unique<ViewportRenderer>(device);
    }

    RecordingEncoder frame() {
        RecordingEncoder encoder(*renderer);
        renderer->encodeFrame(encoder, kW, kH);
        return encoder;
    }

    std::shared_ptr<GLDevice> device;
    std::unique_ptr<ViewportRenderer> renderer;
};

std::string line(const std::string& pipeline, const std::string& depth, GLPrimitive p, int start, int count,
                 Float4 colour, bool indexed = false) {
    return pipeline + " " + depth + " " + primitiveText(p) + (indexed ? " @" : " ") + std::to_string(start) + "+" +
           std::to_string(count) + " " + colourText(colour);
}

TEST_F(FrameTest, AFullSceneDrawsEveryPassInOrder) {
    ViewportRenderer& r = *renderer;
    r.setMesh(box({-20, -15, 0}, {20, 15, 20}), false);
    r.faceTints = {{1, kRed}, {2, kRed}};
    r.flaggedFaces = {{3, palette::overhangColor}};
    r.selectedFaceIds = {3};
    r.hover = HoverTarget::face(4);
    r.selectedEdgeIds = {2};
    r.setGhost(box({0, 0, 0}, {1, 1, 1}), false);
    SketchOverlay overlay;
    overlay.toolCuts = {{0, 0, 0}, {1, 0, 0}};
    overlay.threads = {{0, 0, 0}, {0, 1, 0}};
    overlay.curves = {{0, 0, 0}, {0, 0, 1}};
    overlay.points = {{0, 0, 0}};
    r.setOverlay(overlay);
    r.grip = ViewportRenderer::Grip{{0, 0, 20}, {0, 0, 1}};
    r.sectionOutline = {{0, 0, 5}, {1, 0, 5}};
    r.sectionOutlineBuffer = device->makeBuffer(r.sectionOutline.data(), 2 * sizeof(Float3));
    r.setSectionPlane(Float4{0, 0, 1, 10});

    const RecordingEncoder log = frame();
    const auto backdrop = palette::partColor;  // the block's colour before any draw sets one
    std::vector<std::string> expected{
        line("backdrop", "over", GLPrimitive::triangles, 0, 3, backdrop),
        line("ground", "depth", GLPrimitive::triangleStrip, 0, 4, backdrop),
        line("solid", "depth", GLPrimitive::triangles, 0, 36, palette::partColor, true),
        line("solid", "depth", GLPrimitive::triangles, 0, 12, kRed, true),  // faces 1 and 2 touch: one run
        line("solid", "depth", GLPrimitive::triangles, 12, 6, palette::overhangColor, true),
        line("solid", "depth", GLPrimitive::triangles, 12, 6, palette::selectedFaceColorNight, true),
        line("solid", "depth", GLPrimitive::triangles, 18, 6, palette::hoverFaceColorNight, true),
    };
    for (int e = 0; e < 12; ++e)
        expected.push_back(line("edge", "depth", GLPrimitive::lineStrip, 2 * e, 2,
                                e == 1 ? palette::selectedEdgeColor : palette::edgeColorSolid));
    expected.push_back(line("ghost", "ghostdepth", GLPrimitive::triangles, 0, 36, palette::ghostTintPlain, true));
    for (int e = 0; e < 12; ++e)
        expected.push_back(line("edge", "ghostdepth", GLPrimitive::lineStrip, 2 * e, 2, palette::ghostEdgeColor));
    expected.insert(expected.end(), {
                                        line("edge", "depth", GLPrimitive::lines, 0, 2, palette::toolCutsColor),
                                        line("edge", "depth", GLPrimitive::lines, 0, 2, palette::threadColor),
                                        line("edge", "over", GLPrimitive::lines, 0, 2, palette::gripColorNight),
                                        line("edge", "over", GLPrimitive::triangles, 0, 96, palette::gripColorNight),
                                        line("point", "over", GLPrimitive::points, 0, 1, palette::gripColorNight),
                                        line("edge", "over", GLPrimitive::lines, 0, 2, palette::sectionOutlineColor),
                                        line("edge", "over", GLPrimitive::lines, 0, 2, r.sketchCurveColor),
                                        line("point", "over", GLPrimitive::points, 0, 1, r.sketchCurveColor),
                                    });
    EXPECT_EQ(log.texts(), expected);

    const auto& d = log.draws;
    ASSERT_EQ(d.size(), expected.size());
    // Faces are pushed behind their edges, the ghost further; edges are not.
    EXPECT_EQ(d[2].bias, (std::array<float, 3>{2, 2, 0}));
    EXPECT_EQ(d[7].bias, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(d[19].bias, (std::array<float, 3>{6, 6, 0}));
    EXPECT_EQ(d[20].bias, (std::array<float, 3>{0, 0, 0}));
    // The grip is sent inline with its own block; the section outline is not cut by its own plane.
    const auto& gripDot = d[d.size() - 4];
    EXPECT_TRUE(gripDot.inlineVertices);
    EXPECT_EQ(gripDot.block.pointSize, 12);
    EXPECT_EQ(gripDot.block.sectionPlane, Float4{});
    EXPECT_EQ(d[d.size() - 3].block.sectionPlane, Float4{});
    EXPECT_EQ(d[2].block.sectionPlane, (Float4{0, 0, 1, 10}));
    EXPECT_EQ(d.back().block.sectionPlane, (Float4{0, 0, 1, 10}));
    EXPECT_EQ(d.back().block.pointSize, 7);
    EXPECT_EQ(d.back().vertices, r.overlayBuffers().at("points").get());
    EXPECT_EQ(d[2].block.viewProjection.columns[0], r.viewProjection(kW, kH).columns[0]);
    EXPECT_EQ(d[2].block.eye, r.camera.eye());
}

TEST_F(FrameTest, TintsOfOneColourShareADrawOnlyWhereTheirRunsTouch) {
    ViewportRenderer& r = *renderer;
    struct Case {
        std::vector<ViewportRenderer::FaceColor> tints;
        int draws;
    };
    const Case cases[] = {
        {{{1, kRed}, {2, kRed}}, 1},
        {{{1, kRed}, {3, kRed}}, 2},    // face 2 lies between
        {{{1, kRed}, {2, kGreen}}, 2},  // touching, but two colours
        {{{1, kGreen}, {2, kRed}, {1, kRed}}, 1},  // the later tint of face 1 wins
    };
    for (const Case& c : cases) {
        r.setMesh(box({0, 0, 0}, {1, 1, 1}), false);
        r.faceTints = c.tints;
        const RecordingEncoder log = frame();
        EXPECT_EQ(log.countWith("solid", kRed) + log.countWith("solid", kGreen), c.draws) << c.tints.size();
        ASSERT_TRUE(r.tintRuns) << "the runs are kept for the next frame";
        EXPECT_EQ(static_cast<int>(r.tintRuns->size()), c.draws);
    }
}

TEST_F(FrameTest, AMeshWithoutIndicesSkipsOnlyTheModel) {
    ViewportRenderer& r = *renderer;
    MeshData bare = box({0, 0, 0}, {1, 1, 1});
    bare.indices.clear();
    r.setMesh(bare, false);
    r.selectedFaceIds = {1};
    r.setGhost(box({0, 0, 0}, {2, 2, 2}), true);
    SketchOverlay overlay;
    overlay.curves = {{0, 0, 0}, {1, 1, 1}};
    r.setOverlay(overlay);

    const RecordingEncoder log = frame();
    std::vector<std::string> pipelines;
    for (const auto& d : log.draws)
        if (pipelines.empty() || pipelines.back() != d.pipeline) pipelines.push_back(d.pipeline);
    EXPECT_EQ(pipelines, (std::vector<std::string>{"backdrop", "ground", "ghost", "edge"}));
    EXPECT_EQ(log.countWith("ghost", palette::ghostTintAccent), 1);
    EXPECT_EQ(log.countWith("edge", palette::ghostEdgeColor), 12);
    EXPECT_EQ(log.countWith("edge", palette::edgeColorSolid), 0);
    EXPECT_EQ(log.countWith("edge", r.sketchCurveColor), 1);
}

TEST_F(FrameTest, WireframeDrawsOnlyLightEdges) {
    ViewportRenderer& r = *renderer;
    r.setMesh(box({0, 0, 0}, {1, 1, 1}), false);
    r.style = ViewportRenderer::Style::wireframe;
    r.selectedFaceIds = {1};
    r.hover = HoverTarget::face(2);
    r.faceTints = {{3, kRed}};
    const RecordingEncoder log = frame();
    int solids = 0;
    for (const auto& d : log.draws) solids += d.pipeline == "solid";
    EXPECT_EQ(solids, 0);
    EXPECT_EQ(log.countWith("edge", palette::edgeColorWireframe), 12);
}

TEST_F(FrameTest, ToolPathsAreDrawnExactlyOnce) {
    ViewportRenderer& r = *renderer;
    r.setCanvasDay(true);
    SketchOverlay overlay;
    overlay.toolCuts = {{0, 0, 0}, {1, 0, 0}};
    overlay.toolRapids = {{0, 0, 0}, {0, 1, 0}};
    r.setOverlay(overlay);
    for (bool withModel : {true, false}) {
        r.setMesh(withModel ? std::optional<MeshData>(box({0, 0, 0}, {1, 1, 1})) : std::nullopt, false);
        const RecordingEncoder log = frame();
        std::vector<std::string> toolDraws;
        for (const auto& d : log.draws)
            if (d.vertices == r.overlayBuffers().at("toolCuts").get() ||
                d.vertices == r.overlayBuffers().at("toolRapids").get())
                toolDraws.push_back(d.depth + " " + colourText(d.block.color));
        // With a model: depth-tested, plain colours, cuts first. Alone: on top, darkened for the day canvas.
        const std::vector<std::string> expected =
            withModel ? std::vector<std::string>{"depth " + colourText(palette::toolCutsColor),
                                                 "depth " + colourText(palette::toolRapidsColor)}
                      : std::vector<std::string>{"over " + colourText(dayAdjusted(true, palette::toolCutsColor)),
                                                 "over " + colourText(dayAdjusted(true, palette::toolRapidsColor))};
        EXPECT_EQ(toolDraws, expected) << withModel;
    }
}

TEST_F(FrameTest, ASketchPlaneGridReplacesTheGroundAndDrawsOnTop) {
    ViewportRenderer& r = *renderer;
    r.setMesh(box({0, 0, 0}, {1, 1, 1}), false);
    r.sketchGridPlane = ViewportRenderer::GridPlane{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    const RecordingEncoder log = frame();
    std::vector<std::string> grids;
    bool modelSeen = false;
    for (const auto& d : log.draws) {
        modelSeen = modelSeen || d.pipeline == "solid";
        if (d.pipeline != "ground") continue;
        EXPECT_TRUE(modelSeen) << "no ground grid under the model";
        EXPECT_EQ(d.depth, "over");
        EXPECT_EQ(d.block.gridKind, 1.25f);
        EXPECT_EQ(d.block.planeOrigin, Float3(0, 0, 1));
        grids.push_back(d.pipeline);
    }
    EXPECT_EQ(grids.size(), 1u);
}

TEST_F(FrameTest, TheGridStepIsReportedOnlyWhenItChanges) {
    ViewportRenderer& r = *renderer;
    std::vector<float> heard;
    r.onGridStep = [&](float step) { heard.push_back(step); };
    r.fixedGridStep = 10;
    EXPECT_EQ(frame().draws.back().block.gridStep, 10);
    frame();
    r.camera.distance = 5000;
    const RecordingEncoder far = frame();
    EXPECT_EQ(far.draws.back().block.gridStep, 10);
    EXPECT_EQ(heard, std::vector<float>{10});

    // Automatic spacing follows the zoom.
    r.fixedGridStep.reset();
    frame();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_GT(heard.back(), 10);
    EXPECT_EQ(r.visibleGridStep, heard.back());
    r.camera.distance = 50;
    frame();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_LT(heard.back(), heard[1]);
}

TEST_F(FrameTest, TheDayCanvasShowsOnlyTheGripsDragGuide) {
    ViewportRenderer& r = *renderer;
    r.setCanvasDay(true);
    r.grip = ViewportRenderer::Grip{{0, 0, 0}, {1, 0, 0}};
    const RecordingEncoder idle = frame();
    for (const auto& d : idle.draws) EXPECT_FALSE(d.inlineVertices) << d.text();

    r.gripDragOrigin = Float3{0, 0, 0};
    r.gripHovered = true;
    const RecordingEncoder dragging = frame();
    std::vector<std::string> inlineDraws;
    for (const auto& d : dragging.draws)
        if (d.inlineVertices) inlineDraws.push_back(d.text());
    EXPECT_EQ(inlineDraws,
              std::vector<std::string>{line("edge", "over", GLPrimitive::lines, 0, 28, palette::gripHoverColorDay)});
}

// ---- the decisions on their own ----

TEST(FrameDecisions, DayAdjustedDarkensOnlyLightColours) {
    struct Case {
        Float4 in, out;
    };
    const Case cases[] = {
        {{0.93f, 0.94f, 0.96f, 1}, {0.2046f, 0.2068f, 0.2496f, 1}},
        {{0.98f, 0.8f, 0.42f, 0.5f}, {0.6468f, 0.48f, 0.231f, 0.5f}},  // amber deepens, alpha stays
        {{0.25f, 0.55f, 1, 1}, {0.25f, 0.55f, 1, 1}},                  // already reads on white
    };
    for (const Case& c : cases) {
        const Float4 day = dayAdjusted(true, c.in);
        EXPECT_NEAR(day.x, c.out.x, 1e-5);
        EXPECT_NEAR(day.y, c.out.y, 1e-5);
        EXPECT_NEAR(day.z, c.out.z, 1e-5);
        EXPECT_EQ(day.w, c.out.w);
        EXPECT_EQ(dayAdjusted(false, c.in), c.in);
    }
}

TEST(FrameDecisions, NiceGridStepsAreOneTwoOrFiveTimesAPowerOfTen) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float pixelsPerUnit, minimum, step;
    };
    const Case cases[] = {
        {3, 24, 10},     {0, 24, 5},        {-2, 24, 5},     {inf, 24, 5},
        {std::nanf(""), 24, 5},             {240000, 24, 0.01f}, {24, 24, 1},
        {10, 24, 5},     {1e-9f, 24, 10000}, {0.03f, 24, 1000},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(niceGridStep(c.pixelsPerUnit, c.minimum), c.step) << c.pixelsPerUnit;
}

TEST(FrameDecisions, TheGroundLiesJustUnderTheModelAndReachesPastIt) {
    OrbitCamera camera;
    const Float4x4 vp = camera.projection(1.5f, 0.6981316f, {}) * lookAtMatrix(camera.eye(), camera.target, {0, 0, 1});
    const MeshData mesh = box({0, 0, 5}, {40, 30, 25});
    const float d = std::sqrt(40.0f * 40 + 30 * 30 + 20 * 20);

    GridParameters ground = gridParameters(&mesh, std::nullopt, 100, std::nullopt, vp, kW, kH, 2);
    EXPECT_FLOAT_EQ(ground.modelSize, d);
    EXPECT_FLOAT_EQ(ground.origin.z, 5 - 0.002f * d);
    EXPECT_EQ(ground.kind, 1.0f);
    EXPECT_FLOAT_EQ(ground.extent, 300);  // 3 x the distance beats 2.5 x the model
    EXPECT_FLOAT_EQ(ground.step, niceGridStep(pixelsPerUnit(vp, ground.origin, {1, 0, 0}, kW, kH), 24));

    const GridParameters empty = gridParameters(nullptr, std::nullopt, 10, 7.0f, vp, kW, kH, 2);
    EXPECT_EQ(empty.modelSize, 100);
    EXPECT_FLOAT_EQ(empty.origin.z, -0.2f);
    EXPECT_EQ(empty.extent, 250);
    EXPECT_EQ(empty.step, 7);

    const MeshData speck = box({0, 0, 0}, {1, 1, 1});
    const ViewportRenderer::GridPlane wall{{1, 2, 3}, {0, 1, 0}, {0, 0, 1}};
    const GridParameters sketch = gridParameters(&speck, wall, 1, std::nullopt, vp, kW, kH, 2);
    EXPECT_EQ(sketch.modelSize, 20);
    EXPECT_EQ(sketch.extent, 60);
    EXPECT_EQ(sketch.origin, Float3(1, 2, 3));
    EXPECT_EQ(sketch.u, Float3(0, 1, 0));
    EXPECT_EQ(sketch.kind, 1.25f);

    // Behind the eye there is no sensible spacing: the default measure of 4 pixels.
    EXPECT_EQ(pixelsPerUnit(vp, camera.eye(), {1, 0, 0}, kW, kH), 4);
}

TEST(FrameDecisions, TintRunsFollowIndexOrderNotFaceOrder) {
    MeshData mesh = box({0, 0, 0}, {1, 1, 1});
    std::swap(mesh.faces[0], mesh.faces[1]);  // listed 2, 1, ...
    const auto runs = tintRunsFor(mesh, {{2, kRed}, {1, kRed}, {4, kGreen}});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].count, 12);
    EXPECT_EQ(runs[1].start, 18);
    EXPECT_EQ(runs[1].color, kGreen);
}

TEST(FrameDecisions, TheOverlayLayerTable) {
    const Float4 curve{0.1f, 0.2f, 0.3f, 1};
    std::vector<std::string> keys;
    for (const auto& pass : overlayLayerPasses(curve, true)) keys.emplace_back(pass.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"curves", "construction", "hovered", "selectedCurves", "toolDim",
                                              "preview", "guides", "toolMarker", "holeGhost", "snapMarker", "doomed",
                                              "pickedRegions", "blamed", "points", "selectedPoints", "grips"}));
    const auto alone = overlayLayerPasses(curve, false);
    ASSERT_EQ(alone.size(), 20u);
    EXPECT_EQ(alone[6].key, "toolCuts");
    EXPECT_EQ(alone[9].key, "toolRapids");
    for (const auto& pass : alone) {
        EXPECT_EQ(pass.dayAdjusted, pass.key != "doomed") << pass.key;
        const bool isPoints = pass.key == "points" || pass.key == "selectedPoints" || pass.key == "grips";
        EXPECT_EQ(pass.primitive, isPoints ? GLPrimitive::points : GLPrimitive::lines) << pass.key;
    }
    EXPECT_EQ(alone[0].color, curve);
    EXPECT_EQ(alone[17].color, curve);
    EXPECT_EQ(alone[17].pointSize, 7);
    EXPECT_EQ(alone[18].pointSize, 10);
    EXPECT_EQ(alone[19].pointSize, 9);
    EXPECT_EQ(alone[13].color, palette::levelColor);  // snapMarker
    EXPECT_EQ(alone[10].color, palette::toolRapidsColor);  // guides
}

TEST(FrameDecisions, TheGripsConeDashesAndCross) {
    const ViewportRenderer::Grip grip{{1, 2, 3}, {0, 0, 1}};
    const float arrow = 0.09f * 100;
    const GripGeometry night = gripGeometry(grip, 100, std::nullopt, false, false);
    ASSERT_EQ(night.cone.size(), 96u);  // 16 steps, two triangles each
    EXPECT_EQ(night.cone[0], Float3(1, 2, 3 + arrow));  // the tip
    const Float3 base{1, 2, 3 + arrow * 0.74f};
    for (std::size_t i = 1; i < night.cone.size(); i += 3) {
        if ((i / 3) % 2 == 1) continue;  // base triangles start at the centre
        EXPECT_NEAR(length(night.cone[i] - base), 0.09f * arrow, 1e-4);
        EXPECT_NEAR(night.cone[i].z, base.z, 1e-4);
    }
    EXPECT_EQ(night.lines, (std::vector<Float3>{grip.anchor, base}));
    EXPECT_EQ(night.color, palette::gripColorNight);
    EXPECT_TRUE(night.solid);

    const GripGeometry dragged = gripGeometry(grip, 100, Float3{5, 5, 5}, false, true);
    ASSERT_EQ(dragged.lines.size(), 2u + 24u + 4u);
    EXPECT_NEAR(dragged.lines[2].z, 3 - 3 * arrow, 1e-4);
    EXPECT_NEAR(dragged.lines[3].z, 3 - 2.75f * arrow, 1e-4);
    EXPECT_NEAR(dragged.lines[25].z, 3 + 2.75f * arrow, 1e-4);
    EXPECT_NEAR(length(dragged.lines[26] - Float3(5, 5, 5)), 0.256f * arrow, 1e-4);
    EXPECT_EQ(dragged.color, palette::gripHoverColorNight);

    const GripGeometry day = gripGeometry(grip, 100, std::nullopt, true, false);
    EXPECT_TRUE(day.lines.empty());
    EXPECT_FALSE(day.solid);
    EXPECT_EQ(day.color, palette::gripColorDay);
}

TEST(FrameDecisions, HighlightsPaintInTheirPrecedence) {
    ViewportRenderer r([] { return std::shared_ptr<GLDevice>(); });
    r.flaggedFaces = {{1, palette::thinWallColor}};
    r.selectedFaceIds = {1, 2};
    r.hover = HoverTarget::face(1);
    r.movedFaceIds = {2, 3};
    r.bodyFaceIds = {4};
    r.levelFaceId = 1;
    using FC = ViewportRenderer::FaceColor;
    auto ids = [](const std::vector<FC>& list) {
        std::vector<std::string> out;
        for (const FC& fc : list) out.push_back(std::to_string(fc.faceId) + colourText(fc.color));
        return out;
    };
    const auto body = palette::bodyColorNight;
    EXPECT_EQ(ids(r.highlights()),
              ids({{1, palette::thinWallColor},
                   {1, palette::selectedFaceColorNight},
                   {2, palette::selectedFaceColorNight},
                   {1, palette::hoverFaceColorNight},
                   {4, body},
                   {1, palette::levelColor}}));
    r.gripHovered = true;  // moved faces show, except the selected one
    r.setCanvasDay(true);
    EXPECT_EQ(ids(r.highlights()),
              ids({{1, palette::thinWallColor},
                   {1, palette::selectedFaceColorDay},
                   {2, palette::selectedFaceColorDay},
                   {1, palette::hoverFaceColorDay},
                   {3, palette::bodyColorDay},
                   {4, palette::bodyColorDay},
                   {1, palette::levelColor}}));
    r.style = ViewportRenderer::Style::wireframe;
    EXPECT_TRUE(r.highlights().empty());
}

}  // namespace
}  // namespace morvo
