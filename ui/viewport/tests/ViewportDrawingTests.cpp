// Draws with the renderer's programs into an offscreen target and reads the
// pixels back: the shaders, the depth convention and the uniform layout only
// show their faults in the picture.

#include "ui/viewport/ViewportRenderer.h"

#include "platform/gl/GLRenderPass.h"
#include "ui/viewport/FrameUniforms.h"
#include "ui/viewport/ViewportShaders.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace morvo {
namespace {

constexpr int kSize = 128;
constexpr float kFov = 0.6981316f;

MeshData square(float half, float z) {
    MeshData mesh;
    mesh.positions = {{-half, -half, z}, {half, -half, z}, {-half, half, z}, {half, half, z}};
    mesh.normals.assign(4, Float3(0, 0, 1));
    mesh.indices = {0, 1, 2, 1, 3, 2};
    mesh.faces = {{1, 0, 6}};
    mesh.edgeVertices = {{-half, -half, z}, {half, -half, z}, {half, half, z}, {-half, half, z}, {-half, -half, z}};
    mesh.edges = {{1, mesh.edgeVertices, 0, 5}};
    mesh.boundsMin = {-half, -half, z};
    mesh.boundsMax = {half, half, z};
    return mesh;
}

struct Pixel {
    int r, g, b, a;
};

// Writes the picture for a person to look at when MORVO_TEST_PNG_DIR is set.
void savePicture(const std::vector<std::uint8_t>& rgba, const char* name) {
    const char* folder = std::getenv("MORVO_TEST_PNG_DIR");
    if (!folder) return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::uint8_t* p = &rgba[(y * kSize + x) * 4];
            auto* out = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
            *out = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, (std::filesystem::path(folder) / name).c_str());
    cairo_surface_destroy(surface);
}

struct DrawingTest : ::testing::Test {
    void SetUp() override {
        std::string error;
        device = makeViewportDevice(&error);
        ASSERT_TRUE(device) << error;
        renderer = std::make_unique<ViewportRenderer>(device);
        target = GLRenderTarget::make(*device, kSize, kSize);
        ASSERT_TRUE(target);
        renderer->camera.showStandardView(StandardView::top);
        renderer->camera.distance = 100;
        const OrbitCamera& camera = renderer->camera;
        uniforms.viewProjection =
            camera.projection(1, kFov, {0, 0}) * lookAtMatrix(camera.eye(), camera.target, {0, 0, 1});
        uniforms.eye = camera.eye();
    }

    Pixel at(const std::vector<std::uint8_t>& rgba, int x, int y) const {
        const std::uint8_t* p = &rgba[(y * kSize + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    void drawMesh(GLRenderPass& pass, const ViewportRenderer::MeshBuffers& buffers, int indexCount, Float4 color) {
        uniforms.color = color;
        pass.setUniforms(&uniforms, sizeof uniforms);
        pass.setPipeline(*renderer->solidPipeline());
        pass.setDepthState(*renderer->depthState());
        pass.setVertexBuffer(buffers.position.get(), 0);
        pass.setVertexBuffer(buffers.normal.get(), 1);
        pass.drawIndexed(GLPrimitive::triangles, *buffers.index, 0, indexCount);
    }

    std::shared_ptr<GLDevice> device;
    std::unique_ptr<ViewportRenderer> renderer;
    std::shared_ptr<GLRenderTarget> target;
    FrameUniforms uniforms;
};

TEST_F(DrawingTest, NearerFacesHideFartherOnesAndTheSectionCutsAway) {
    renderer->setMesh(square(10, 5), false);
    const auto near = renderer->meshBuffers();
    renderer->setGhost(square(20, 0), false);
    const auto far = renderer->ghostBuffers();

    for (bool cut : {false, true}) {
        uniforms.sectionPlane = cut ? Float4{0, 0, 1, 2.5f} : Float4{};
        {
            GLRenderPass pass(*target, {0, 0, 0, 1});
            uniforms.dayCanvas = 0;
            pass.setUniforms(&uniforms, sizeof uniforms);
            pass.setPipeline(*renderer->backdropPipeline());
            pass.setDepthState(*renderer->overlayDepthState());
            pass.draw(GLPrimitive::triangles, 0, 3);
            // The nearer square goes first: the farther one must fail the depth test.
            drawMesh(pass, near, 6, {1, 0, 0, 1});
            drawMesh(pass, far, 6, {0, 0, 1, 1});
        }
        const auto pixels = target->readPixels();
        savePicture(pixels, cut ? "viewport-section.png" : "viewport-solid.png");
        const Pixel centre = at(pixels, kSize / 2, kSize / 2);
        if (cut) {
            EXPECT_LT(centre.r, 40) << "the cut-away side (n.p > d) must not draw";
            EXPECT_GT(centre.b, 120);
        } else {
            EXPECT_GT(centre.r, 120);
            EXPECT_LT(centre.b, 40);
        }
        // The blue square's rim around the red one, and the backdrop outside.
        const Pixel rim = at(pixels, kSize / 2 + 22, kSize / 2);
        EXPECT_GT(rim.b, 120);
        const Pixel corner = at(pixels, 1, 1);
        EXPECT_LT(corner.r + corner.g + corner.b, 90);
        EXPECT_EQ(corner.a, 255);
    }
}

TEST_F(DrawingTest, GridEdgesAndRoundPointsDrawOnTheDayCanvas) {
    renderer->setMesh(square(12, 0), false);
    SketchOverlay overlay;
    overlay.points = {{0, 0, 1}};
    renderer->setOverlay(overlay);
    {
        GLRenderPass pass(*target, {0, 0, 0, 1});
        uniforms.dayCanvas = 1;
        uniforms.gridStep = 5;
        uniforms.gridExtent = 40;
        pass.setUniforms(&uniforms, sizeof uniforms);
        pass.setPipeline(*renderer->backdropPipeline());
        pass.setDepthState(*renderer->overlayDepthState());
        pass.draw(GLPrimitive::triangles, 0, 3);
        pass.setPipeline(*renderer->groundPipeline());
        pass.setDepthState(*renderer->ghostDepthState());
        pass.draw(GLPrimitive::triangleStrip, 0, 4);

        uniforms.color = {0.1f, 0.1f, 0.1f, 1};
        pass.setUniforms(&uniforms, sizeof uniforms);
        pass.setPipeline(*renderer->edgePipeline());
        pass.setDepthState(*renderer->overlayDepthState());
        pass.setVertexBuffer(renderer->meshBuffers().edge.get(), 0);
        pass.draw(GLPrimitive::lineStrip, 0, 5);

        uniforms.color = {0.9f, 0.1f, 0.1f, 1};
        uniforms.pointSize = 21;
        pass.setUniforms(&uniforms, sizeof uniforms);
        pass.setPipeline(*renderer->pointPipeline());
        pass.setVertexBuffer(renderer->overlayBuffers().at("points").get(), 0);
        pass.draw(GLPrimitive::points, 0, 1);
    }
    const auto pixels = target->readPixels();
    savePicture(pixels, "viewport-day-overlay.png");

    const Pixel sky = at(pixels, 2, 2);  // outside the grid square: plain day backdrop
    EXPECT_GT(sky.r, 200);
    const Pixel dot = at(pixels, kSize / 2, kSize / 2);
    EXPECT_GT(dot.r, 180);
    EXPECT_LT(dot.g, 60);
    // A round point leaves its bounding square's corner alone.
    const Pixel beside = at(pixels, kSize / 2 + 9, kSize / 2 + 9);
    EXPECT_LT(beside.r - beside.g, 40);
    // The edge loop at x = +12 (right of centre) darkens the light canvas; a
    // one-pixel line may straddle two pixel columns under multisampling.
    int darkest = 255;
    for (int x = kSize / 2 + 10; x < kSize / 2 + 25; ++x) darkest = std::min(darkest, at(pixels, x, kSize / 2 - 20).g);
    EXPECT_LT(darkest, sky.g - 80);
    // Grid lines darken the day canvas somewhere near the centre.
    int gridDarkest = 255;
    for (int x = 0; x < kSize; ++x) gridDarkest = std::min(gridDarkest, at(pixels, x, kSize / 2 - 3).g);
    EXPECT_LT(gridDarkest, sky.g - 10);
}

}  // namespace
}  // namespace morvo
