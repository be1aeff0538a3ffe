// One frame of the viewport: what is drawn, in which order and colour. The
// same encoding draws on screen and into offscreen pictures.
#include "ui/viewport/ViewportFrame.h"

#include "ui/viewport/FrameUniforms.h"
#include "ui/viewport/ViewportPalette.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace morvo {

namespace palette = viewport_palette;

Float4 dayAdjusted(bool day, Float4 c) {
    if (!day) return c;
    const float luminance = 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
    if (luminance > 0.82f) return {0.22f * c.x, 0.22f * c.y, 0.26f * c.z, c.w};
    if (luminance > 0.55f) return {0.66f * c.x, 0.6f * c.y, 0.55f * c.z, c.w};
    return c;
}

float niceGridStep(float pixelsPerUnit, float minimumPixels) {
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return 5;
    const double smallest = double(minimumPixels) / pixelsPerUnit;
    const double decade = std::pow(10.0, std::floor(std::log10(std::max(smallest, 0.0001))));
    double step = decade;
    for (double scale = decade;; scale *= 10) {
        const double candidates[] = {scale, 2 * scale, 5 * scale};
        const auto found =
            std::find_if(std::begin(candidates), std::end(candidates), [&](double c) { return c >= smallest; });
        if (found != std::end(candidates)) {
            step = *found;
            break;
        }
        if (!std::isfinite(scale)) break;
    }
    return static_cast<float>(std::clamp(step, 0.01, 10000.0));
}

float pixelsPerUnit(const Float4x4& viewProjection, Float3 origin, Float3 u, double width, double height) {
    const Float3 end = origin + u;
    const Float4 a = viewProjection * Float4{origin.x, origin.y, origin.z, 1};
    const Float4 b = viewProjection * Float4{end.x, end.y, end.z, 1};
    if (!(a.w > 1e-6f) || !(b.w > 1e-6f)) return 4;
    const double dx = (double(b.x) / b.w - double(a.x) / a.w) * width * 0.5;
    const double dy = (double(b.y) / b.w - double(a.y) / a.w) * height * 0.5;
    return static_cast<float>(std::hypot(dx, dy));
}

GridParameters gridParameters(const MeshData* mesh, const std::optional<ViewportRenderer::GridPlane>& sketchPlane,
                              float cameraDistance, std::optional<float> fixedStep, const Float4x4& viewProjection,
                              double width, double height, float backingScale) {
    GridParameters grid;
    float baseHeight = 0;
    if (mesh) {
        grid.modelSize = std::max(length(mesh->boundsMax - mesh->boundsMin), 20.0f);
        baseHeight = mesh->boundsMin.z;
    }
    if (sketchPlane) {
        grid.origin = sketchPlane->origin;
        grid.u = sketchPlane->u;
        grid.v = sketchPlane->v;
        grid.kind = 1.25f;
    } else {
        // Just under the model, so the ground never shows through its base.
        grid.origin = {0, 0, baseHeight - 0.002f * grid.modelSize};
    }
    grid.extent = std::max({2.5f * grid.modelSize, 3 * cameraDistance, 60.0f});
    grid.step = fixedStep ? *fixedStep
                          : niceGridStep(pixelsPerUnit(viewProjection, grid.origin, grid.u, width, height),
                                         12 * backingScale);
    return grid;
}

std::vector<ViewportRenderer::TintRun> tintRunsFor(const MeshData& mesh,
                                                   const std::vector<ViewportRenderer::FaceColor>& tints) {
    std::map<std::int64_t, Float4> colourOf;
    for (const auto& tint : tints) colourOf[tint.faceId] = tint.color;
    std::vector<MeshData::FaceRange> faces = mesh.faces;
    std::stable_sort(faces.begin(), faces.end(),
                     [](const auto& a, const auto& b) { return a.indexStart < b.indexStart; });
    std::vector<ViewportRenderer::TintRun> runs;
    for (const auto& face : faces) {
        const auto found = colourOf.find(face.faceId);
        if (found == colourOf.end()) continue;
        if (!runs.empty() && runs.back().color == found->second &&
            runs.back().start + runs.back().count == face.indexStart) {
            runs.back().count += face.indexCount;
        } else {
            runs.push_back({face.indexStart, face.indexCount, found->second});
        }
    }
    return runs;
}

std::vector<OverlayLayerPass> overlayLayerPasses(Float4 sketchCurveColor, bool withModel) {
    using O = SketchOverlay;
    constexpr GLPrimitive lines = GLPrimitive::lines, points = GLPrimitive::points;
    std::vector<OverlayLayerPass> passes{
        {"curves", &O::curves, sketchCurveColor, true, lines, 7},
        {"construction", &O::construction, palette::constructionColor, true, lines, 7},
        {"hovered", &O::hovered, palette::hoverColor, true, lines, 7},
        {"selectedCurves", &O::selectedCurves, palette::selectedCurveColor, true, lines, 7},
        {"toolDim", &O::toolDim, palette::toolDimColor, true, lines, 7},
        {"preview", &O::preview, palette::previewColor, true, lines, 7},
    };
    if (!withModel)
        for (const ToolPathPass& tool : toolPathPasses()) passes.push_back({tool.key, tool.field, tool.color, true, lines, 7});
    const OverlayLayerPass rest[] = {
        {"guides", &O::guides, palette::toolRapidsColor, true, lines, 7},
        {"toolMarker", &O::toolMarker, palette::toolMarkerColor, true, lines, 7},
        {"holeGhost", &O::holeGhost, palette::holeGhostColor, true, lines, 7},
        {"snapMarker", &O::snapMarker, palette::levelColor, true, lines, 7},
        {"doomed", &O::doomed, palette::doomedColor, false, lines, 7},
        {"pickedRegions", &O::pickedRegions, palette::pickedRegionColor, true, lines, 7},
        {"blamed", &O::blamed, palette::blamedColor, true, lines, 7},
        {"points", &O::points, sketchCurveColor, true, points, 7},
        {"selectedPoints", &O::selectedPoints, palette::selectedCurveColor, true, points, 10},
        {"grips", &O::grips, palette::selectedCurveColor, true, points, 9},
    };
    passes.insert(passes.end(), std::begin(rest), std::end(rest));
    return passes;
}

const std::vector<ToolPathPass>& toolPathPasses() {
    using O = SketchOverlay;
    static const std::vector<ToolPathPass> passes{
        {"toolCuts", &O::toolCuts, palette::toolCutsColor},
        {"toolLeads", &O::toolLeads, palette::toolLeadsColor},
        {"toolPlunges", &O::toolPlunges, palette::toolPlungesColor},
        {"toolRapids", &O::toolRapids, palette::toolRapidsColor},
    };
    return passes;
}

GripGeometry gripGeometry(const ViewportRenderer::Grip& grip, float cameraDistance,
                          const std::optional<Float3>& dragOrigin, bool day, bool hovered) {
    GripGeometry out;
    const float arrow = 0.09f * cameraDistance;
    const Float3 axis = grip.axis;
    const Float3 tip = grip.anchor + axis * arrow;
    const Float3 base = tip - axis * (0.26f * arrow);
    const float radius = 0.09f * arrow;
    const Float3 across = std::abs(axis.z) > 0.9f ? Float3(1, 0, 0) : Float3(0, 0, 1);
    const Float3 p1 = normalize(cross(axis, across));
    const Float3 p2 = normalize(cross(axis, p1));

    constexpr int kSteps = 16;
    std::vector<Float3> ring;
    for (int i = 0; i <= kSteps; ++i) {
        const float theta = 2 * kViewPi * float(i) / kSteps;
        ring.push_back(base + (p1 * std::cos(theta) + p2 * std::sin(theta)) * radius);
    }
    for (int i = 0; i < kSteps; ++i) {
        out.cone.insert(out.cone.end(), {tip, ring[i], ring[i + 1]});
        out.cone.insert(out.cone.end(), {base, ring[i + 1], ring[i]});
    }

    if (!day) out.lines.insert(out.lines.end(), {grip.anchor, base});
    if (dragOrigin) {
        for (int k = 0; k < 12; ++k)
            out.lines.insert(out.lines.end(), {grip.anchor + axis * (-3 * arrow + 0.5f * arrow * k),
                                               grip.anchor + axis * (-2.75f * arrow + 0.5f * arrow * k)});
        const float arm = 0.256f * arrow;
        out.lines.insert(out.lines.end(), {*dragOrigin + p1 * arm, *dragOrigin - p1 * arm, *dragOrigin + p2 * arm,
                                           *dragOrigin - p2 * arm});
    }
    out.color = day ? (hovered ? palette::gripHoverColorDay : palette::gripColorDay)
                    : (hovered ? palette::gripHoverColorNight : palette::gripColorNight);
    out.solid = !day;
    return out;
}

std::vector<ViewportRenderer::FaceColor> ViewportRenderer::highlights() const {
    std::vector<FaceColor> list;
    if (style == Style::wireframe) return list;
    const bool day = canvasDay_;
    list.insert(list.end(), flaggedFaces.begin(), flaggedFaces.end());
    const Float4 selected = day ? palette::selectedFaceColorDay : palette::selectedFaceColorNight;
    for (std::int64_t id : selectedFaceIds) list.push_back({id, selected});
    if (hover && hover->kind == HoverTarget::Kind::face)
        list.push_back({hover->id, day ? palette::hoverFaceColorDay : palette::hoverFaceColorNight});
    const Float4 body = day ? palette::bodyColorDay : palette::bodyColorNight;
    if (gripHovered)
        for (std::int64_t id : movedFaceIds)
            if (!selectedFaceIds.count(id)) list.push_back({id, body});
    for (std::int64_t id : bodyFaceIds) list.push_back({id, body});
    if (levelFaceId) list.push_back({*levelFaceId, palette::levelColor});
    return list;
}

void ViewportRenderer::encodeFrame(GLRenderEncoder& encoder, double width, double height) {
    prepareDevice();
    if (!device_ || !solidPipeline_) return;
    const bool day = canvasDay_;

    // 1. The frame's block; every draw sends the block as it stands.
    FrameUniforms block;
    block.viewProjection = viewProjection(width, height);
    block.eye = camera.eye();
    block.color = palette::partColor;
    block.sectionPlane = sectionPlane_.value_or(Float4{});
    block.dayCanvas = day ? 1.0f : 0.0f;
    auto drawIn = [&](Float4 colour, GLPrimitive primitive, int start, int count) {
        block.color = colour;
        encoder.setUniforms(&block, sizeof block);
        encoder.draw(primitive, start, count);
    };
    auto drawIndexedIn = [&](Float4 colour, const GLBuffer& indices, std::int64_t start, std::int64_t count) {
        block.color = colour;
        encoder.setUniforms(&block, sizeof block);
        encoder.drawIndexed(GLPrimitive::triangles, indices, static_cast<int>(start), static_cast<int>(count));
    };

    // 2. Backdrop.
    encoder.setDepthState(*overlayDepthState_);
    encoder.setPipeline(*backdropPipeline_);
    drawIn(block.color, GLPrimitive::triangles, 0, 3);

    // 3. Grid parameters.
    const GridParameters grid = gridParameters(mesh_ ? &*mesh_ : nullptr, sketchGridPlane, camera.distance,
                                               fixedGridStep, block.viewProjection, width, height, backingScale);
    block.planeOrigin = grid.origin;
    block.planeU = grid.u;
    block.planeV = grid.v;
    block.gridKind = grid.kind;
    block.gridExtent = grid.extent;
    if (grid.step != visibleGridStep) {
        visibleGridStep = grid.step;
        if (onGridStep) onGridStep(grid.step);
    }
    block.gridStep = grid.step;

    // 4. Ground grid.
    if (!sketchGridPlane) {
        encoder.setDepthState(*depthState_);
        encoder.setPipeline(*groundPipeline_);
        drawIn(block.color, GLPrimitive::triangleStrip, 0, 4);
    }

    // 5. The model.
    const MeshBuffers& buffers = meshBuffers_;
    if (mesh_ && buffers.position && buffers.normal && buffers.index && !mesh_->indices.empty()) {
        encoder.setDepthState(*depthState_);
        encoder.setDepthBias(2, 2, 0);  // faces behind their edges
        encoder.setPipeline(*solidPipeline_);
        encoder.setVertexBuffer(buffers.position.get(), 0);
        encoder.setVertexBuffer(buffers.normal.get(), 1);
        if (style != Style::wireframe) {
            const Float4 fill = dimSolid                   ? palette::dimColor
                                : style == Style::massing ? palette::massingColor
                                                          : palette::partColor;
            drawIndexedIn(fill, *buffers.index, 0, static_cast<std::int64_t>(mesh_->indices.size()));
            if (!faceTints.empty()) {
                if (!tintRuns) tintRuns = tintRunsFor(*mesh_, faceTints);
                for (const TintRun& run : *tintRuns) drawIndexedIn(run.color, *buffers.index, run.start, run.count);
            }
            for (const FaceColor& entry : highlights()) {
                const auto face = std::find_if(mesh_->faces.begin(), mesh_->faces.end(),
                                               [&](const MeshData::FaceRange& f) { return f.faceId == entry.faceId; });
                if (face != mesh_->faces.end())
                    drawIndexedIn(entry.color, *buffers.index, face->indexStart, face->indexCount);
            }
        }
        encoder.setDepthBias(0, 0, 0);
        if (buffers.edge) {
            encoder.setPipeline(*edgePipeline_);
            encoder.setVertexBuffer(buffers.edge.get(), 0);
            const Float4 plain = style == Style::wireframe ? palette::edgeColorWireframe
                                 : style == Style::massing ? palette::edgeColorMassing
                                                           : palette::edgeColorSolid;
            for (const MeshData::EdgeLine& edge : mesh_->edges) {
                const bool hovered = hover && hover->kind == HoverTarget::Kind::edge && hover->id == edge.edgeId;
                const Float4 colour = hovered                              ? palette::hoverColor
                                      : selectedEdgeIds.count(edge.edgeId) ? palette::selectedEdgeColor
                                                                           : plain;
                drawIn(colour, GLPrimitive::lineStrip, static_cast<int>(edge.vertexStart),
                       static_cast<int>(edge.vertexCount));
            }
        }
    }

    // 6. The ghost: tested against the model, writing no depth.
    const MeshBuffers& ghostBuffers = ghostBuffers_;
    if (ghost_ && ghostBuffers.position && ghostBuffers.normal && ghostBuffers.index) {
        encoder.setDepthState(*ghostDepthState_);
        encoder.setDepthBias(6, 6, 0);
        encoder.setPipeline(*ghostPipeline_);
        encoder.setVertexBuffer(ghostBuffers.position.get(), 0);
        encoder.setVertexBuffer(ghostBuffers.normal.get(), 1);
        drawIndexedIn(ghostTint, *ghostBuffers.index, 0, static_cast<std::int64_t>(ghost_->indices.size()));
        encoder.setDepthBias(0, 0, 0);
        if (ghostBuffers.edge) {
            encoder.setPipeline(*edgePipeline_);
            encoder.setVertexBuffer(ghostBuffers.edge.get(), 0);
            for (const MeshData::EdgeLine& edge : ghost_->edges)
                drawIn(palette::ghostEdgeColor, GLPrimitive::lineStrip, static_cast<int>(edge.vertexStart),
                       static_cast<int>(edge.vertexCount));
        }
        encoder.setDepthState(*depthState_);
    }

    auto layerBuffer = [&](std::string_view key) -> const GLBuffer* {
        const auto found = overlayBuffers_.find(key);
        return found == overlayBuffers_.end() ? nullptr : found->second.get();
    };

    // 7. Tool paths with the model, depth-tested against it in their own colours.
    if (mesh_) {
        encoder.setDepthState(*depthState_);
        encoder.setPipeline(*edgePipeline_);
        for (const ToolPathPass& tool : toolPathPasses()) {
            const auto& points = overlay_.*tool.field;
            const GLBuffer* buffer = layerBuffer(tool.key);
            if (points.empty() || !buffer) continue;
            encoder.setVertexBuffer(buffer, 0);
            drawIn(tool.color, GLPrimitive::lines, 0, static_cast<int>(points.size()));
        }
    }

    // 8. Cosmetic threads.
    if (const GLBuffer* buffer = layerBuffer("threads"); buffer && !overlay_.threads.empty()) {
        encoder.setDepthState(*depthState_);
        encoder.setPipeline(*edgePipeline_);
        encoder.setVertexBuffer(buffer, 0);
        drawIn(palette::threadColor, GLPrimitive::lines, 0, static_cast<int>(overlay_.threads.size()));
    }

    // 9. Everything from here on is drawn on top.
    encoder.setDepthState(*overlayDepthState_);

    // 10. The sketch grid over the model.
    if (sketchGridPlane) {
        encoder.setPipeline(*groundPipeline_);
        drawIn(block.color, GLPrimitive::triangleStrip, 0, 4);
    }

    // 11. The grip arrow, sent inline with a block of its own.
    if (grip) {
        const GripGeometry geometry = gripGeometry(*grip, camera.distance, gripDragOrigin, day, gripHovered);
        FrameUniforms gripBlock;
        gripBlock.viewProjection = block.viewProjection;
        gripBlock.eye = block.eye;
        gripBlock.color = geometry.color;
        gripBlock.pointSize = 12;
        encoder.setPipeline(*edgePipeline_);
        auto drawInline = [&](const std::vector<Float3>& points, GLPrimitive primitive) {
            encoder.setVertexBytes(points.data(), points.size() * sizeof(Float3), 0);
            encoder.setUniforms(&gripBlock, sizeof gripBlock);
            encoder.draw(primitive, 0, static_cast<int>(points.size()));
        };
        if (!geometry.lines.empty()) drawInline(geometry.lines, GLPrimitive::lines);
        if (geometry.solid) {
            drawInline(geometry.cone, GLPrimitive::triangles);
            encoder.setPipeline(*pointPipeline_);
            drawInline({grip->anchor}, GLPrimitive::points);
        }
    }

    // 12. The section outline, which the cut must not clip.
    if (sectionOutlineBuffer && !sectionOutline.empty()) {
        encoder.setPipeline(*edgePipeline_);
        encoder.setVertexBuffer(sectionOutlineBuffer.get(), 0);
        const Float4 plane = block.sectionPlane;
        block.sectionPlane = {};
        drawIn(palette::sectionOutlineColor, GLPrimitive::lines, 0, static_cast<int>(sectionOutline.size()));
        block.sectionPlane = plane;
    }

    // 13. The sketch and CAM overlay, points last.
    if (!overlay_.isEmpty()) {
        for (const OverlayLayerPass& layer : overlayLayerPasses(sketchCurveColor, mesh_.has_value())) {
            const auto& points = overlay_.*layer.field;
            const GLBuffer* buffer = layerBuffer(layer.key);
            if (points.empty() || !buffer) continue;
            encoder.setPipeline(layer.primitive == GLPrimitive::points ? *pointPipeline_ : *edgePipeline_);
            encoder.setVertexBuffer(buffer, 0);
            block.pointSize = layer.pointSize;
            drawIn(layer.dayAdjusted ? dayAdjusted(day, layer.color) : layer.color, layer.primitive, 0,
                   static_cast<int>(points.size()));
        }
        block.pointSize = 7;
    }
}

std::optional<gfx::Image> ViewportRenderer::renderImage(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height)) return std::nullopt;
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() ||
        height > std::numeric_limits<int>::max())
        return std::nullopt;
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    prepareDevice();
    if (!device_ || !queue_ || !solidPipeline_) return std::nullopt;
    const auto target = GLRenderTarget::make(*device_, w, h);
    if (!target) return std::nullopt;
    auto image = gfx::Image::make(w, h);
    if (!image) return std::nullopt;
    {
        const Float4 clear = palette::clearColor;
        GLRenderPass pass(*target, {clear.x, clear.y, clear.z, clear.w});
        encodeFrame(pass, w, h);
    }
    queue_->waitUntilCompleted();
    const std::vector<std::uint8_t> rgba = target->readPixels();
    std::uint32_t* out = image->data();
    // Opaque, so the premultiplied words are the plain colour.
    for (std::size_t i = 0, n = std::size_t(w) * h; i < n; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        out[i] = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    return image;
}

}  // namespace morvo
