#pragma once

// The viewport's shader library: ten GLSL ES 3.00 stages ("solid_vertex" ...
// "point_fragment") compiled into the executable, forming five programs that
// all read FrameUniforms.

#include "platform/gl/GLDevice.h"

#include <memory>
#include <string>

namespace morvo {

std::shared_ptr<const GLShaderLibrary> viewportShaderLibrary();

// The process's headless device with the viewport's shader library as its
// default library; null with the reason in `error` when none can be made.
std::shared_ptr<GLDevice> makeViewportDevice(std::string* error = nullptr);

}  // namespace morvo
