#include "ui/viewport/ViewportShaders.h"

namespace morvo {

namespace {

// Shared by every stage. planeVLane keeps gridKind at byte 176 as the CPU
// record has it (a float would otherwise pack into planeV's fourth lane).
const char* kPrelude = R"(#version 300 es
precision highp float;
precision highp int;
layout(std140) uniform FrameUniforms {
    mat4 viewProjection;
    vec3 eye;
    vec4 color;
    float pointSize;
    float gridStep;
    float gridExtent;
    vec4 sectionPlane;
    vec3 planeOrigin;
    vec3 planeU;
    vec3 planeV;
    float planeVLane;
    float gridKind;
    float dayCanvas;
};
)";

// The CPU matrices map depth to 0...1; GLES clips at -1...1.
const char* kToClip = R"(
vec4 toClip(vec3 p) {
    vec4 c = viewProjection * vec4(p, 1.0);
    c.z = 2.0 * c.z - c.w;
    return c;
}
)";

const char* kSolidVertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vWorld = position;
    vNormal = normal;
    gl_Position = toClip(position);
}
)";

// Lit from a key light above the front right, a soft fill and the eye, with
// both sides of a triangle shaded alike. A non-zero section plane (n, d)
// removes the side where n.p > d, the side picking treats as cut away.
const char* kSolidFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
out vec4 fragColor;
void main() {
    if (dot(sectionPlane.xyz, sectionPlane.xyz) > 0.0 && dot(sectionPlane.xyz, vWorld) > sectionPlane.w)
        discard;
    vec3 toEye = normalize(eye - vWorld);
    float len = length(vNormal);
    vec3 n = len > 0.0 ? vNormal / len : toEye;
    if (dot(n, toEye) < 0.0)
        n = -n;
    vec3 key = normalize(vec3(0.35, -0.45, 0.82));
    vec3 fill = normalize(vec3(-0.6, 0.5, 0.3));
    float diffuse = 0.55 * max(dot(n, key), 0.0) + 0.2 * max(dot(n, fill), 0.0) + 0.25 * max(dot(n, toEye), 0.0);
    float shine = 0.12 * pow(max(dot(n, normalize(key + toEye)), 0.0), 48.0);
    fragColor = vec4(min(color.rgb * (0.28 + diffuse) + vec3(shine), vec3(1.0)), color.a);
}
)";

// One triangle covering the view, at the far plane.
const char* kBackdropVertex = R"(
out vec2 vUV;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUV = p * 0.5 + 0.5;
    vec4 c = vec4(p, 1.0, 1.0);
    c.z = 2.0 * c.z - c.w;
    gl_Position = c;
}
)";

const char* kBackdropFragment = R"(
in vec2 vUV;
out vec4 fragColor;
void main() {
    vec3 top = mix(vec3(0.085, 0.09, 0.11), vec3(0.965, 0.968, 0.975), dayCanvas);
    vec3 bottom = mix(vec3(0.045, 0.05, 0.062), vec3(0.86, 0.87, 0.89), dayCanvas);
    fragColor = vec4(mix(bottom, top, clamp(vUV.y, 0.0, 1.0)), 1.0);
}
)";

// A square of gridExtent around planeOrigin, as a four-vertex strip.
const char* kGridVertex = R"(
out vec2 vLocal;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, gl_VertexID < 2 ? -1.0 : 1.0);
    vLocal = corner * gridExtent;
    gl_Position = toClip(planeOrigin + planeU * vLocal.x + planeV * vLocal.y);
}
)";

// Lines every gridStep, stronger every tenth, about one pixel wide at any
// zoom, fading towards the square's edge; the sketch grid is bolder.
const char* kGridFragment = R"(
in vec2 vLocal;
out vec4 fragColor;
float lineMask(vec2 coordinate, float spacing) {
    vec2 c = coordinate / spacing;
    vec2 w = max(fwidth(c), vec2(1e-6));
    vec2 g = abs(fract(c - 0.5) - 0.5) / w;
    return 1.0 - min(min(g.x, g.y), 1.0);
}
void main() {
    float spacing = max(gridStep, 1e-4);
    float minor = lineMask(vLocal, spacing);
    float major = lineMask(vLocal, spacing * 10.0);
    float fade = 1.0 - smoothstep(0.6, 1.0, length(vLocal) / max(gridExtent, 1e-4));
    float weight = gridKind > 1.125 ? 1.35 : 1.0;
    float alpha = min(max(minor * 0.22, major * 0.45) * weight * fade, 1.0);
    if (alpha <= 0.002)
        discard;
    vec3 ink = mix(vec3(0.62, 0.68, 0.78), vec3(0.25, 0.28, 0.34), dayCanvas);
    fragColor = vec4(ink, alpha);
}
)";

const char* kEdgeVertex = R"(
layout(location = 0) in vec3 position;
void main() {
    gl_Position = toClip(position);
}
)";

const char* kFlatFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = color;
}
)";

const char* kPointVertex = R"(
layout(location = 0) in vec3 position;
void main() {
    gl_Position = toClip(position);
    gl_PointSize = pointSize;
}
)";

// Round points with a soft rim.
const char* kPointFragment = R"(
out vec4 fragColor;
void main() {
    float r = length(gl_PointCoord - vec2(0.5));
    if (r > 0.5)
        discard;
    fragColor = vec4(color.rgb, color.a * (1.0 - smoothstep(0.4, 0.5, r)));
}
)";

std::string withClip(const char* body) { return std::string(kPrelude) + kToClip + body; }
std::string withPrelude(const char* body) { return std::string(kPrelude) + body; }

}  // namespace

std::shared_ptr<const GLShaderLibrary> viewportShaderLibrary() {
    static const std::shared_ptr<const GLShaderLibrary> library = [] {
        auto made = std::make_shared<GLShaderLibrary>();
        made->stages = {
            {"solid_vertex", withClip(kSolidVertex)},
            {"solid_fragment", withPrelude(kSolidFragment)},
            {"backdrop_vertex", withPrelude(kBackdropVertex)},
            {"backdrop_fragment", withPrelude(kBackdropFragment)},
            {"grid_vertex", withClip(kGridVertex)},
            {"grid_fragment", withPrelude(kGridFragment)},
            {"edge_vertex", withClip(kEdgeVertex)},
            {"edge_fragment", withPrelude(kFlatFragment)},
            {"point_vertex", withClip(kPointVertex)},
            {"point_fragment", withPrelude(kPointFragment)},
        };
        return made;
    }();
    return library;
}

std::shared_ptr<GLDevice> makeViewportDevice(std::string* error) {
    return GLDevice::makeHeadless(viewportShaderLibrary(), error);
}

}  // namespace morvo
