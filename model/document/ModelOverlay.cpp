#include "model/document/ModelOverlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/cam/CAMStock.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

// Rings a thread mark is drawn with at most: a deep fine thread would
// otherwise put thousands of lines on screen.
constexpr int kMaxThreadRings = 200;
constexpr int kRingSegments = 24;

std::array<float, 3> single(const MKVec3& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

MKVec3 unit(const MKVec3& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? MKVec3{v.x / length, v.y / length, v.z / length} : v;
}

MKVec3 cross(const MKVec3& a, const MKVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void append(OverlayLines& to, const OverlayLines& lines) { to.insert(to.end(), lines.begin(), lines.end()); }

}  // namespace

OverlayLines stockGuideLines(const CAMStock& stock) {
    const auto edges = stock.edges();
    OverlayLines lines = dashedSegments(std::vector<MKVec3>(edges.begin(), edges.end()), 3, 2);
    const std::array<float, 3> lo = single(stock.min), hi = single(stock.max), zero = single(stock.zero());
    const float dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    const float s = 0.04f * std::sqrt(dx * dx + dy * dy + dz * dz);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        std::array<float, 3> a = zero, b = zero;
        a[axis] -= s;
        b[axis] += s;
        lines.push_back(a);
        lines.push_back(b);
    }
    return lines;
}

void addToolpathLines(ModelOverlay& overlay, const std::vector<Toolpath::Segment>& segments, bool dimmed) {
    std::vector<MKVec3> rapids;
    for (const Toolpath::Segment& segment : segments) {
        if (segment.role == Toolpath::Role::rapid) {
            if (!dimmed) rapids.insert(rapids.end(), {segment.from, segment.to});
            continue;
        }
        OverlayLines* layer = &overlay.toolDim;
        if (!dimmed) {
            switch (segment.role) {
            case Toolpath::Role::lead:
                layer = &overlay.toolLeads;
                break;
            case Toolpath::Role::plunge:
            case Toolpath::Role::ramp:
                layer = &overlay.toolPlunges;
                break;
            default:
                layer = &overlay.toolCuts;
                break;
            }
        }
        layer->push_back(single(segment.from));
        layer->push_back(single(segment.to));
    }
    append(overlay.toolRapids, dashedSegments(rapids, 2, 2));
}

OverlayLines threadMarkLines(const Document& document) {
    OverlayLines lines;
    if (!document.shape()) return lines;
    for (const Feature& feature : document.part().features.get()) {
        if (feature.kind != Feature::Kind::hole || feature.suppressed || !(feature.value > 0) || !feature.holeSize ||
            feature.holeStyle != HoleStyle::tapped)
            continue;
        const auto size = document.fastenerSize(*feature.holeSize);
        const auto sketch = document.sketchWithId(feature.sketchId);
        if (!size || !sketch) continue;
        const double radius = size->holeGeometry(HoleStyle::tapped).diameter / 2;
        const double pitch = size->pitch > 0 ? size->pitch : 1;
        const int rings = std::min(kMaxThreadRings, static_cast<int>(std::floor(feature.value / pitch)) + 1);
        if (!(radius > 0)) continue;
        const SketchPlane& plane = sketch->plane.get();
        const MKVec3 n = unit(plane.normal());
        const MKVec3 u = unit(cross(n, std::fabs(n.z) >= 0.9 ? MKVec3{1, 0, 0} : MKVec3{0, 0, 1}));
        const MKVec3 v = cross(n, u);
        for (const SketchPoint& point : sketch->standalonePoints()) {
            const MKVec3 top = plane.worldPoint(point.x, point.y);
            for (int ring = 0; ring < rings; ++ring) {
                const double down = std::min(feature.value, ring * pitch);
                auto at = [&](int i) {
                    const double t = 2 * std::numbers::pi * i / kRingSegments;
                    const double c = radius * std::cos(t), s = radius * std::sin(t);
                    return MKVec3{top.x - n.x * down + u.x * c + v.x * s, top.y - n.y * down + u.y * c + v.y * s,
                                  top.z - n.z * down + u.z * c + v.z * s};
                };
                for (int i = 0; i < kRingSegments; ++i) {
                    lines.push_back(single(at(i)));
                    lines.push_back(single(at(i + 1)));
                }
            }
        }
    }
    return lines;
}

ModelOverlay modelOverlay(const Document& document) {
    ModelOverlay overlay;
    overlay.threads = threadMarkLines(document);
    const DocumentServices& services = document.services();
    if (document.mode() == Document::Mode::printing && document.shape() && services.printing.printVolumeLines)
        overlay.guides = services.printing.printVolumeLines(document);
    if (document.mode() != Document::Mode::manufacture) return overlay;

    if (const auto stock = document.camStock()) overlay.guides = stockGuideLines(*stock);
    const auto& toolpaths = document.machining.toolpaths.get();

    std::optional<SimulationFrame> frame;
    const auto& minutes = document.machining.simulationMinutes.get();
    if (document.machining.showingSimulation.get() && minutes && services.machining.simulationFrame)
        frame = services.machining.simulationFrame(document, *minutes);
    if (frame) {
        for (const auto& [id, path] : toolpaths) {
            if (id == frame->operationId)
                addToolpathLines(overlay, frame->done, false);
            else
                addToolpathLines(overlay, path.segments(10), true);
        }
        overlay.toolMarker = toolGlyph(frame->tool, frame->diameter, frame->axis);
        return overlay;
    }

    const std::optional<int> shown = document.shownSelectedOperation();
    const auto& hovered = document.hoveredOperation();
    if (hovered && hovered != shown) {
        if (auto found = toolpaths.find(*hovered); found != toolpaths.end()) {
            for (const Toolpath::Segment& segment : found->second.segments(10)) {
                if (segment.role == Toolpath::Role::rapid) continue;
                overlay.hovered.push_back(single(segment.from));
                overlay.hovered.push_back(single(segment.to));
            }
        }
    }
    for (const auto& [id, path] : toolpaths) addToolpathLines(overlay, path.segments(10), shown && *shown != id);
    return overlay;
}

}  // namespace morvo
