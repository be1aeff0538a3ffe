#pragma once

// Offscreen drawing on the device: a multisampled render target (colour RGBA8,
// depth 32-bit float, 4 samples) and the pass that records draws into it.
// Depth arrives in the shaders' own convention; blending, depth states and
// vertex attributes are set per draw from the pipeline and buffers given.

#include "platform/gl/GLDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvo {

class GLRenderTarget {
public:
    // Null when the device cannot make the attachments.
    static std::shared_ptr<GLRenderTarget> make(GLDevice& device, int width, int height);
    ~GLRenderTarget();
    GLRenderTarget(const GLRenderTarget&) = delete;
    GLRenderTarget& operator=(const GLRenderTarget&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // The resolved picture as RGBA bytes, top row first.
    std::vector<std::uint8_t> readPixels() const;

private:
    friend class GLRenderPass;
    GLRenderTarget(int width, int height) : width_(width), height_(height) {}
    int width_, height_;
    unsigned samplesFramebuffer_ = 0, colorSamples_ = 0, depthSamples_ = 0;
    unsigned resolveFramebuffer_ = 0, resolveColor_ = 0;
};

enum class GLPrimitive { points, lines, lineStrip, triangles, triangleStrip };

class GLRenderPass {
public:
    // Clears colour to `clearColor` and depth to 1 (the far plane).
    GLRenderPass(GLRenderTarget& target, std::array<float, 4> clearColor);
    ~GLRenderPass();
    GLRenderPass(const GLRenderPass&) = delete;
    GLRenderPass& operator=(const GLRenderPass&) = delete;

    void setPipeline(const GLPipeline& pipeline);
    void setDepthState(const GLDepthState& state);
    // Polygon offset for filled triangles: factor = slopeScale, units = bias.
    // The clamp has no counterpart and is ignored.
    void setDepthBias(float bias, float slopeScale, float clamp);
    // Buffer slot 0 feeds positions, slot 1 normals (mesh pipelines only).
    void setVertexBuffer(const GLBuffer* buffer, int slot);
    // Rewrites the frame constants block (slot 2) in place.
    void setUniforms(const void* bytes, std::size_t length);

    void draw(GLPrimitive primitive, int start, int count);
    // `count` 32-bit indices from `indexBuffer`, starting at index `start`.
    void drawIndexed(GLPrimitive primitive, const GLBuffer& indexBuffer, int start, int count);

    // Resolves the samples into the readable picture; also done on destruction.
    void end();

private:
    void bindAttributes();

    GLRenderTarget& target_;
    const GLPipeline* pipeline_ = nullptr;
    const GLBuffer* vertexBuffers_[2] = {nullptr, nullptr};
    unsigned vertexArray_ = 0;
    unsigned uniformBuffer_ = 0;
    std::size_t uniformCapacity_ = 0;
    bool ended_ = false;
};

}  // namespace morvo
