#pragma once

// The one block of constants every viewport program reads (std140, slot 2).
// 3-vectors take 16 bytes, as they do in the shaders.

#include "ui/viewport/ViewMath.h"

#include <cstddef>

namespace morvo {

struct FrameUniforms {
    Float4x4 viewProjection = Float4x4::identity();
    Float3 eye;
    Float4 color{1, 1, 1, 1};
    float pointSize = 7;
    float gridStep = 5;
    float gridExtent = 400;
    float pad0 = 0;
    Float4 sectionPlane;  // all zero: no section
    Float3 planeOrigin{0, 0, 0};
    Float3 planeU{1, 0, 0};
    Float3 planeV{0, 1, 0};
    float gridKind = 1.0f;  // 1.0 ground grid, 1.25 sketch-plane grid
    float dayCanvas = 0.0f;
};

static_assert(offsetof(FrameUniforms, eye) == 64);
static_assert(offsetof(FrameUniforms, color) == 80);
static_assert(offsetof(FrameUniforms, pointSize) == 96);
static_assert(offsetof(FrameUniforms, gridStep) == 100);
static_assert(offsetof(FrameUniforms, gridExtent) == 104);
static_assert(offsetof(FrameUniforms, sectionPlane) == 112);
static_assert(offsetof(FrameUniforms, planeOrigin) == 128);
static_assert(offsetof(FrameUniforms, planeU) == 144);
static_assert(offsetof(FrameUniforms, planeV) == 160);
static_assert(offsetof(FrameUniforms, gridKind) == 176);
static_assert(offsetof(FrameUniforms, dayCanvas) == 180);
static_assert(sizeof(FrameUniforms) == 192);

}  // namespace morvo
