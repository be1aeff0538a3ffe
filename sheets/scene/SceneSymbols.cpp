// Marks that belong to the sheet rather than to a view: revision clouds,
// wipeouts, the status stamp, the north arrow and the scale bar; and the
// drafting entities of the sheet and of its views.
#include <cmath>
#include <numbers>

#include "platform/gfx/text/Graphemes.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/ScenePoints.h"
#include "sheets/scene/TitleTexts.h"

namespace morvo {

using namespace scenepoints;

namespace {

constexpr double kPi = std::numbers::pi;
// Scallops a cloud side may have. A cloud from file data can be huge; past
// this the side is drawn plain rather than as billions of arcs.
constexpr double kMostScallops = 10000;

std::vector<Vec2> corners(Vec2 min, Vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

}  // namespace

PenClass draftPen(DraftStyle style) {
    switch (style) {
        case DraftStyle::visible: return PenClass::draftVisible;
        case DraftStyle::hidden: return PenClass::draftHidden;
        case DraftStyle::centre: return PenClass::draftCentre;
        case DraftStyle::phantom: return PenClass::phantom;
        case DraftStyle::thin: return PenClass::draftThin;
    }
    return PenClass::draftVisible;
}

void SceneBuilder::addClouds(SheetDisplayList& list) {
    for (const auto& cloud : sheet.clouds) {
        std::vector<ScenePath> paths;
        const auto c = corners(cloud.min, cloud.max);
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Vec2 from = c[i], to = c[(i + 1) % c.size()];
            const double L = norm(sub(to, from));
            const Vec2 d = unitOf(sub(to, from));
            const double count = std::max(1.0, std::floor(L / 4.800000000000001));
            if (!(count <= kMostScallops)) {
                paths.push_back(ScenePath::line(from, to));
                continue;
            }
            const auto n = static_cast<int>(count);
            const double theta = std::atan2(d.x, -d.y);
            for (int k = 0; k < n; ++k)
                paths.push_back(ScenePath::arc(add(from, mul(d, L / n * (k + 0.5))), L / (2 * n), theta + kPi / 2,
                                               theta + 3 * kPi / 2));
        }
        const Vec2 m = cloud.max;
        paths.push_back(ScenePath::polyline({{m.x + 4, m.y - 3}, {m.x + 7, m.y}, {m.x + 4, m.y + 3}}, true));
        SceneItem made = item(SceneOwner::of(SceneOwner::Case::cloud, cloud.id), PenClass::phantom, std::move(paths),
                              {{{m.x + 4, m.y + 0.2}, std::to_string(cloud.tag), 2.2, 0, TextAnchor::centre, false}});
        made.z = 1;
        list.append(std::move(made));
    }
}

void SceneBuilder::addWipeouts(SheetDisplayList& list) {
    for (const auto& wipeout : sheet.wipeouts) {
        SceneItem made = item(SceneOwner::of(SceneOwner::Case::wipeout, wipeout.id), PenClass::screenOnly,
                              {ScenePath::polyline(corners(wipeout.min, wipeout.max), true)});
        made.z = 3;
        made.fill = SceneFill::paper();
        list.append(std::move(made));
    }
}

void SceneBuilder::addDraft(SheetDisplayList& list) {
    addSheetDraft(sheet.draft, list, 1);
    for (const auto& view : views)
        if (!view.view.draft.empty()) addViewDraft(view.view.draft, list, view, view.scale);
}

void SceneBuilder::addSheetDraft(const std::vector<DraftEntity>& entities, SheetDisplayList& list, double scale) {
    for (const auto& entity : entities) addDraftEntity(entity, list, [](Vec2 p) { return p; }, scale);
}

void SceneBuilder::addViewDraft(const std::vector<DraftEntity>& entities, SheetDisplayList& list,
                                const ProjectedView& view, double scale) {
    for (const auto& entity : entities)
        addDraftEntity(entity, list, [&view](Vec2 p) { return view.pagePoint(p); }, scale);
}

void SceneBuilder::addDraftEntity(const DraftEntity& entity, SheetDisplayList& list,
                                  const std::function<Vec2(Vec2)>& map, double s) {
    const SceneOwner owner = SceneOwner::of(SceneOwner::Case::draft, entity.id());
    const std::string key = "draft:" + std::to_string(entity.id());
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            SceneItem made;
            if constexpr (std::is_same_v<E, DraftEntity::Line>) {
                made = item(owner, draftPen(e.style), {ScenePath::line(map(e.a), map(e.b))});
                made.sourceKey = key;
            } else if constexpr (std::is_same_v<E, DraftEntity::Arc>) {
                made = item(owner, draftPen(e.style), {ScenePath::arc(map(e.centre), e.radius * s, e.start, e.end)});
                made.sourceKey = key;
            } else if constexpr (std::is_same_v<E, DraftEntity::Circle>) {
                made = item(owner, draftPen(e.style), {ScenePath::circle(map(e.centre), e.radius * s)});
                made.sourceKey = key;
            } else if constexpr (std::is_same_v<E, DraftEntity::Polyline>) {
                std::vector<Vec2> points;
                for (const auto& p : e.points) points.push_back(map(p));
                made = item(owner, draftPen(e.style), {ScenePath::polyline(std::move(points), e.closed)});
                made.sourceKey = key;
            } else if constexpr (std::is_same_v<E, DraftEntity::Text>) {
                made = item(owner, PenClass::text, {}, {{map(e.at), e.text, e.height * s, e.angle, TextAnchor::left, false}});
            } else if constexpr (std::is_same_v<E, DraftEntity::Hatch>) {
                std::vector<Vec2> loop;
                for (const auto& p : e.loop) loop.push_back(map(p));
                std::vector<ScenePath> paths;
                for (const auto& segment : materialHatch::segments(loop, e.material, 1))
                    paths.push_back(ScenePath::line(segment.start, segment.end));
                paths.push_back(ScenePath::polyline(std::move(loop), true));
                made = item(owner, PenClass::hatch, std::move(paths));
            } else {
                const Vec2 p = map(e.at);
                made = item(owner, PenClass::draftThin,
                            {ScenePath::line({p.x - 1, p.y}, {p.x + 1, p.y}), ScenePath::line({p.x, p.y - 1}, {p.x, p.y + 1})});
            }
            list.append(std::move(made));
        },
        entity.value);
}

void SceneBuilder::addStatusStamp(SheetDisplayList& list) {
    const std::string& text = *sheet.statusStamp;
    const PageRect border = sheet.borderRect();
    const double band = zoneBand();
    const Vec2 c{((border.min.x + band) + (border.max.x - band)) / 2, border.max.y - band - 12};
    const double halfWidth = (static_cast<double>(graphemeCount(text)) * 8 * 0.62 + 8) / 2;
    SceneItem stamp = item(SceneOwner::of(SceneOwner::Case::sheet), PenClass::phantom,
                           {ScenePath::rectangle(sub(c, {halfWidth, 6}), add(c, {halfWidth, 6}))},
                           {{c, upperCasedText(text), 8, 0, TextAnchor::centre, true}});
    stamp.z = 2;
    list.append(std::move(stamp));
}

void SceneBuilder::addNorthArrow(SheetDisplayList& list) {
    const Vec2 P = *sheet.northArrowAt;
    const double a = sheet.northAngle.value_or(0);
    const Vec2 up{-std::sin(a), std::cos(a)}, side{std::cos(a), std::sin(a)};
    const Vec2 T = add(P, mul(up, 4.68)), B = sub(P, mul(up, 4.08));
    const SceneOwner owner = SceneOwner::of(SceneOwner::Case::sheet);
    list.append(item(owner, PenClass::visible, {ScenePath::circle(P, 6)}));
    SceneItem right = item(owner, PenClass::visible, {ScenePath::polyline({T, add(P, mul(side, 1.2)), B}, true)});
    right.fill = SceneFill::solid();
    list.append(std::move(right));
    list.append(item(owner, PenClass::extensionLine, {ScenePath::polyline({T, sub(P, mul(side, 1.2)), B}, true)},
                     {{add(P, mul(up, 8.6)), "N", 2.5, 0, TextAnchor::centre, false}}));
}

void SceneBuilder::addScaleBar(SheetDisplayList& list) {
    const Vec2 P = *sheet.scaleBarAt;
    double s = views.empty() ? 0.02 : views.front().scale;
    for (const auto& view : views)
        if (std::holds_alternative<ViewKind::Plan>(view.view.kind.value)) {
            s = view.scale;
            break;
        }
    const double g = 1000 * s;
    const SceneOwner owner = SceneOwner::of(SceneOwner::Case::sheet);
    std::vector<ScenePath> filled, outlines;
    for (int i = 0; i < 5; ++i) {
        const ScenePath box = ScenePath::rectangle({P.x + i * g, P.y}, {P.x + (i + 1) * g, P.y + 2.2});
        if (i % 2 == 0) filled.push_back(box);
        outlines.push_back(box);
    }
    std::vector<SceneText> labels;
    for (int j = 0; j <= 5; ++j)
        labels.push_back({{P.x + j * g, P.y + 4.800000000000001}, j == 5 ? "5 m" : std::to_string(j), 2, 0,
                          TextAnchor::centre, false});
    SceneItem solid = item(owner, PenClass::visible, std::move(filled));
    solid.fill = SceneFill::solid();
    list.append(std::move(solid));
    list.append(item(owner, PenClass::extensionLine, std::move(outlines), std::move(labels)));
}

}  // namespace morvo
