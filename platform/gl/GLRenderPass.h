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

    // The resolved picture as RGBA bytes, top row first, once everything
    // drawn into it has finished.
    std::vector<std::uint8_t> readPixels() const;

private:
    friend class GLRenderPass;
    GLRenderTarget(int width, int height) : width_(width), height_(height) {}
    int width_, height_;
    unsigned samplesFramebuffer_ = 0, colorSamples_ = 0, depthSamples_ = 0;
    unsigned resolveFramebuffer_ = 0, resolveColor_ = 0;
    // Inline vertex bytes of every pass into this target, reused frame to frame.
    unsigned streamBuffer_ = 0;
};

enum class GLPrimitive { points, lines, lineStrip, triangles, triangleStrip };

// What a frame is drawn through: a pass into a render target, or a stand-in
// that records the calls.
class GLRenderEncoder {
public:
    virtual ~GLRenderEncoder() = default;

    virtual void setPipeline(const GLPipeline& pipeline) = 0;
    virtual void setDepthState(const GLDepthState& state) = 0;
    // Pushes filled triangles back by `bias` units plus `slopeScale` times
    // their depth slope; the clamp has no GLES counterpart.
    virtual void setDepthBias(float bias, float slopeScale, float clamp) = 0;
    // Buffer slot 0 feeds positions, slot 1 normals (mesh pipelines only).
    virtual void setVertexBuffer(const GLBuffer* buffer, int slot) = 0;
    // A few vertices given inline (16 bytes each) in place of a buffer.
    virtual void setVertexBytes(const void* bytes, std::size_t length, int slot) = 0;
    // Rewrites the frame constants block (slot 2) in place.
    virtual void setUniforms(const void* bytes, std::size_t length) = 0;

    virtual void draw(GLPrimitive primitive, int start, int count) = 0;
    // `count` 32-bit indices from `indexBuffer`, starting at index `start`.
    virtual void drawIndexed(GLPrimitive primitive, const GLBuffer& indexBuffer, int start, int count) = 0;
};

class GLRenderPass final : public GLRenderEncoder {
public:
    // Clears colour to `clearColor` and depth to 1 (the far plane).
    GLRenderPass(GLRenderTarget& target, std::array<float, 4> clearColor);
    ~GLRenderPass() override;
    GLRenderPass(const GLRenderPass&) = delete;
    GLRenderPass& operator=(const GLRenderPass&) = delete;

    void setPipeline(const GLPipeline& pipeline) override;
    void setDepthState(const GLDepthState& state) override;
    // Polygon offset for filled triangles: factor = slopeScale, units = bias.
    void setDepthBias(float bias, float slopeScale, float clamp) override;
    void setVertexBuffer(const GLBuffer* buffer, int slot) override;
    void setVertexBytes(const void* bytes, std::size_t length, int slot) override;
    void setUniforms(const void* bytes, std::size_t length) override;

    void draw(GLPrimitive primitive, int start, int count) override;
    void drawIndexed(GLPrimitive primitive, const GLBuffer& indexBuffer, int start, int count) override;

    // Resolves the samples into the readable picture; also done on destruction.
    void end();

private:
    void bindAttributes();

    GLRenderTarget& target_;
    const GLPipeline* pipeline_ = nullptr;
    unsigned vertexBuffers_[2] = {0, 0};  // buffer names; 0 = none
    unsigned vertexArray_ = 0;
    unsigned uniformBuffer_ = 0;
    std::size_t uniformCapacity_ = 0;
    bool ended_ = false;
};

}  // namespace morvo
