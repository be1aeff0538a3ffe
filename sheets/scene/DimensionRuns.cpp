#include "sheets/scene/DimensionRuns.h"

#include <algorithm>
#include <cmath>

#include "platform/text/NumberText.h"
#include "sheets/scene/SceneRenderer.h"
#include "sheets/scene/ScenePoints.h"

namespace morvo::DimensionGrammar {

using namespace scenepoints;

std::vector<SceneText> textRuns(const SheetDimension& d, LengthTextUnit unit, bool dual, double value, Vec2 at,
                                double h, double angle) {
    const Vec2 u = polar(angle), n = perp(u);
    const int p = clampedDecimals(d.precision);
    auto run = [&](Vec2 point, std::string text, double height, TextAnchor anchor) {
        return SceneText{point, std::move(text), height, angle, anchor, false};
    };
    if (const auto* limits = std::get_if<Tolerance::Limits>(&d.tolerance.value); limits && !d.textOverride) {
        std::string prefix;
        if (d.kind == DimensionKind::radius || d.kind == DimensionKind::jogged) prefix = "R";
        if (d.kind == DimensionKind::diameter || d.kind == DimensionKind::holeCallout) prefix = "\u2300";
        const int m = std::max(decimalsShown(p, limits->upper), decimalsShown(p, limits->lower));
        const double h2 = 0.85 * h, g = 0.6 * h2;
        return {run(add(at, mul(n, g)), prefix + cformat("%.*f", m, limits->upper), h2, TextAnchor::centre),
                run(sub(at, mul(n, g)), prefix + cformat("%.*f", m, limits->lower), h2, TextAnchor::centre)};
    }
    if (const auto* deviation = std::get_if<Tolerance::Deviation>(&d.tolerance.value);
        deviation && !d.textOverride) {
        SheetDimension plain = d;
        plain.tolerance = {};
        SceneText main = run(at, dimensionText(plain, unit, dual, value), h, TextAnchor::centre);
        const double w = SceneRenderer::textWidth(main);
        const Vec2 c = sub(at, mul(u, w / 4));
        main.at = c;
        const Vec2 e = add(c, mul(u, w / 2 + 1.2));
        const double s = 2 * h / 3, g = 0.6 * s;
        const int m = std::max(decimalsShown(p, deviation->plus), decimalsShown(p, deviation->minus));
        return {main, run(add(e, mul(n, g)), signedValue("+", m, deviation->plus), s, TextAnchor::left),
                run(sub(e, mul(n, g)), signedValue("\u2212", m, deviation->minus), s, TextAnchor::left)};
    }
    return {run(at, dimensionText(d, unit, dual, value), h, TextAnchor::centre)};
}

double runsWidth(const std::vector<SceneText>& runs) {
    if (runs.empty()) return 0;
    const double first = SceneRenderer::textWidth(runs[0]);
    if (runs.size() == 3)
        return first + std::max(SceneRenderer::textWidth(runs[1]), SceneRenderer::textWidth(runs[2])) + 1.2;
    return first;
}

}  // namespace morvo::DimensionGrammar
