#include "platform/ui/host_sdl/GLCompositor.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace morvo::ui {

// Entry points looked up through the window system, so the toolkit never
// links the GL libraries itself.
struct GLCompositor::Functions {
#define MORVO_FN(name) decltype(&::name) name = nullptr;
#define MORVO_FNS(X)                                                                                          \
    X(glActiveTexture) X(glAttachShader) X(glBindTexture) X(glBindVertexArray) X(glBlendFunc) X(glClear)       \
    X(glClearColor) X(glCompileShader) X(glCreateProgram) X(glCreateShader) X(glDeleteProgram)                 \
    X(glDeleteShader) X(glDeleteTextures) X(glDeleteVertexArrays) X(glDisable) X(glDrawArrays) X(glEnable)     \
    X(glGenTextures) X(glGenVertexArrays) X(glGetError) X(glGetIntegerv) X(glGetProgramiv) X(glGetShaderiv)    \
    X(glGetString) X(glGetUniformLocation) X(glLinkProgram) X(glPixelStorei) X(glReadPixels) X(glScissor) X(glShaderSource) X(glBindFramebuffer) \
    X(glTexImage2D) X(glTexParameteri) X(glTexSubImage2D) X(glUniform1i) X(glUseProgram) X(glViewport)
    MORVO_FNS(MORVO_FN)
#undef MORVO_FN
};

namespace {

// One triangle covering the window, made from the vertex number. The layer's
// first row is the window's top row.
const char* vertexSource = R"(#version 300 es
out vec2 uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = vec2(p.x, 1.0 - p.y);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pixels that went up as RGBA bytes of a BGRA word come back with red and
// blue swapped; the shader swaps them back.
const char* fragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D layer;
uniform bool swapRedBlue;
in vec2 uv;
out vec4 colour;
void main() {
    vec4 c = texture(layer, uv);
    colour = swapRedBlue ? c.bgra : c;
}
)";

}  // namespace

std::unique_ptr<GLCompositor> GLCompositor::make(Lookup lookup, std::string* reason) {
    auto fail = [&](const char* why) -> std::unique_ptr<GLCompositor> {
        if (reason) *reason = why;
        return nullptr;
    };
    auto f = std::make_unique<Functions>();
    bool all = true;
#define MORVO_LOOKUP(name) all = (f->name = reinterpret_cast<decltype(&::name)>(lookup(#name))) && all;
    MORVO_FNS(MORVO_LOOKUP)
#undef MORVO_LOOKUP
    if (!all) return fail("The graphics driver lacks OpenGL ES 3 functions.");

    auto compile = [&](GLenum kind, const char* source) -> GLuint {
        GLuint s = f->glCreateShader(kind);
        f->glShaderSource(s, 1, &source, nullptr);
        f->glCompileShader(s);
        GLint ok = 0;
        f->glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            f->glDeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource), fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) f->glDeleteShader(vs);
        if (fs) f->glDeleteShader(fs);
        return fail("The graphics driver could not compile the window's shaders.");
    }
    GLuint program = f->glCreateProgram();
    f->glAttachShader(program, vs);
    f->glAttachShader(program, fs);
    f->glLinkProgram(program);
    f->glDeleteShader(vs);
    f->glDeleteShader(fs);
    GLint linked = 0;
    f->glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        f->glDeleteProgram(program);
        return fail("The graphics driver could not link the window's shaders.");
    }

    std::unique_ptr<GLCompositor> c(new GLCompositor());
    c->program_ = program;
    f->glUseProgram(program);
    f->glUniform1i(f->glGetUniformLocation(program, "layer"), 0);
    c->swapLocation_ = f->glGetUniformLocation(program, "swapRedBlue");
    f->glGenVertexArrays(1, &c->vao_);
    f->glGenTextures(1, &c->texture_);
    f->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &c->maxTexture_);
    const auto* extensions = reinterpret_cast<const char*>(f->glGetString(GL_EXTENSIONS));
    c->bgra_ = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
    c->f_ = std::move(f);
    return c;
}

GLCompositor::~GLCompositor() {
    if (!f_) return;
    f_->glDeleteTextures(1, &texture_);
    f_->glDeleteVertexArrays(1, &vao_);
    f_->glDeleteProgram(program_);
}

bool GLCompositor::uploadsBGRA() const { return bgra_; }

bool GLCompositor::upload(const gfx::Image& layer, const std::vector<gfx::Rect>& dirty, std::string* reason) {
    const int w = layer.width(), h = layer.height();
    if (w > maxTexture_ || h > maxTexture_) {
        if (reason) *reason = "The window is larger than the graphics driver can draw.";
        return false;
    }
    const GLenum format = bgra_ ? GL_BGRA_EXT : GL_RGBA;
    f_->glGetError();  // errors left by others are not ours
    f_->glActiveTexture(GL_TEXTURE0);
    f_->glBindTexture(GL_TEXTURE_2D, texture_);
    f_->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (w != textureW_ || h != textureH_ || dirty.empty()) {
        f_->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        f_->glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        f_->glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        f_->glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), w, h, 0, format, GL_UNSIGNED_BYTE, layer.data());
        f_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        f_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        f_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f_->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textureW_ = w;
        textureH_ = h;
    } else {
        // Only the changed rectangles, read in place from the whole layer.
        f_->glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
        for (const gfx::Rect& r : dirty) {
            int x0 = std::clamp(int(std::floor(r.minX())), 0, w), y0 = std::clamp(int(std::floor(r.minY())), 0, h);
            int x1 = std::clamp(int(std::ceil(r.maxX())), 0, w), y1 = std::clamp(int(std::ceil(r.maxY())), 0, h);
            if (x1 <= x0 || y1 <= y0) continue;
            f_->glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0);
            f_->glPixelStorei(GL_UNPACK_SKIP_ROWS, y0);
            f_->glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, format, GL_UNSIGNED_BYTE, layer.data());
        }
        f_->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        f_->glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        f_->glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }
    if (f_->glGetError() != GL_NO_ERROR) {
        textureW_ = textureH_ = 0;
        if (reason) *reason = "The graphics driver could not take the window's picture.";
        return false;
    }
    return true;
}

void GLCompositor::begin(int drawableWidth, int drawableHeight, gfx::Color background) {
    f_->glViewport(0, 0, drawableWidth, drawableHeight);
    f_->glDisable(GL_SCISSOR_TEST);
    f_->glDisable(GL_DEPTH_TEST);
    f_->glDisable(GL_BLEND);
    double a = std::clamp(background.alpha, 0.0, 1.0);
    f_->glClearColor(float(background.red / 255.0 * a), float(background.green / 255.0 * a),
                     float(background.blue / 255.0 * a), float(a));
    f_->glClear(GL_COLOR_BUFFER_BIT);
}

void GLCompositor::enterViewport(const ViewportArea& area) {
    // The device counts rows from the bottom.
    int y = area.drawableHeight - area.y - area.height;
    f_->glViewport(area.x, y, area.width, area.height);
    f_->glEnable(GL_SCISSOR_TEST);
    f_->glScissor(area.x, y, area.width, area.height);
}

void GLCompositor::leaveViewport() {
    f_->glDisable(GL_SCISSOR_TEST);
    f_->glDisable(GL_DEPTH_TEST);
    f_->glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLCompositor::drawLayer(int drawableWidth, int drawableHeight) {
    if (textureW_ <= 0) return;
    f_->glViewport(0, 0, drawableWidth, drawableHeight);
    f_->glUseProgram(program_);
    f_->glUniform1i(swapLocation_, bgra_ ? 0 : 1);
    f_->glActiveTexture(GL_TEXTURE0);
    f_->glBindTexture(GL_TEXTURE_2D, texture_);
    f_->glBindVertexArray(vao_);
    // The layer is premultiplied.
    f_->glEnable(GL_BLEND);
    f_->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f_->glDrawArrays(GL_TRIANGLES, 0, 3);
    f_->glDisable(GL_BLEND);
    f_->glBindVertexArray(0);
}

std::vector<uint8_t> GLCompositor::readPixels(int width, int height) const {
    std::vector<uint8_t> out(size_t(std::max(width, 0)) * std::max(height, 0) * 4);
    if (out.empty()) return out;
    f_->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f_->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

std::vector<gfx::Rect> changedRectangles(const gfx::Image& before, const gfx::Image& after) {
    std::vector<gfx::Rect> out;
    const int w = after.width(), h = after.height();
    if (before.width() != w || before.height() != h) return {{0, 0, double(w), double(h)}};
    constexpr int band = 16;
    for (int y0 = 0; y0 < h; y0 += band) {
        int y1 = std::min(h, y0 + band), x0 = w, x1 = -1;
        for (int y = y0; y < y1; ++y) {
            const uint32_t* a = before.data() + size_t(y) * w;
            const uint32_t* b = after.data() + size_t(y) * w;
            if (std::memcmp(a, b, size_t(w) * 4) == 0) continue;
            int l = 0, r = w - 1;
            while (a[l] == b[l]) ++l;
            while (a[r] == b[r]) --r;
            x0 = std::min(x0, l);
            x1 = std::max(x1, r);
        }
        if (x1 < 0) continue;
        gfx::Rect r{double(std::max(0, x0 - 1)), double(std::max(0, y0 - 1)), 0, 0};
        r.width = std::min(w, x1 + 2) - r.x;
        r.height = std::min(h, y1 + 1) - r.y;
        // Bands that touch and overlap across join into one rectangle.
        if (!out.empty()) {
            gfx::Rect& last = out.back();
            if (last.maxY() >= r.minY() && last.minX() <= r.maxX() && r.minX() <= last.maxX()) {
                double lx = std::min(last.minX(), r.minX()), rx = std::max(last.maxX(), r.maxX());
                last = {lx, last.minY(), rx - lx, r.maxY() - last.minY()};
                continue;
            }
        }
        out.push_back(r);
    }
    return out;
}

}  // namespace morvo::ui
