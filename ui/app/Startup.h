#pragma once
// The result of the application's one start-up check: ready with the
// viewport renderer every window shares, or failed with the sentence the
// window shows in place of its content.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace morvo {

class GLDevice;
class ViewportRenderer;

inline const std::string kNoGraphicsDevice =
    "This computer has no OpenGL ES 3 graphics device, which Morvo.Co needs to draw the viewport.";
// "<opening> <reason>.<closing>"
inline const std::string kViewportStartOpening = "The viewport could not start on this computer.";
inline const std::string kViewportStartClosing =
    " If this build was copied or modified, its shader files may be missing.";

struct Startup {
    Startup() = default;
    // A failure sentence, or none with the ready renderer.
    Startup(std::optional<std::string> failureText, std::shared_ptr<ViewportRenderer> readyRenderer = nullptr)
        : failure(std::move(failureText)), renderer(std::move(readyRenderer)) {}

    std::optional<std::string> failure;
    std::shared_ptr<ViewportRenderer> renderer;

    bool ready() const { return !failure; }

    // Opens the graphics device and makes the viewport renderer on it, which
    // compiles the viewport's shader programs. Never throws: a missing device
    // or a renderer that cannot be made is a failure sentence.
    using DeviceMaker = std::function<std::shared_ptr<GLDevice>(std::string* error)>;
    static Startup probe();
    static Startup probe(const DeviceMaker& makeDevice);
};

}  // namespace morvo
