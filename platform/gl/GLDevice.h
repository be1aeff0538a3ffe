#pragma once

// The 3-D graphics device: one EGL display and one OpenGL ES 3.0 context per
// process, used on the main thread only. Callers see these small objects and
// never an EGL or GL type.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

// A shader that does not compile or link, carrying the driver's own log.
class GLError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Named GLSL ES 3.00 stages ("solid_vertex", "solid_fragment", ...) compiled
// into the executable; a pipeline names one vertex and one fragment stage.
struct GLShaderLibrary {
    std::map<std::string, std::string, std::less<>> stages;

    const std::string* stage(std::string_view name) const;
};

// Device memory holding a copy of an array's bytes, laid out as given.
class GLBuffer {
public:
    ~GLBuffer();
    GLBuffer(const GLBuffer&) = delete;
    GLBuffer& operator=(const GLBuffer&) = delete;

    unsigned name() const { return name_; }
    std::size_t length() const { return length_; }

private:
    friend class GLDevice;
    GLBuffer(unsigned name, std::size_t length) : name_(name), length_(length) {}
    unsigned name_;
    std::size_t length_;
};

// How a pipeline reads its vertices.
enum class GLVertexLayout {
    none,            // vertices generated from gl_VertexID, no buffers
    mesh,            // attribute 0 position (buffer 0), attribute 1 normal (buffer 1)
    linesAndPoints,  // attribute 0 position (buffer 0)
};

struct GLPipelineDescriptor {
    std::string vertexFunction;
    std::string fragmentFunction;
    GLVertexLayout layout = GLVertexLayout::none;
    bool blending = false;
};

// A linked vertex + fragment program. Pipelines of the same two stages share
// one, and the process keeps it for later renderers.
class GLProgram {
public:
    explicit GLProgram(unsigned name) : name_(name) {}
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;
    unsigned name() const { return name_; }

private:
    unsigned name_;
};

// A linked program with its vertex layout and blend flag.
class GLPipeline {
public:
    GLPipeline(std::shared_ptr<const GLProgram> program, GLPipelineDescriptor descriptor)
        : program_(std::move(program)), descriptor_(std::move(descriptor)) {}

    unsigned program() const { return program_->name(); }
    const GLPipelineDescriptor& descriptor() const { return descriptor_; }

private:
    std::shared_ptr<const GLProgram> program_;
    GLPipelineDescriptor descriptor_;
};

enum class GLCompare { never, less, equal, lessEqual, greater, notEqual, greaterEqual, always };

struct GLDepthDescriptor {
    GLCompare compare = GLCompare::always;
    bool write = false;

    bool operator==(const GLDepthDescriptor&) const = default;
};

class GLDepthState {
public:
    explicit GLDepthState(GLDepthDescriptor descriptor) : descriptor_(descriptor) {}
    const GLDepthDescriptor& descriptor() const { return descriptor_; }

private:
    GLDepthDescriptor descriptor_;
};

// Work is submitted in order on the one context; the queue stands for the
// device's readiness to take it.
class GLCommandQueue {
public:
    // Blocks until everything submitted so far has finished.
    void waitUntilCompleted();
};

// Formats every render target uses: colour RGBA8 (no sRGB encoding), depth
// 32-bit float, 4 samples per pixel.
inline constexpr int kGLSampleCount = 4;

// The slot of the frame constants block every program reads.
inline constexpr unsigned kGLFrameUniformsBinding = 2;

class GLDevice {
public:
    // The process's device on Mesa's surfaceless platform (no window, no X
    // server). `library` becomes the device's default shader library; a null
    // library makes a device without one. Returns null, with the reason in
    // `error`, when no EGL display or GLES 3 context can be made.
    static std::shared_ptr<GLDevice> makeHeadless(std::shared_ptr<const GLShaderLibrary> library,
                                                  std::string* error = nullptr);

    // In a windowed run, the device on the context the window system made and
    // made current on this thread (one per process, made current on each
    // window's surface in turn). Null, with the reason, when none is current.
    static std::shared_ptr<GLDevice> adoptCurrent(std::shared_ptr<const GLShaderLibrary> library,
                                                  std::string* error = nullptr);

    // Makes the device's context current on this thread; false when it cannot.
    bool makeCurrent();

    // Clears a rectangle of the framebuffer now bound (pixels, rows counted
    // from the bottom) to `colour`, the rest untouched.
    void clearPixels(int x, int y, int width, int height, std::array<float, 4> colour);

    // Copies a picture (RGBA bytes, top row first) into the framebuffer now
    // bound, with its lower left corner at (x, y) counted from the bottom;
    // false when the device or its context cannot take it.
    bool drawPixels(int x, int y, int width, int height, const std::vector<std::uint8_t>& rgba);

    // The renderer's name as the driver reports it ("llvmpipe (...)").
    std::string rendererName() const;

    std::shared_ptr<const GLShaderLibrary> defaultLibrary() const { return library_; }

    // Null when the context cannot be made current.
    std::shared_ptr<GLCommandQueue> makeCommandQueue();

    // A buffer holding a copy of `length` bytes; null for an empty array or when
    // the device cannot allocate it.
    std::shared_ptr<GLBuffer> makeBuffer(const void* bytes, std::size_t length);

    // Compiles and links the descriptor's stages from `library` (once per
    // process for the same two sources). Throws
    // GLError with the driver's log when a stage is missing or fails.
    std::shared_ptr<GLPipeline> makePipeline(const GLShaderLibrary& library, const GLPipelineDescriptor& descriptor);

    // Null when the context cannot be made current.
    std::shared_ptr<GLDepthState> makeDepthState(const GLDepthDescriptor& descriptor);

    struct Context;
    GLDevice(std::shared_ptr<Context> context, std::shared_ptr<const GLShaderLibrary> library)
        : context_(std::move(context)), library_(std::move(library)) {}

private:
    std::shared_ptr<Context> context_;
    std::shared_ptr<const GLShaderLibrary> library_;
};

}  // namespace morvo
