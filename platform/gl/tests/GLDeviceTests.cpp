#include "platform/gl/GLDevice.h"
#include "platform/gl/GLRenderPass.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <vector>

namespace morvo {
namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(std140) uniform FrameUniforms { mat4 viewProjection; };
void main() { gl_Position = viewProjection * vec4(position, 1.0); }
)";

const char* kFragment = R"(#version 300 es
precision highp float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

std::shared_ptr<GLDevice> device(std::shared_ptr<const GLShaderLibrary> library = nullptr) {
    std::string error;
    auto made = GLDevice::makeHeadless(std::move(library), &error);
    // A missing driver must show as a failure in CI, never as a skip.
    EXPECT_TRUE(made) << error;
    return made;
}

TEST(GLDevice, HeadlessDeviceRunsOpenGLES3) {
    auto gl = device();
    ASSERT_TRUE(gl);
    EXPECT_FALSE(gl->rendererName().empty());
    EXPECT_TRUE(gl->makeCommandQueue());
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(std::string(version).rfind("OpenGL ES 3", 0), 0u) << version;
    EXPECT_EQ(gl->defaultLibrary(), nullptr);
}

TEST(GLDevice, BuffersHoldTheBytesGivenAndNoneForEmptyArrays) {
    auto gl = device();
    ASSERT_TRUE(gl);
    EXPECT_EQ(gl->makeBuffer(nullptr, 0), nullptr);
    std::vector<float> data{1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(gl->makeBuffer(data.data(), 0), nullptr);
    auto buffer = gl->makeBuffer(data.data(), data.size() * sizeof(float));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->length(), 32u);
    GLint size = 0;
    glBindBuffer(GL_ARRAY_BUFFER, buffer->name());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(size, 32);
}

TEST(GLDevice, PipelineBindsFrameUniformsToSlotTwo) {
    auto library = std::make_shared<GLShaderLibrary>();
    library->stages = {{"v", kVertex}, {"f", kFragment}};
    auto gl = device(library);
    ASSERT_TRUE(gl);
    EXPECT_EQ(gl->defaultLibrary(), library);
    auto pipeline = gl->makePipeline(*library, {"v", "f", GLVertexLayout::linesAndPoints, true});
    ASSERT_TRUE(pipeline);
    EXPECT_TRUE(pipeline->descriptor().blending);
    GLint binding = -1;
    glGetActiveUniformBlockiv(pipeline->program(), glGetUniformBlockIndex(pipeline->program(), "FrameUniforms"),
                              GL_UNIFORM_BLOCK_BINDING, &binding);
    EXPECT_EQ(binding, static_cast<GLint>(kGLFrameUniformsBinding));
}

TEST(GLDevice, PipelineFailuresCarryTheDriversLog) {
    GLShaderLibrary library;
    library.stages = {{"v", kVertex}, {"f", kFragment}, {"broken", "#version 300 es\nvoid main() { nonsense; }\n"}};
    auto gl = device();
    ASSERT_TRUE(gl);
    try {
        gl->makePipeline(library, {"v", "broken"});
        FAIL() << "a broken stage must not link";
    } catch (const GLError& error) {
        const std::string text = error.what();
        EXPECT_NE(text.find("\"broken\" failed to compile: "), std::string::npos) << text;
        EXPECT_NE(text.find("nonsense"), std::string::npos) << text;  // the driver's log names the fault
    }
    EXPECT_THROW(gl->makePipeline(library, {"v", "absent"}), GLError);
}

TEST(GLDevice, DepthStatesKeepTheirDescriptor) {
    auto gl = device();
    ASSERT_TRUE(gl);
    auto state = gl->makeDepthState({GLCompare::lessEqual, true});
    ASSERT_TRUE(state);
    EXPECT_EQ(state->descriptor(), (GLDepthDescriptor{GLCompare::lessEqual, true}));
}

// Blending mixes colour by source alpha and keeps the target's own alpha.
TEST(GLRenderPass, BlendingKeepsDestinationAlpha) {
    GLShaderLibrary library;
    library.stages = {
        {"cover",
         "#version 300 es\nvoid main() { vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, "
         "gl_VertexID == 2 ? 3.0 : -1.0); gl_Position = vec4(p, 0.0, 1.0); }\n"},
        {"half",
         "#version 300 es\nprecision highp float;\nout vec4 c;\nvoid main() { c = vec4(1.0, 0.0, 0.0, 0.5); }\n"},
    };
    auto gl = device();
    ASSERT_TRUE(gl);
    EXPECT_EQ(GLRenderTarget::make(*gl, 0, 8), nullptr);
    auto target = GLRenderTarget::make(*gl, 8, 8);
    ASSERT_TRUE(target);
    auto depth = gl->makeDepthState({GLCompare::always, false});
    for (bool blending : {true, false}) {
        auto pipeline = gl->makePipeline(library, {"cover", "half", GLVertexLayout::none, blending});
        {
            GLRenderPass pass(*target, {0, 0, 1, 0.8f});
            pass.setPipeline(*pipeline);
            pass.setDepthState(*depth);
            pass.draw(GLPrimitive::triangles, 0, 3);
        }
        const auto pixels = target->readPixels();
        ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
        const int r = pixels[0], b = pixels[2], a = pixels[3];
        if (blending) {
            EXPECT_NEAR(r, 128, 2);
            EXPECT_NEAR(b, 128, 2);
            EXPECT_NEAR(a, 204, 2);
        } else {
            EXPECT_EQ(r, 255);
            EXPECT_EQ(b, 0);
            EXPECT_NEAR(a, 128, 1);
        }
    }
}

TEST(GLDevice, AdoptsTheCurrentContextAndClearsPartOfATarget) {
    auto gl = device();
    ASSERT_TRUE(gl);
    ASSERT_TRUE(gl->makeCurrent());
    std::string error;
    auto adopted = GLDevice::adoptCurrent(nullptr, &error);
    ASSERT_TRUE(adopted) << error;
    EXPECT_EQ(adopted->rendererName(), gl->rendererName());
    auto target = GLRenderTarget::make(*adopted, 8, 8);
    ASSERT_TRUE(target);
    {
        GLRenderPass pass(*target, {0, 0, 1, 1});
        adopted->clearPixels(0, 0, 4, 8, {1, 0, 0, 1});  // the left half
    }
    const auto pixels = target->readPixels();
    ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
    for (int x : {0, 3, 4, 7}) {
        const std::uint8_t* p = &pixels[size_t(3 * 8 + x) * 4];
        EXPECT_EQ(p[0], x < 4 ? 255 : 0) << x;
        EXPECT_EQ(p[2], x < 4 ? 0 : 255) << x;
    }
}

TEST(GLRenderTarget, SizesTheDeviceCannotHoldMakeNoTarget) {
    auto gl = device();
    ASSERT_TRUE(gl);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    ASSERT_GT(largest, 0);
    for (auto [w, h] : {std::pair{0, 8}, {8, -1}, {largest + 1, 8}, {8, largest + 1}})
        EXPECT_EQ(GLRenderTarget::make(*gl, w, h), nullptr) << w << " x " << h;
    auto one = GLRenderTarget::make(*gl, 1, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->readPixels().size(), 4u);
}

// Inline vertices go through one streaming buffer that the next frame
// overwrites: each frame must draw its own bytes, not the previous ones.
TEST(GLRenderPass, InlineVertexBytesDrawEachFramesOwnPoints) {
    GLShaderLibrary library;
    library.stages = {{"at", kVertex}, {"white", kFragment}};
    auto gl = device();
    ASSERT_TRUE(gl);
    auto target = GLRenderTarget::make(*gl, 8, 8);
    ASSERT_TRUE(target);
    auto pipeline = gl->makePipeline(library, {"at", "white", GLVertexLayout::linesAndPoints, false});
    auto depth = gl->makeDepthState({GLCompare::always, false});
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A triangle over the left half, then one over the right half.
    const float left[12] = {-1, -1, 0, 0, 0, -1, 0, 0, -1, 3, 0, 0};
    const float right[12] = {0, -1, 0, 0, 3, -1, 0, 0, 0, 3, 0, 0};
    for (const float* triangle : {left, right}) {
        {
            GLRenderPass pass(*target, {0, 0, 0, 1});
            pass.setPipeline(*pipeline);
            pass.setDepthState(*depth);
            pass.setUniforms(identity, sizeof identity);
            pass.setVertexBytes(triangle, sizeof left, 0);
            pass.draw(GLPrimitive::triangles, 0, 3);
        }
        const auto pixels = target->readPixels();
        const int leftRed = pixels[(4 * 8 + 1) * 4], rightRed = pixels[(4 * 8 + 6) * 4];
        EXPECT_EQ(leftRed, triangle == left ? 255 : 0);
        EXPECT_EQ(rightRed, triangle == left ? 0 : 255);
    }
}

}  // namespace
}  // namespace morvo
