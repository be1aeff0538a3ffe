#include "ui/viewport/ViewportRenderer.h"

#include "ui/viewport/FrameUniforms.h"
#include "ui/viewport/ViewportShaders.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

namespace morvo {
namespace {

std::shared_ptr<GLDevice> viewportDevice() {
    std::string error;
    auto device = makeViewportDevice(&error);
    // A missing driver must fail the run, not skip it.
    EXPECT_TRUE(device) << error;
    return device;
}

MeshData triangleMesh(float z = 0) {
    MeshData mesh;
    mesh.positions = {{0, 0, z}, {10, 0, z}, {0, 20, z}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.indices = {0, 1, 2};
    mesh.faces = {{1, 0, 3}};
    mesh.edges = {{1, {{0, 0, z}, {10, 0, z}}, 0, 2}};
    mesh.edgeVertices = {{0, 0, z}, {10, 0, z}};
    mesh.boundsMin = {0, 0, z};
    mesh.boundsMax = {10, 20, z};
    return mesh;
}

struct RendererTest : ::testing::Test {
    void SetUp() override {
        auto device = viewportDevice();
        ASSERT_TRUE(device);
        renderer = std::make_unique<ViewportRenderer>(device);
        renderer->redraw = [this] { ++redraws; };
    }
    std::unique_ptr<ViewportRenderer> renderer;
    int redraws = 0;
};

TEST_F(RendererTest, StartsWithTheDocumentedDisplayState) {
    const ViewportRenderer& r = *renderer;
    EXPECT_FALSE(r.canvasDay());
    EXPECT_FALSE(r.sketchGridPlane);
    EXPECT_FALSE(r.fixedGridStep);
    EXPECT_EQ(r.visibleGridStep, 5.0f);
    EXPECT_FALSE(r.sectionPlane());
    EXPECT_EQ(r.style, ViewportRenderer::Style::solid);
    EXPECT_FLOAT_EQ(r.orientation()->azimuth.get(), -0.78539813f);
    EXPECT_FLOAT_EQ(r.orientation()->elevation.get(), 0.44879895f);
    EXPECT_EQ(r.camera.distance, 100.0f);
    EXPECT_EQ(r.camera.target, Float3(0, 0, 0));
    EXPECT_FALSE(r.hover);
    EXPECT_FALSE(r.tintRuns);
    EXPECT_EQ(r.sketchCurveColor, (Float4{0.42f, 0.66f, 0.98f, 1}));
    EXPECT_EQ(r.ghostTint, (Float4{0.72f, 0.78f, 0.88f, 0.22f}));
    EXPECT_FALSE(r.mesh());
    EXPECT_FALSE(r.ghost());
    EXPECT_TRUE(r.overlay().isEmpty());
    EXPECT_TRUE(r.overlayBuffers().empty());
    EXPECT_EQ(r.chromeFraction.leading, 0.0f);
    EXPECT_EQ(r.backingScale, 2.0f);
    EXPECT_FALSE(r.meshBuffers().position);

    const std::pair<const std::shared_ptr<GLPipeline>*, GLPipelineDescriptor> pipelines[] = {
        {&r.solidPipeline(), {"solid_vertex", "solid_fragment", GLVertexLayout::mesh, false}},
        {&r.ghostPipeline(), {"solid_vertex", "solid_fragment", GLVertexLayout::mesh, true}},
        {&r.backdropPipeline(), {"backdrop_vertex", "backdrop_fragment", GLVertexLayout::none, false}},
        {&r.groundPipeline(), {"grid_vertex", "grid_fragment", GLVertexLayout::none, true}},
        {&r.edgePipeline(), {"edge_vertex", "edge_fragment", GLVertexLayout::linesAndPoints, true}},
        {&r.pointPipeline(), {"point_vertex", "point_fragment", GLVertexLayout::linesAndPoints, true}},
    };
    for (const auto& [pipeline, expected] : pipelines) {
        ASSERT_TRUE(*pipeline) << expected.vertexFunction;
        const GLPipelineDescriptor& d = (*pipeline)->descriptor();
        EXPECT_EQ(d.vertexFunction, expected.vertexFunction);
        EXPECT_EQ(d.fragmentFunction, expected.fragmentFunction);
        EXPECT_EQ(d.layout, expected.layout) << expected.vertexFunction;
        EXPECT_EQ(d.blending, expected.blending) << expected.vertexFunction;
    }
    EXPECT_EQ(r.depthState()->descriptor(), (GLDepthDescriptor{GLCompare::lessEqual, true}));
    EXPECT_EQ(r.overlayDepthState()->descriptor(), (GLDepthDescriptor{GLCompare::always, false}));
    EXPECT_EQ(r.ghostDepthState()->descriptor(), (GLDepthDescriptor{GLCompare::lessEqual, false}));
    EXPECT_TRUE(r.queue());
    // Five programs: the ghost draws with the solid program.
    std::set<unsigned> programs;
    for (const auto& [pipeline, expected] : pipelines) programs.insert((*pipeline)->program());
    EXPECT_EQ(programs.size(), 5u);
    EXPECT_EQ(r.solidPipeline()->program(), r.ghostPipeline()->program());
}

TEST(ViewportRendererSetup, DeviceWithoutShaderLibraryFailsWithTheSetupError) {
    std::string error;
    auto bare = GLDevice::makeHeadless(nullptr, &error);
    ASSERT_TRUE(bare) << error;
    try {
        ViewportRenderer renderer(bare);
        FAIL() << "a renderer without shaders must not be made";
    } catch (const ViewportSetupError& failure) {
        EXPECT_STREQ(failure.domain(), "com.velkor.morvo.viewport");
        EXPECT_EQ(failure.code(), 1);
        EXPECT_STREQ(failure.what(), "Graphics setup failed");
    }
}

TEST(ViewportRendererSetup, FirstFailingPipelineStopsCreationWithTheDriversError) {
    auto library = std::make_shared<GLShaderLibrary>(*viewportShaderLibrary());
    library->stages["grid_fragment"] = "#version 300 es\nvoid main() { gridBroken; }\n";
    library->stages["edge_fragment"] = "#version 300 es\nvoid main() { edgeBroken; }\n";
    std::string error;
    auto device = GLDevice::makeHeadless(library, &error);
    ASSERT_TRUE(device) << error;
    try {
        ViewportRenderer renderer(device);
        FAIL() << "a broken stage must stop creation";
    } catch (const GLError& failure) {
        const std::string text = failure.what();
        EXPECT_NE(text.find("gridBroken"), std::string::npos) << text;
        EXPECT_EQ(text.find("edgeBroken"), std::string::npos) << text;
    }
}

TEST(ViewportRendererSetup, HeadlessRendererIsMadeOnThisMachine) {
    auto first = makeHeadlessRenderer();
    auto second = makeHeadlessRenderer();
    ASSERT_TRUE(first && second);
    // Later renderers reuse the programs the process has linked.
    EXPECT_EQ(first->pointPipeline()->program(), second->pointPipeline()->program());
    EXPECT_STREQ(kHeadlessFailedLine, "HEADLESS FAILED: no Metal device");
}

// A lazy renderer keeps what it is given without a device, opens the device
// once on the first call that needs it, and then uploads what it kept.
TEST(ViewportRendererSetup, LazyRendererOpensItsDeviceOnFirstNeedAndUploadsWhatItKept) {
    int opened = 0;
    ViewportRenderer renderer([&] {
        ++opened;
        return viewportDevice();
    });
    renderer.setMesh(triangleMesh(), true);
    renderer.setGhost(triangleMesh(1), false);
    SketchOverlay overlay;
    overlay.points = {{1, 2, 3}};
    renderer.setOverlay(overlay);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(renderer.hasDevice());
    EXPECT_GT(renderer.camera.distance, 0.0f);  // framing needs no device

    const auto& buffers = renderer.meshBuffers();
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(buffers.position && buffers.index);
    EXPECT_EQ(buffers.position->length(), 48u);
    EXPECT_TRUE(renderer.ghostBuffers().position);
    EXPECT_EQ(renderer.overlayBuffers().size(), 1u);
    EXPECT_TRUE(renderer.pointPipeline());
    EXPECT_EQ(opened, 1);

    // A device that cannot be made is asked for once; the accessors answer none.
    int asked = 0;
    ViewportRenderer without([&] {
        ++asked;
        return std::shared_ptr<GLDevice>();
    });
    without.setMesh(triangleMesh(), false);
    EXPECT_FALSE(without.device());
    EXPECT_FALSE(without.meshBuffers().position);
    EXPECT_FALSE(without.solidPipeline());
    EXPECT_EQ(asked, 1);

    // A device whose pipelines fail leaves nothing half-made.
    ViewportRenderer broken([] { return GLDevice::makeHeadless(nullptr); });
    EXPECT_FALSE(broken.device());
    EXPECT_FALSE(broken.queue());
}

// Every program reads the constants block at the byte offsets of the CPU record.
TEST_F(RendererTest, ShadersShareTheFrameUniformsLayout) {
    const std::pair<const char*, GLint> members[] = {
        {"viewProjection", offsetof(FrameUniforms, viewProjection)},
        {"eye", offsetof(FrameUniforms, eye)},
        {"color", offsetof(FrameUniforms, color)},
        {"pointSize", offsetof(FrameUniforms, pointSize)},
        {"gridStep", offsetof(FrameUniforms, gridStep)},
        {"gridExtent", offsetof(FrameUniforms, gridExtent)},
        {"sectionPlane", offsetof(FrameUniforms, sectionPlane)},
        {"planeOrigin", offsetof(FrameUniforms, planeOrigin)},
        {"planeU", offsetof(FrameUniforms, planeU)},
        {"planeV", offsetof(FrameUniforms, planeV)},
        {"gridKind", offsetof(FrameUniforms, gridKind)},
        {"dayCanvas", offsetof(FrameUniforms, dayCanvas)},
    };
    for (const auto* pipeline : {&renderer->solidPipeline(), &renderer->backdropPipeline(), &renderer->groundPipeline(),
                                 &renderer->edgePipeline(), &renderer->pointPipeline()}) {
        const GLuint program = (*pipeline)->program();
        const GLuint block = glGetUniformBlockIndex(program, "FrameUniforms");
        ASSERT_NE(block, GL_INVALID_INDEX) << (*pipeline)->descriptor().vertexFunction;
        GLint size = 0, binding = -1;
        glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_BINDING, &binding);
        EXPECT_LE(size, static_cast<GLint>(sizeof(FrameUniforms)));
        EXPECT_EQ(binding, 2);
        for (const auto& [name, offset] : members) {
            const GLchar* names[] = {name};
            GLuint index = GL_INVALID_INDEX;
            glGetUniformIndices(program, 1, names, &index);
            if (index == GL_INVALID_INDEX) continue;  // optimised away in this program
            GLint actual = -1;
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &actual);
            EXPECT_EQ(actual, offset) << name << " in " << (*pipeline)->descriptor().vertexFunction;
        }
    }
}

TEST_F(RendererTest, SetMeshUploadsClearsTintsAndFitsOnRequest) {
    renderer->faceTints = {{1, {1, 0, 0, 1}}};
    renderer->tintRuns = std::vector<ViewportRenderer::TintRun>{{0, 3, {1, 0, 0, 1}}};
    MeshData mesh = triangleMesh();
    mesh.edges.clear();
    mesh.edgeVertices.clear();
    renderer->setMesh(mesh, false);
    EXPECT_TRUE(renderer->faceTints.empty());
    EXPECT_FALSE(renderer->tintRuns);
    const auto& buffers = renderer->meshBuffers();
    ASSERT_TRUE(buffers.position && buffers.normal && buffers.index);
    EXPECT_EQ(buffers.position->length(), 48u);
    EXPECT_EQ(buffers.normal->length(), 48u);
    EXPECT_EQ(buffers.index->length(), 12u);
    EXPECT_FALSE(buffers.edge);  // no edges: faces still draw
    EXPECT_EQ(renderer->camera.distance, 100.0f);
    EXPECT_EQ(redraws, 0);

    // The same mesh again still clears tints.
    renderer->faceTints = {{1, {1, 0, 0, 1}}};
    renderer->chromeFraction.leading = 0.5f;
    int notified = 0;
    auto watch = renderer->orientation()->azimuth.observe([&] { ++notified; });
    renderer->camera.azimuth = 0.5f;
    renderer->setMesh(triangleMesh(), true);
    EXPECT_TRUE(renderer->faceTints.empty());
    EXPECT_TRUE(renderer->meshBuffers().edge);
    // Half the width covered: framed from twice as far (diagonal 22.36 x 1.4 / 0.5).
    EXPECT_NEAR(renderer->camera.distance, std::sqrt(500.0f) * 1.4f / 0.5f, 1e-3f);
    EXPECT_EQ(renderer->camera.target, Float3(5, 10, 0));
    EXPECT_EQ(redraws, 1);  // from cameraDidChange only
    EXPECT_EQ(renderer->orientation()->azimuth.get(), 0.5f);
    EXPECT_EQ(notified, 1);

    const OrbitCamera before = renderer->camera;
    renderer->setMesh(std::nullopt, true);
    EXPECT_FALSE(renderer->mesh());
    EXPECT_FALSE(renderer->meshBuffers().position || renderer->meshBuffers().normal || renderer->meshBuffers().index ||
                 renderer->meshBuffers().edge);
    EXPECT_EQ(renderer->camera.distance, before.distance);
    EXPECT_EQ(redraws, 1);
}

TEST_F(RendererTest, SetGhostAppliesTintAndClearsForMeshesWithoutIndices) {
    renderer->setGhost(triangleMesh(), false);
    EXPECT_TRUE(renderer->ghost());
    EXPECT_TRUE(renderer->ghostBuffers().index);
    EXPECT_EQ(renderer->ghostTint, ViewportRenderer::kGhostTintPlain);
    EXPECT_EQ(redraws, 1);

    renderer->setGhost(std::nullopt, true);
    EXPECT_EQ(renderer->ghostTint, (Float4{0.98f, 0.5f, 0.28f, 0.5f}));
    EXPECT_FALSE(renderer->ghost());
    EXPECT_FALSE(renderer->ghostBuffers().position);
    EXPECT_EQ(redraws, 1);

    renderer->setGhost(triangleMesh(), true);
    MeshData noIndices = triangleMesh();
    noIndices.indices.clear();
    renderer->setGhost(noIndices, false);
    EXPECT_FALSE(renderer->ghost());
    EXPECT_FALSE(renderer->ghostBuffers().position || renderer->ghostBuffers().edge);
    EXPECT_EQ(renderer->ghostTint, ViewportRenderer::kGhostTintPlain);
    EXPECT_EQ(redraws, 2);
}

TEST_F(RendererTest, SetOverlayKeysOneBufferPerNonEmptyDrawnLayer) {
    SketchOverlay overlay;
    overlay.points = {{1, 2, 3}};
    renderer->setOverlay(overlay);
    ASSERT_EQ(renderer->overlayBuffers().size(), 1u);
    EXPECT_EQ(renderer->overlayBuffers().begin()->first, "points");
    EXPECT_EQ(renderer->overlayBuffers().begin()->second->length(), 16u);
    EXPECT_EQ(redraws, 1);

    // Every layer filled: all but the grid get a buffer under their own name.
    SketchOverlay full;
    for (const auto& layer : SketchOverlay::kLayers) (full.*layer.field) = {{0, 0, 0}, {1, 1, 1}};
    renderer->setOverlay(full);
    EXPECT_EQ(renderer->overlayBuffers().size(), 21u);
    EXPECT_FALSE(renderer->overlayBuffers().count("grid"));
    for (const char* key :
         {"curves",     "threads",      "toolCuts",   "toolRapids",     "toolLeads", "toolPlunges",   "toolDim",
          "toolMarker", "construction", "hovered",    "selectedCurves", "preview",   "points",        "selectedPoints",
          "guides",     "holeGhost",    "snapMarker", "doomed",         "grips",     "pickedRegions", "blamed"})
        EXPECT_TRUE(renderer->overlayBuffers().count(key)) << key;

    renderer->setOverlay({});
    EXPECT_TRUE(renderer->overlayBuffers().empty());
    EXPECT_EQ(redraws, 3);
}

TEST_F(RendererTest, SectionPlaneAndCanvasDayRedrawOnlyOnRealChanges) {
    renderer->setSectionPlane(std::nullopt);
    renderer->setCanvasDay(false);
    EXPECT_EQ(redraws, 0);
    renderer->setSectionPlane(Float4{0, 0, 1, 5});
    renderer->setSectionPlane(Float4{0, 0, 1, 5});
    EXPECT_EQ(redraws, 1);
    renderer->setSectionPlane(Float4{0, 0, 1, 6});
    renderer->setSectionPlane(std::nullopt);
    EXPECT_EQ(redraws, 3);
    renderer->setCanvasDay(true);
    renderer->setCanvasDay(true);
    EXPECT_TRUE(renderer->canvasDay());
    EXPECT_EQ(redraws, 4);
}

TEST_F(RendererTest, CameraDidChangeAlwaysRedrawsButNotifiesOnlyChanges) {
    int notified = 0;
    auto watchAzimuth = renderer->orientation()->azimuth.observe([&] { ++notified; });
    auto watchElevation = renderer->orientation()->elevation.observe([&] { ++notified; });
    renderer->cameraDidChange();
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(notified, 0);
    renderer->camera.showStandardView(StandardView::top);
    renderer->cameraDidChange();
    EXPECT_EQ(notified, 2);  // azimuth and elevation both moved
    EXPECT_FLOAT_EQ(renderer->orientation()->elevation.get(), 1.5507963f);
    watchAzimuth.reset();
    watchElevation.reset();
    renderer->camera.resetOrientation();
    renderer->cameraDidChange();
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(redraws, 3);
}

TEST(ViewportRendererStyle, RawValues) {
    EXPECT_EQ(ViewportRenderer::rawValue(ViewportRenderer::Style::massing), "massing");
    EXPECT_EQ(ViewportRenderer::styleFromRaw("wireframe"), ViewportRenderer::Style::wireframe);
    EXPECT_FALSE(ViewportRenderer::styleFromRaw("Solid"));
}

}  // namespace
}  // namespace morvo
