#include "platform/gl/GLDevice.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "platform/gl/GLEntryPoints.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace morvo {

struct GLDevice::Context {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // A context adopted from the window system is made current on the
    // surfaces it had; our own needs none.
    EGLSurface draw = EGL_NO_SURFACE, read = EGL_NO_SURFACE;
    // Linked programs by (vertex source, fragment source).
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const GLProgram>> programs;

    bool makeCurrent() const {
        if (eglGetCurrentContext() == context) return true;
        return eglMakeCurrent(display, draw, read, context) == EGL_TRUE;
    }
};

namespace {

std::string eglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

bool hasExtension(const char* list, std::string_view name) {
    if (!list) return false;
    std::string_view all(list);
    std::size_t at = 0;
    while ((at = all.find(name, at)) != std::string_view::npos) {
        const std::size_t end = at + name.size();
        if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' ')) return true;
        at = end;
    }
    return false;
}

// Made once and kept for the life of the process: buffers and programs may
// still be released while static objects are torn down.
std::shared_ptr<GLDevice::Context> processContext(std::string& error) {
    static std::once_flag once;
    static std::shared_ptr<GLDevice::Context> made;
    static std::string failure;
    std::call_once(once, [] {
        const char* reason = nullptr;
        if (!gl::loadEntryPoints(&reason)) {
            failure = reason;
            return;
        }
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
            failure = "EGL has no surfaceless platform";
            return;
        }
        EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) {
            failure = eglFailure("No EGL display");
            return;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            failure = eglFailure("EGL could not be initialised");
            return;
        }
        if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
            failure = "EGL cannot make a context current without a surface";
            eglTerminate(display);
            return;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            failure = eglFailure("EGL has no OpenGL ES");
            eglTerminate(display);
            return;
        }
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
            config = nullptr;  // configless contexts are fine for offscreen targets
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT) {
            failure = eglFailure("No OpenGL ES 3 context");
            eglTerminate(display);
            return;
        }
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            failure = eglFailure("The OpenGL ES 3 context cannot be made current");
            eglDestroyContext(display, context);
            eglTerminate(display);
            return;
        }
        auto result = std::make_shared<GLDevice::Context>();
        result->display = display;
        result->context = context;
        made = result;
    });
    if (!made) error = failure;
    return made;
}

// A shader's or program's info log, as the driver wrote it.
std::string infoLog(GLuint object, void (*lengthOf)(GLuint, GLenum, GLint*),
                    void (*logOf)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    lengthOf(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    GLsizei written = 0;
    logOf(object, static_cast<GLsizei>(log.size()), &written, log.data());
    log.resize(static_cast<std::size_t>(std::max(written, 0)));
    return log;
}

GLuint compileStage(GLenum kind, const std::string& name, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    if (!shader) throw GLError("Shader \"" + name + "\" could not be created");
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::string log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        throw GLError("Shader \"" + name + "\" failed to compile: " + log);
    }
    return shader;
}

}  // namespace

const std::string* GLShaderLibrary::stage(std::string_view name) const {
    auto found = stages.find(name);
    return found == stages.end() ? nullptr : &found->second;
}

GLBuffer::~GLBuffer() {
    if (name_) glDeleteBuffers(1, &name_);
}

GLProgram::~GLProgram() {
    if (name_) glDeleteProgram(name_);
}

void GLCommandQueue::waitUntilCompleted() { glFinish(); }

std::shared_ptr<GLDevice> GLDevice::makeHeadless(std::shared_ptr<const GLShaderLibrary> library, std::string* error) {
    std::string failure;
    auto context = processContext(failure);
    if (!context) {
        if (error) *error = failure;
        return nullptr;
    }
    return std::make_shared<GLDevice>(std::move(context), std::move(library));
}

std::shared_ptr<GLDevice> GLDevice::adoptCurrent(std::shared_ptr<const GLShaderLibrary> library, std::string* error) {
    const char* reason = nullptr;
    if (!gl::loadEntryPoints(&reason)) {
        if (error) *error = reason;
        return nullptr;
    }
    EGLContext current = eglGetCurrentContext();
    if (current == EGL_NO_CONTEXT) {
        if (error) *error = "No OpenGL ES context is current";
        return nullptr;
    }
    // The same context keeps one record, so its linked programs are shared.
    static std::vector<std::weak_ptr<Context>> adopted;
    std::shared_ptr<Context> context;
    for (auto& weak : adopted)
        if (auto known = weak.lock(); known && known->context == current) context = known;
    if (!context) {
        context = std::make_shared<Context>();
        context->display = eglGetCurrentDisplay();
        context->context = current;
        adopted.push_back(context);
    }
    context->draw = eglGetCurrentSurface(EGL_DRAW);
    context->read = eglGetCurrentSurface(EGL_READ);
    return std::make_shared<GLDevice>(std::move(context), std::move(library));
}

bool GLDevice::makeCurrent() { return context_->makeCurrent(); }

void GLDevice::clearPixels(int x, int y, int width, int height, std::array<float, 4> colour) {
    if (width <= 0 || height <= 0 || !context_->makeCurrent()) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour[0], colour[1], colour[2], colour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

bool GLDevice::drawPixels(int x, int y, int width, int height, const std::vector<std::uint8_t>& rgba) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<std::size_t>(height)) return false;
    if (!context_->makeCurrent()) return false;
    std::vector<std::uint8_t> bottomUp(rgba.size());
    for (int r = 0; r < height; ++r)
        std::memcpy(&bottomUp[r * row], &rgba[static_cast<std::size_t>(height - 1 - r) * row], row);
    GLint drawFramebuffer = 0, readFramebuffer = 0, boundTexture = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
        glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The caller's bindings are put back: a window compositor draws on after this.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glDeleteFramebuffers(1, &framebuffer);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glDeleteTextures(1, &texture);
    return complete && glGetError() == GL_NO_ERROR;
}

std::string GLDevice::rendererName() const {
    if (!context_->makeCurrent()) return {};
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

std::shared_ptr<GLCommandQueue> GLDevice::makeCommandQueue() {
    if (!context_->makeCurrent()) return nullptr;
    return std::make_shared<GLCommandQueue>();
}

std::shared_ptr<GLBuffer> GLDevice::makeBuffer(const void* bytes, std::size_t length) {
    if (length == 0 || !bytes || length > static_cast<std::size_t>(PTRDIFF_MAX) || !context_->makeCurrent())
        return nullptr;
    while (glGetError() != GL_NO_ERROR) {}
    GLuint name = 0;
    glGenBuffers(1, &name);
    if (!name) return nullptr;
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(length), bytes, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteBuffers(1, &name);
        return nullptr;
    }
    return std::shared_ptr<GLBuffer>(new GLBuffer(name, length));
}

std::shared_ptr<GLPipeline> GLDevice::makePipeline(const GLShaderLibrary& library,
                                                   const GLPipelineDescriptor& descriptor) {
    if (!context_->makeCurrent()) throw GLError("The OpenGL ES context cannot be made current");
    const std::string* vertexSource = library.stage(descriptor.vertexFunction);
    if (!vertexSource) throw GLError("Shader \"" + descriptor.vertexFunction + "\" is not in the library");
    const std::string* fragmentSource = library.stage(descriptor.fragmentFunction);
    if (!fragmentSource) throw GLError("Shader \"" + descriptor.fragmentFunction + "\" is not in the library");

    auto key = std::make_pair(*vertexSource, *fragmentSource);
    if (auto cached = context_->programs.find(key); cached != context_->programs.end())
        return std::make_shared<GLPipeline>(cached->second, descriptor);

    GLuint vertex = compileStage(GL_VERTEX_SHADER, descriptor.vertexFunction, *vertexSource);
    GLuint fragment = 0;
    try {
        fragment = compileStage(GL_FRAGMENT_SHADER, descriptor.fragmentFunction, *fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    GLuint name = glCreateProgram();
    if (name) {
        glAttachShader(name, vertex);
        glAttachShader(name, fragment);
        glLinkProgram(name);
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!name) throw GLError("Program \"" + descriptor.vertexFunction + "\" could not be created");
    auto program = std::make_shared<const GLProgram>(name);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (!linked)
        throw GLError("Program \"" + descriptor.vertexFunction + "\" + \"" + descriptor.fragmentFunction +
                      "\" failed to link: " + infoLog(name, glGetProgramiv, glGetProgramInfoLog));
    // GLSL ES 3.00 cannot name a binding point in the source.
    const GLuint block = glGetUniformBlockIndex(name, "FrameUniforms");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(name, block, kGLFrameUniformsBinding);
    context_->programs.emplace(std::move(key), program);
    return std::make_shared<GLPipeline>(std::move(program), descriptor);
}

std::shared_ptr<GLDepthState> GLDevice::makeDepthState(const GLDepthDescriptor& descriptor) {
    if (!context_->makeCurrent()) return nullptr;
    return std::make_shared<GLDepthState>(descriptor);
}

}  // namespace morvo
