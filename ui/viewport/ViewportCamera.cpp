// The renderer's side of the camera: the view-projection shifted by the
// chrome, and the trips between model space and the drawable's pixels.
#include "ui/viewport/ViewportRenderer.h"

#include "model/document/Document.h"

#include <algorithm>
#include <cmath>

namespace morvo {

namespace {

constexpr float kFieldOfView = 0.6981316f;  // 40°

}  // namespace

// Worked in double so that a matrix of a far-away camera keeps its precision.
Float4x4 inverse(const Float4x4& m) {
    double a[16];
    for (int c = 0; c < 4; ++c) {
        a[c * 4 + 0] = m.columns[c].x;
        a[c * 4 + 1] = m.columns[c].y;
        a[c * 4 + 2] = m.columns[c].z;
        a[c * 4 + 3] = m.columns[c].w;
    }
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0 || !std::isfinite(det)) return Float4x4::identity();
    Float4x4 r;
    for (int c = 0; c < 4; ++c)
        r.columns[c] = {static_cast<float>(inv[c * 4 + 0] / det), static_cast<float>(inv[c * 4 + 1] / det),
                        static_cast<float>(inv[c * 4 + 2] / det), static_cast<float>(inv[c * 4 + 3] / det)};
    return r;
}

namespace {

double dot(const Double3& a, const Double3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Double3 operator-(const Double3& a, const Double3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Double3 toDouble(const MKVec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

Float2 ViewportRenderer::imageShift() const {
    return {-chromeFraction.leading, chromeFraction.top - chromeFraction.bottom};
}

Float4x4 ViewportRenderer::viewProjection(double width, double height) const {
    const double aspect = std::max(width, 1.0) / std::max(height, 1.0);
    const Float4x4 projection = camera.projection(static_cast<float>(aspect), kFieldOfView, imageShift());
    return projection * lookAtMatrix(camera.eye(), camera.target, {0, 0, 1});
}

std::optional<Float2> ViewportRenderer::project(Float3 point, double width, double height) const {
    const Float4 c = viewProjection(width, height) * Float4{point.x, point.y, point.z, 1};
    if (!(c.w > 1e-6f)) return std::nullopt;
    const float nx = c.x / c.w, ny = c.y / c.w;
    return Float2{static_cast<float>((nx + 1) * 0.5 * width), static_cast<float>((1 - ny) * 0.5 * height)};
}

std::optional<Double3> ViewportRenderer::rayPlaneHit(Float2 screen, double width, double height, Double3 planePoint,
                                                     Double3 planeNormal) const {
    const Float4x4 m = inverse(viewProjection(width, height));
    const float x = static_cast<float>(screen.x / width * 2 - 1);
    const float y = static_cast<float>(1 - screen.y / height * 2);
    const Float4 n = m * Float4{x, y, 0, 1};
    const Float4 f = m * Float4{x, y, 1, 1};
    if (n.w == 0 || f.w == 0) return std::nullopt;
    const Double3 near{double(n.x) / n.w, double(n.y) / n.w, double(n.z) / n.w};
    const Double3 far{double(f.x) / f.w, double(f.y) / f.w, double(f.z) / f.w};
    const Double3 d = far - near;
    const double denominator = dot(planeNormal, d);
    if (!(std::abs(denominator) > 1e-9)) return std::nullopt;
    const double t = dot(planeNormal, planePoint - near) / denominator;
    if (!(t > 0)) return std::nullopt;
    return Double3{near.x + d.x * t, near.y + d.y * t, near.z + d.z * t};
}

std::optional<Vec2> ViewportRenderer::sketchPlanePoint(Float2 screen, double width, double height,
                                                       const SketchPlane& plane) const {
    const Double3 origin = toDouble(plane.origin());
    const auto hit = rayPlaneHit(screen, width, height, origin, toDouble(plane.normal()));
    if (!hit) return std::nullopt;
    const Double3 offset = *hit - origin;
    return Vec2{dot(offset, toDouble(plane.uAxis())), dot(offset, toDouble(plane.vAxis()))};
}

std::optional<Double3> ViewportRenderer::groundHeading() const {
    const Float3 eye = camera.eye();
    const double hx = double(camera.target.x) - eye.x, hy = double(camera.target.y) - eye.y;
    const double length = std::hypot(hx, hy);
    if (!(length > 1e-6)) return std::nullopt;
    return Double3{hx / length, hy / length, 0};
}

std::optional<Float3> ViewportRenderer::gripTip() const {
    if (!grip) return std::nullopt;
    return grip->anchor + grip->axis * (0.09f * camera.distance);
}

std::optional<float> ViewportRenderer::gripScreenDistance(Float2 screen, double width, double height) const {
    const auto tip = gripTip();
    if (!tip) return std::nullopt;
    const auto a = project(grip->anchor, width, height);
    const auto b = project(*tip, width, height);
    if (!a || !b) return std::nullopt;
    const float mx = b->x - a->x, my = b->y - a->y;
    const float lengthSquared = mx * mx + my * my;
    float cx = a->x, cy = a->y;
    if (lengthSquared > 1e-6f) {
        const float t = std::clamp(((screen.x - a->x) * mx + (screen.y - a->y) * my) / lengthSquared, 0.0f, 1.0f);
        cx += mx * t;
        cy += my * t;
    }
    return std::hypot(screen.x - cx, screen.y - cy);
}

void ViewportRenderer::fitToModel(Document& document) {
    if (document.mode() == Document::Mode::sketching) {
        document.frameSketch();
        return;
    }
    if (mesh_) {
        camera.fit(mesh_->boundsMin, mesh_->boundsMax, freeViewFraction());
    } else {
        camera.target = {0, 0, 0};
        camera.distance = 140;
        camera.azimuth = -kViewPi / 4;
        camera.elevation = kViewPi / 7;
    }
    cameraDidChange();
}

}  // namespace morvo
