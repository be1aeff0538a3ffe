#include "platform/gl/GLRenderPass.h"

#include <GLES3/gl3.h>

#include "platform/gl/GLEntryPoints.h"

#include <cstring>

namespace morvo {

namespace {

GLenum compareFunction(GLCompare compare) {
    switch (compare) {
    case GLCompare::never:
        return GL_NEVER;
    case GLCompare::less:
        return GL_LESS;
    case GLCompare::equal:
        return GL_EQUAL;
    case GLCompare::lessEqual:
        return GL_LEQUAL;
    case GLCompare::greater:
        return GL_GREATER;
    case GLCompare::notEqual:
        return GL_NOTEQUAL;
    case GLCompare::greaterEqual:
        return GL_GEQUAL;
    case GLCompare::always:
        return GL_ALWAYS;
    }
    return GL_ALWAYS;
}

GLenum primitiveMode(GLPrimitive primitive) {
    switch (primitive) {
    case GLPrimitive::points:
        return GL_POINTS;
    case GLPrimitive::lines:
        return GL_LINES;
    case GLPrimitive::lineStrip:
        return GL_LINE_STRIP;
    case GLPrimitive::triangles:
        return GL_TRIANGLES;
    case GLPrimitive::triangleStrip:
        return GL_TRIANGLE_STRIP;
    }
    return GL_TRIANGLES;
}

constexpr GLsizei kVectorStride = 16;  // 3-vectors are stored in 16 bytes

}  // namespace

std::shared_ptr<GLRenderTarget> GLRenderTarget::make(GLDevice& device, int width, int height) {
    if (width <= 0 || height <= 0 || !device.makeCurrent()) return nullptr;
    while (glGetError() != GL_NO_ERROR) {}
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (width > largest || height > largest) return nullptr;
    std::shared_ptr<GLRenderTarget> target(new GLRenderTarget(width, height));
    glGenRenderbuffers(1, &target->colorSamples_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->colorSamples_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kGLSampleCount, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &target->depthSamples_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depthSamples_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kGLSampleCount, GL_DEPTH_COMPONENT32F, width, height);
    glGenFramebuffers(1, &target->samplesFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, target->samplesFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->colorSamples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depthSamples_);
    const bool samplesComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenRenderbuffers(1, &target->resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &target->resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, target->resolveFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->resolveColor_);
    const bool resolveComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!samplesComplete || !resolveComplete || glGetError() != GL_NO_ERROR)
        return nullptr;  // the destructor releases what was made
    return target;
}

GLRenderTarget::~GLRenderTarget() {
    const GLuint framebuffers[] = {samplesFramebuffer_, resolveFramebuffer_};
    const GLuint renderbuffers[] = {colorSamples_, depthSamples_, resolveColor_};
    glDeleteFramebuffers(2, framebuffers);
    glDeleteRenderbuffers(3, renderbuffers);
    if (streamBuffer_) glDeleteBuffers(1, &streamBuffer_);
}

std::vector<std::uint8_t> GLRenderTarget::readPixels() const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * height_);
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<std::uint8_t> pixels(bottomUp.size());
    for (int y = 0; y < height_; ++y) std::memcpy(&pixels[y * row], &bottomUp[(height_ - 1 - y) * row], row);
    return pixels;
}

GLRenderPass::GLRenderPass(GLRenderTarget& target, std::array<float, 4> clearColor) : target_(target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.samplesFramebuffer_);
    glViewport(0, 0, target.width(), target.height());
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Attributes are set again for every draw: vertex arrays are not shared
    // between the contexts of windows.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
}

GLRenderPass::~GLRenderPass() {
    end();
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray_);
    if (uniformBuffer_) glDeleteBuffers(1, &uniformBuffer_);
}

void GLRenderPass::setPipeline(const GLPipeline& pipeline) {
    pipeline_ = &pipeline;
    glUseProgram(pipeline.program());
    if (pipeline.descriptor().blending) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    } else {
        glDisable(GL_BLEND);
    }
}

void GLRenderPass::setDepthState(const GLDepthState& state) {
    glDepthFunc(compareFunction(state.descriptor().compare));
    glDepthMask(state.descriptor().write ? GL_TRUE : GL_FALSE);
}

void GLRenderPass::setDepthBias(float bias, float slopeScale, float) {
    if (bias == 0 && slopeScale == 0) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        return;
    }
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(slopeScale, bias);
}

void GLRenderPass::setVertexBuffer(const GLBuffer* buffer, int slot) {
    if (slot == 0 || slot == 1) vertexBuffers_[slot] = buffer ? buffer->name() : 0;
}

void GLRenderPass::setVertexBytes(const void* bytes, std::size_t length, int slot) {
    if (slot != 0 && slot != 1) return;
    if (!target_.streamBuffer_) glGenBuffers(1, &target_.streamBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, target_.streamBuffer_);
    // New storage each time, so a draw still reading the old bytes is not waited for.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    vertexBuffers_[slot] = length ? target_.streamBuffer_ : 0;
}

void GLRenderPass::setUniforms(const void* bytes, std::size_t length) {
    if (!uniformBuffer_) {
        glGenBuffers(1, &uniformBuffer_);
        glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_);
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_DYNAMIC_DRAW);
        uniformCapacity_ = length;
    } else {
        glBindBuffer(GL_UNIFORM_BUFFER, uniformBuffer_);
        if (length > uniformCapacity_) {
            glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_DYNAMIC_DRAW);
            uniformCapacity_ = length;
        } else {
            glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(length), bytes);
        }
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, kGLFrameUniformsBinding, uniformBuffer_);
}

void GLRenderPass::bindAttributes() {
    const GLVertexLayout layout = pipeline_ ? pipeline_->descriptor().layout : GLVertexLayout::none;
    const int used = layout == GLVertexLayout::mesh ? 2 : layout == GLVertexLayout::linesAndPoints ? 1 : 0;
    for (int slot = 0; slot < 2; ++slot) {
        if (slot < used && vertexBuffers_[slot]) {
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffers_[slot]);
            glEnableVertexAttribArray(slot);
            glVertexAttribPointer(slot, 3, GL_FLOAT, GL_FALSE, kVectorStride, nullptr);
        } else {
            glDisableVertexAttribArray(slot);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLRenderPass::draw(GLPrimitive primitive, int start, int count) {
    if (!pipeline_ || count <= 0) return;
    bindAttributes();
    glDrawArrays(primitiveMode(primitive), start, count);
}

void GLRenderPass::drawIndexed(GLPrimitive primitive, const GLBuffer& indexBuffer, int start, int count) {
    if (!pipeline_ || count <= 0) return;
    bindAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.name());
    glDrawElements(primitiveMode(primitive), count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(start) * 4));
}

void GLRenderPass::end() {
    if (ended_) return;
    ended_ = true;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.samplesFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.resolveFramebuffer_);
    glBlitFramebuffer(0, 0, target_.width(), target_.height(), 0, 0, target_.width(), target_.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace morvo
