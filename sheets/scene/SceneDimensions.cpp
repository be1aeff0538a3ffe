#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "sheets/projection/DimensionAnchors.h"
#include "sheets/scene/DimensionRuns.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/SceneRenderer.h"
#include "sheets/scene/ScenePoints.h"

namespace morvo {

using namespace scenepoints;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr const char* kLostBadge = "\u26A0 edge lost \u2014 reattach";

// The box drawn around a basic dimension's text, turned with the text.
ScenePath basicBox(Vec2 centre, double runsWidth, double textHeight, double angle) {
    const Vec2 u = mul(polar(angle), runsWidth / 2 + 1), v = mul(perp(polar(angle)), textHeight / 2 + 0.8);
    return ScenePath::polyline({sub(sub(centre, u), v), sub(add(centre, u), v), add(add(centre, u), v),
                                add(sub(centre, u), v)},
                               true);
}

bool isBasic(const SheetDimension& d) { return std::holds_alternative<Tolerance::Basic>(d.tolerance.value); }

bool isLinear(DimensionKind kind) {
    return kind == DimensionKind::horizontal || kind == DimensionKind::vertical || kind == DimensionKind::aligned ||
           kind == DimensionKind::chamfer;
}

}  // namespace

std::optional<ProjectedView> SceneBuilder::projectedView(std::optional<std::int64_t> viewId) const {
    if (!viewId) return std::nullopt;
    for (const auto& view : views)
        if (view.view.id == *viewId) return view;
    return std::nullopt;
}

ScenePath SceneBuilder::arrowhead(Vec2 tip, Vec2 direction) const {
    const Vec2 d = unitOf(direction);
    const Vec2 base = sub(tip, mul(d, sheetSet.style.arrowLength));
    const Vec2 side = mul(perp(d), sheetSet.style.arrowWidth / 2);
    return ScenePath::polyline({tip, add(base, side), sub(base, side)}, true);
}

std::int64_t SceneBuilder::holeCount(const ProjectedView& view, double radius) {
    std::int64_t count = 0;
    for (const auto& e : view.edges())
        if (e.kind == MKProjectedEdge::circle && e.full == 1 && e.hidden == 0 && std::fabs(e.r - radius) < 0.05)
            ++count;
    return count;
}

void SceneBuilder::addDimensions(SheetDisplayList& list) {
    std::set<std::int64_t> planViews;
    for (const auto& view : views)
        if (std::holds_alternative<ViewKind::Plan>(view.view.kind.value)) planViews.insert(view.view.id);
    std::vector<SheetDimension> stacked;
    for (const auto& d : sheet.dimensions)
        if (!planViews.contains(d.viewId.value_or(-1))) stacked.push_back(d);
    const auto offsets = DimensionGrammar::stackOffsets(stacked, sheetSet.style.dimensionStack);

    for (SheetDimension d : sheet.dimensions) {
        const auto view = projectedView(d.viewId);
        if (!view) continue;
        if (auto found = offsets.find(d.id); found != offsets.end()) d.offset = found->second;
        addDimension(d, *view, list);
    }
}

void SceneBuilder::addDimension(const SheetDimension& d, const ProjectedView& view, SheetDisplayList& list) {
    const SheetStyle& style = sheetSet.style;
    const Vec2 mA = DimensionGrammar::anchorPoint(d.a, view), mB = DimensionGrammar::anchorPoint(d.b, view);
    const Vec2 pA = view.pagePoint(mA), pB = view.pagePoint(mB);
    const double th = style.textHeight;
    const bool dual = d.dual.value_or(sheetSet.units.dual);

    std::vector<ScenePath> L, X, A;
    std::vector<SceneText> T;
    std::optional<SceneDimensionRecord> record;
    auto runs = [&](double value, Vec2 at, double angle) {
        return DimensionGrammar::textRuns(d, unit, dual, value, at, th, angle);
    };

    if (isLinear(d.kind)) {
        Vec2 m{1, 0}, o{0, 1};
        if (d.kind == DimensionKind::vertical) {
            m = {0, 1};
            o = {1, 0};
        } else if (d.kind == DimensionKind::aligned || d.kind == DimensionKind::chamfer) {
            m = unitOf(sub(pB, pA));
            o = perp(m);
        }
        const double sA = dot(pA, o), sB = dot(pB, o);
        const double Lc = d.offset + (d.offset >= 0 ? std::max(sA, sB) : std::min(sA, sB));
        const Vec2 w = add(pA, mul(o, Lc - sA)), x = add(pB, mul(o, Lc - sB));
        const double s1 = sA < Lc ? 1 : -1, s2 = sB < Lc ? 1 : -1;
        X.push_back(ScenePath::line(add(pA, mul(o, style.extensionGap * s1)),
                                    add(w, mul(o, style.extensionOvershoot * s1))));
        X.push_back(ScenePath::line(add(pB, mul(o, style.extensionGap * s2)),
                                    add(x, mul(o, style.extensionOvershoot * s2))));
        const double span = norm(sub(x, w));
        const Vec2 e = span > 1e-9 ? mul(sub(x, w), 1 / span) : m;
        A.push_back(arrowhead(w, mul(e, -1)));
        A.push_back(arrowhead(x, e));

        double value = norm(sub(mB, mA)), angle = std::atan2(e.y, e.x);
        if (d.kind == DimensionKind::horizontal) {
            value = std::fabs(mB.x - mA.x);
            angle = 0;
        } else if (d.kind == DimensionKind::vertical) {
            value = std::fabs(mB.y - mA.y);
            angle = kPi / 2;
        }
        const Vec2 E = mid(w, x);
        T = runs(value, E, angle);
        const double W = DimensionGrammar::runsWidth(T);
        if (isBasic(d)) X.push_back(basicBox(E, W, th, angle));
        if (span > W + 2 * style.textGap + 2 * style.arrowLength) {
            L.push_back(ScenePath::line(w, sub(E, mul(e, W / 2 + style.textGap))));
            L.push_back(ScenePath::line(add(E, mul(e, W / 2 + style.textGap)), x));
        } else {
            L.push_back(ScenePath::line(w, x));
            const Vec2 shift = mul(o, (th / 2 + style.textGap) * (d.offset >= 0 ? 1 : -1));
            for (auto& text : T) text.at = add(text.at, shift);
        }
        SceneDimensionRecord made;
        if (d.kind == DimensionKind::horizontal)
            made.kind.value = SceneDimensionRecord::Kind::Rotated{0};
        else if (d.kind == DimensionKind::vertical)
            made.kind.value = SceneDimensionRecord::Kind::Rotated{90};
        made.a = pA;
        made.b = pB;
        made.line = w;
        made.textAt = E;
        record = made;
    } else if (d.kind == DimensionKind::radius || d.kind == DimensionKind::jogged ||
               d.kind == DimensionKind::diameter || d.kind == DimensionKind::holeCallout ||
               d.kind == DimensionKind::arcLength) {
        Vec2 centre = mid(mA, mB);
        double r = norm(sub(mB, mA)) / 2;
        if (d.a.edgeKey)
            if (const auto edge = view.edge(*d.a.edgeKey); edge && edge->kind == MKProjectedEdge::circle) {
                centre = {edge->cx, edge->cy};
                r = edge->r;
            }
        const Vec2 C = view.pagePoint(centre);
        const double R = r * view.scale;

        if (d.kind == DimensionKind::arcLength) {
            const double a1 = std::atan2(mA.y - centre.y, mA.x - centre.x);
            double a2 = std::atan2(mB.y - centre.y, mB.x - centre.x);
            if (a2 < a1) a2 += 2 * kPi;
            L.push_back(ScenePath::arc(C, R + d.offset, a1, a2));
            const double middle = (a1 + a2) / 2;
            const Vec2 at = add(C, mul(polar(middle), th + R + d.offset));
            T = runs(r * (a2 - a1), at, 0);
            if (isBasic(d)) X.push_back(basicBox(at, DimensionGrammar::runsWidth(T), th, 0));
        } else {
            const double lead = std::max(d.offset, 4.0);
            const bool isRadius = d.kind == DimensionKind::radius || d.kind == DimensionKind::jogged;
            const double value = isRadius ? r : 2 * r;
            Vec2 Q, P, P1, P2;
            if (isRadius) {
                const Vec2 u = polar(kPi / 4);
                P = add(C, mul(u, R));
                Q = add(P, mul(u, lead));
                L.push_back(ScenePath::line(C, Q));
                A.push_back(arrowhead(P, u));
            } else {
                const Vec2 u = polar(kPi / 6);
                P1 = sub(C, mul(u, R));
                P2 = add(C, mul(u, R));
                Q = add(P2, mul(u, lead));
                L.push_back(ScenePath::line(P1, P2));
                L.push_back(ScenePath::line(P2, Q));
                A.push_back(arrowhead(P1, mul(u, -1)));
                A.push_back(arrowhead(P2, u));
            }
            L.push_back(ScenePath::line(Q, add(Q, {6, 0})));

            std::optional<std::string> callout;
            if (d.kind == DimensionKind::holeCallout)
                if (const auto source = calloutSource.lock()) {
                    const std::int64_t count = d.countPrefix ? *d.countPrefix : holeCount(view, r);
                    callout = source->sceneHoleCallout(static_cast<int>(std::clamp<std::int64_t>(count, 0, 1 << 30)),
                                                       unit, 2 * r);
                }
            const std::string measured = callout ? *callout : DimensionGrammar::dimensionText(d, unit, false, value);
            const double w = SceneRenderer::textWidth({{}, measured, th, 0, TextAnchor::centre, false});
            const Vec2 at{Q.x + 7 + w / 2, Q.y};
            if (callout)
                T = {{at, *callout, th, 0, TextAnchor::centre, false}};
            else
                T = runs(value, at, 0);
            if (isBasic(d)) X.push_back(basicBox(at, DimensionGrammar::runsWidth(T), th, 0));

            SceneDimensionRecord made;
            if (isRadius) {
                made.kind.value = SceneDimensionRecord::Kind::Radius{};
                made.a = C;
                made.b = P;
                made.line = P;
            } else {
                made.kind.value = SceneDimensionRecord::Kind::Diameter{};
                made.a = P1;
                made.b = P2;
                made.line = P2;
            }
            made.textAt = at;
            record = made;
        }
    } else if (d.kind == DimensionKind::angle) {
        const Vec2 V = d.vertex ? DimensionGrammar::anchorPoint(*d.vertex, view) : mid(mA, mB);
        const Vec2 H = view.pagePoint(V);
        const Vec2 t = unitOf(sub(pA, H)), u = unitOf(sub(pB, H));
        const double a1 = std::atan2(t.y, t.x);
        double a2 = std::atan2(u.y, u.x);
        if (a2 < a1) a2 += 2 * kPi;
        double start = a1, end = a2;
        if (a2 - a1 > kPi) {
            start = a2;
            end = a1 + 2 * kPi;
        }
        const double rho = std::max(d.offset, 8.0);
        L.push_back(ScenePath::arc(H, rho, start, end));
        X.push_back(ScenePath::line(H, add(H, mul(t, rho + style.extensionOvershoot))));
        X.push_back(ScenePath::line(H, add(H, mul(u, rho + style.extensionOvershoot))));
        const double middle = (start + end) / 2;
        const Vec2 at = add(H, mul(polar(middle), th + rho));
        T = runs((end - start) * 180 / kPi, at, 0);
        if (isBasic(d)) X.push_back(basicBox(at, DimensionGrammar::runsWidth(T), th, 0));
        SceneDimensionRecord made;
        made.kind.value = SceneDimensionRecord::Kind::Angular3Point{};
        made.a = add(H, mul(t, rho));
        made.b = add(H, mul(u, rho));
        made.c = H;
        made.line = add(H, mul(polar(middle), rho));
        made.textAt = at;
        record = made;
    } else {  // ordinates: a is the origin, b the measured point
        const bool isX = d.kind == DimensionKind::ordinateX;
        const Vec2 G = isX ? add(pB, {0, d.offset}) : add(pB, {d.offset, 0});
        X.push_back(ScenePath::line(pB, G));
        const Vec2 at = isX ? add(G, {0, th}) : add(G, {th, 0});
        const double angle = isX ? kPi / 2 : 0;
        T = runs(isX ? mB.x - mA.x : mB.y - mA.y, at, angle);
        if (isBasic(d)) X.push_back(basicBox(at, DimensionGrammar::runsWidth(T), th, angle));
        SceneDimensionRecord made;
        made.kind.value = SceneDimensionRecord::Kind::Ordinate{isX};
        made.a = pA;
        made.b = pB;
        made.c = G;
        made.line = G;
        made.textAt = at;
        record = made;
    }

    if (record) {
        std::string joined;
        for (std::size_t i = 0; i < T.size(); ++i) joined += (i > 0 ? " " : "") + T[i].text;
        record->text = joined;
        list.dimensionRecords[d.id] = *record;
    }

    auto lost = [&](const DimAnchor& anchor) {
        return anchor.edgeKey && view.projection && !view.edge(*anchor.edgeKey);
    };
    const SceneOwner owner = SceneOwner::of(SceneOwner::Case::dimension, d.id);
    SceneItem lines = item(owner, PenClass::dimension, std::move(L));
    lines.z = 1;
    list.append(std::move(lines));
    if (lost(d.a) || lost(d.b)) {
        list.lostDimensions.insert(d.id);
        const Vec2 near = T.empty() ? mid(pA, pB) : T.front().at;
        SceneItem badge = item(SceneOwner::of(SceneOwner::Case::badge), PenClass::screenOnly, {},
                               {{add(near, {0, 1.4 * th}), kLostBadge, 2.2, 0, TextAnchor::centre, false}});
        badge.z = 3;
        list.append(std::move(badge));
    }
    if (!X.empty()) {
        SceneItem extensions = item(owner, PenClass::extensionLine, std::move(X));
        extensions.z = 1;
        list.append(std::move(extensions));
    }
    if (!A.empty()) {
        SceneItem arrows = item(owner, PenClass::dimension, std::move(A));
        arrows.z = 1;
        arrows.fill = SceneFill::solid();
        list.append(std::move(arrows));
    }
    SceneItem texts = item(owner, PenClass::text, {}, std::move(T));
    texts.z = 2;
    list.append(std::move(texts));
}

}  // namespace morvo
