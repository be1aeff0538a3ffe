#pragma once

// The decisions of one viewport frame as plain functions: colours on the day
// canvas, the grid's plane and spacing, tint runs, the overlay's layer table
// and the grip's geometry. The renderer's encodeFrame draws from them.

#include "platform/gl/GLRenderPass.h"
#include "ui/viewport/MeshData.h"
#include "ui/viewport/SketchOverlay.h"
#include "ui/viewport/ViewportRenderer.h"

#include <optional>
#include <string_view>
#include <vector>

namespace morvo {

// Darkens light colours so they read on the white day canvas; alpha stays.
// Identity on the night canvas.
Float4 dayAdjusted(bool day, Float4 colour);

// The grid spacing at least `minimumPixels` wide on screen: 1, 2 or 5 times a
// power of ten, within 0.01 ... 10000; 5 when `pixelsPerUnit` is not a
// positive finite number.
float niceGridStep(float pixelsPerUnit, float minimumPixels);

// Drawable pixels one model unit along `u` spans at `origin`; 4 when either
// end is at or behind the eye.
float pixelsPerUnit(const Float4x4& viewProjection, Float3 origin, Float3 u, double width, double height);

struct GridParameters {
    float modelSize = 100;  // the mesh's diagonal, at least 20
    Float3 origin{0, 0, 0};
    Float3 u{1, 0, 0};
    Float3 v{0, 1, 0};
    float kind = 1.0f;  // 1.0 ground, 1.25 sketch plane
    float extent = 400;
    float step = 5;
};

// The grid of a frame: on the ground just under the model, or on the sketch
// plane; spacing fixed by the user or chosen for the zoom.
GridParameters gridParameters(const MeshData* mesh, const std::optional<ViewportRenderer::GridPlane>& sketchPlane,
                              float cameraDistance, std::optional<float> fixedStep, const Float4x4& viewProjection,
                              double width, double height, float backingScale);

// Face tints as runs of the index list: a later tint of the same face wins,
// and neighbouring faces of one colour whose runs touch share one draw.
std::vector<ViewportRenderer::TintRun> tintRunsFor(const MeshData& mesh,
                                                   const std::vector<ViewportRenderer::FaceColor>& tints);

struct OverlayLayerPass {
    std::string_view key;
    const SketchOverlay::Layer SketchOverlay::*field;
    Float4 color;
    bool dayAdjusted;
    GLPrimitive primitive;  // lines or points
    float pointSize;
};

// The overlay's layers in drawing order. Tool paths are drawn here only when
// no model is shown; with a model they are drawn depth-tested with it.
std::vector<OverlayLayerPass> overlayLayerPasses(Float4 sketchCurveColor, bool withModel);

// The tool-path layers drawn with the model, in order, with their colours.
struct ToolPathPass {
    std::string_view key;
    const SketchOverlay::Layer SketchOverlay::*field;
    Float4 color;
};
const std::vector<ToolPathPass>& toolPathPasses();

struct GripGeometry {
    std::vector<Float3> lines;  // line list: shaft, drag guide dashes, cross
    std::vector<Float3> cone;   // triangle list, 32 triangles
    Float4 color;
    bool solid = true;  // cone and dot drawn (night canvas only)
};

GripGeometry gripGeometry(const ViewportRenderer::Grip& grip, float cameraDistance,
                          const std::optional<Float3>& dragOrigin, bool day, bool hovered);

}  // namespace morvo
