#pragma once

// The colours of the 3-D view, RGBA in 0...1. Some are also used outside the
// viewport (the part colour by the board export, the sketch states by the
// document's overlay update, the print-check colours by its findings).

#include "ui/viewport/ViewMath.h"

namespace morvo::viewport_palette {

inline constexpr Float4 partColor{0.63f, 0.68f, 0.76f, 1};
inline constexpr Float4 massingColor{0.9f, 0.9f, 0.88f, 1};
inline constexpr Float4 dimColor{0.34f, 0.36f, 0.4f, 1};
inline constexpr Float4 edgeColorSolid{0.13f, 0.14f, 0.17f, 1};
inline constexpr Float4 edgeColorMassing{0.1f, 0.11f, 0.13f, 1};
inline constexpr Float4 edgeColorWireframe{0.78f, 0.83f, 0.9f, 1};
inline constexpr Float4 hoverColor{0.55f, 0.8f, 1, 1};
inline constexpr Float4 selectedEdgeColor{0.98f, 0.8f, 0.42f, 1};
inline constexpr Float4 ghostTintPlain{0.72f, 0.78f, 0.88f, 0.22f};
inline constexpr Float4 ghostTintAccent{0.98f, 0.5f, 0.28f, 0.5f};
inline constexpr Float4 ghostEdgeColor{0.8f, 0.85f, 0.95f, 0.3f};
inline constexpr Float4 hoverFaceColorNight{0.55f, 0.75f, 1, 1};
inline constexpr Float4 hoverFaceColorDay{0.84f, 0.89f, 0.98f, 1};
inline constexpr Float4 selectedFaceColorNight{0.4f, 0.68f, 1, 1};
inline constexpr Float4 selectedFaceColorDay{0.74f, 0.83f, 0.98f, 1};
inline constexpr Float4 bodyColorNight{0.85f, 0.72f, 0.3f, 1};
inline constexpr Float4 bodyColorDay{0.7f, 0.8f, 0.97f, 1};
inline constexpr Float4 levelColor{0.8f, 0.86f, 0.38f, 1};
inline constexpr Float4 sectionOutlineColor{1, 0.62f, 0.2f, 1};
inline constexpr Float4 threadColor{0.62f, 0.62f, 0.66f, 0.9f};
inline constexpr Float4 toolCutsColor{0.98f, 0.8f, 0.42f, 0.75f};
inline constexpr Float4 toolLeadsColor{0.45f, 0.85f, 0.5f, 0.9f};
inline constexpr Float4 toolPlungesColor{1, 0.55f, 0.2f, 0.95f};
inline constexpr Float4 toolRapidsColor{0.45f, 0.95f, 0.65f, 0.42f};
inline constexpr Float4 constructionColor{0.55f, 0.62f, 0.85f, 0.55f};
inline constexpr Float4 selectedCurveColor{0.25f, 0.55f, 1, 1};
inline constexpr Float4 toolDimColor{0.75f, 0.75f, 0.8f, 0.14f};
inline constexpr Float4 previewColor{0.98f, 0.8f, 0.42f, 0.5f};
inline constexpr Float4 toolMarkerColor{0.55f, 0.85f, 1, 1};
inline constexpr Float4 holeGhostColor{1, 0.72f, 0.3f, 0.95f};
inline constexpr Float4 doomedColor{0.95f, 0.3f, 0.28f, 1};
inline constexpr Float4 pickedRegionColor{0.35f, 0.82f, 0.45f, 1};
inline constexpr Float4 blamedColor{0.95f, 0.32f, 0.3f, 1};
inline constexpr Float4 gripColorNight{0.42f, 0.85f, 1, 1};
inline constexpr Float4 gripHoverColorNight{1, 0.86f, 0.35f, 1};
inline constexpr Float4 gripColorDay{0.102f, 0.392f, 0.839f, 1};
inline constexpr Float4 gripHoverColorDay{0.04f, 0.26f, 0.62f, 1};
inline constexpr Float4 underConstrainedColor{0.42f, 0.66f, 0.98f, 1};
inline constexpr Float4 fullyConstrainedColor{0.93f, 0.94f, 0.96f, 1};
inline constexpr Float4 solveFailedColor{1, 0.42f, 0.4f, 1};
inline constexpr Float4 overhangColor{0.9f, 0.3f, 0.28f, 1};
inline constexpr Float4 thinWallColor{0.95f, 0.62f, 0.22f, 1};

// The background every picture is cleared to before the backdrop draws.
inline constexpr Float4 clearColor{0.055f, 0.06f, 0.075f, 1};

}  // namespace morvo::viewport_palette
