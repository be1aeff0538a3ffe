// What a derived view marks on itself and on its parent: the cut face and
// cutting-plane line of a section, the boundary of a detail, the break lines
// of a broken view.
#include "sheets/model/Hatching.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/ScenePoints.h"

namespace morvo {

using namespace scenepoints;

void SceneBuilder::addViewMarks(SheetDisplayList& list, const ProjectedView& view) {
    const SheetStyle& style = sheetSet.style;
    const double hl = 0.8 * style.labelTextHeight;
    const SceneOwner owner = SceneOwner::of(SceneOwner::Case::view, view.view.id);
    const auto parent = projectedView(view.view.kind.parent());

    if (view.section && parent) {
        const SectionGeometry& section = *view.section;
        std::vector<std::vector<Vec2>> loops;
        for (const auto& loop : section.loops) {
            std::vector<Vec2> mapped;
            for (const auto& p : loop) mapped.push_back(view.pagePoint(p));
            loops.push_back(std::move(mapped));
        }
        if (!plan) {
            std::vector<ScenePath> lines;
            for (const auto& s : hatchLines(loops, style.hatchPitch, style.hatchAngleDegrees))
                lines.push_back(ScenePath::line(s.start, s.end));
            SceneItem face = item(owner, PenClass::hatch, std::move(lines));
            face.hatchLoops = loops;
            list.append(std::move(face));
        } else {
            std::vector<ScenePath> outlines;
            for (auto& loop : loops) outlines.push_back(ScenePath::polyline(std::move(loop), true));
            SceneItem face = item(owner, PenClass::visible, std::move(outlines));
            face.fill = SceneFill::solid();
            list.append(std::move(face));
        }

        std::vector<Vec2> r;
        for (const auto& p : section.line) r.push_back(parent->pagePoint(p));
        if (r.size() >= 2) {
            std::vector<ScenePath> paths;
            std::vector<SceneText> letters;
            for (std::size_t i = 0; i + 1 < r.size(); ++i) paths.push_back(ScenePath::line(r[i], r[i + 1]));
            const Vec2 w = unitOf(section.lookInParent);
            const std::pair<Vec2, Vec2> ends[] = {{r.front(), r[1]}, {r.back(), r[r.size() - 2]}};
            for (const auto& [E, N] : ends) {
                const Vec2 d = unitOf(sub(E, N));
                const Vec2 X = add(E, mul(d, 6));
                paths.push_back(ScenePath::line(E, X));
                const Vec2 tip = add(X, mul(w, 6));
                SceneItem arrow = item(owner, PenClass::cuttingPlane, {arrowhead(tip, w)});
                arrow.fill = SceneFill::solid();
                list.append(std::move(arrow));
                paths.push_back(ScenePath::line(X, tip));

                // Letters placed earlier stay; this one steps outward until it
                // is clear of them all. The steps are bounded, as a letter
                // height of zero from a file would never clear.
                Vec2 at = sub(add(X, mul(d, 4)), mul(w, 2));
                for (int step = 0; step < 1000; ++step) {
                    bool clear = true;
                    for (const auto& placed : placedSectionLetters)
                        if (norm(sub(placed, at)) < 1.2 * hl) clear = false;
                    if (clear) break;
                    at = add(at, mul(d, hl + 1));
                }
                placedSectionLetters.push_back(at);
                letters.push_back({at, section.letter, hl, 0, TextAnchor::centre, true});
            }
            list.append(item(owner, PenClass::cuttingPlane, std::move(paths), std::move(letters)));
        }
    }

    if (view.detailClip && parent) {
        std::vector<ScenePath> onParent, onView;
        SceneText label{{}, view.view.label, hl, 0, TextAnchor::centre, true};
        if (const auto* circle = std::get_if<DetailClip::Circle>(&view.detailClip->value)) {
            const double R = circle->radius * parent->scale;
            const Vec2 c = parent->pagePoint(circle->centre);
            onParent.push_back(ScenePath::circle(c, R));
            label.at = add(c, {R + 3, R});
            onView.push_back(ScenePath::circle(view.pagePoint(circle->centre), circle->radius * view.scale));
        } else {
            const auto& box = std::get<DetailClip::Box>(view.detailClip->value);
            const Vec2 corners[] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
            std::vector<Vec2> p, v;
            for (const auto& corner : corners) {
                p.push_back(parent->pagePoint(corner));
                v.push_back(view.pagePoint(corner));
            }
            onParent.push_back(ScenePath::polyline(std::move(p), true));
            onView.push_back(ScenePath::polyline(std::move(v), true));
            label.at = add(parent->pagePoint(box.max), {3, 0});
        }
        list.append(item(owner, PenClass::extensionLine, std::move(onParent), {label}));
        list.append(item(owner, PenClass::visible, std::move(onView)));
    }

    if (view.broken) {
        const double step = view.scale > 1e-9 ? 1.5 / view.scale : 0;
        for (const double K : {view.broken->gapFrom, view.broken->gapTo}) {
            std::vector<Vec2> points;
            for (int i = 0; i < 8; ++i) {
                const double s = i % 2 == 0 ? -step : step;
                const double f = i / 7.0;
                const Vec2 q = view.broken->axis == Axis::x
                                   ? Vec2{K + s, view.modelMin.y + (view.modelMax.y - view.modelMin.y) * f}
                                   : Vec2{view.modelMin.x + (view.modelMax.x - view.modelMin.x) * f, K + s};
                points.push_back(view.pagePoint(q));
            }
            list.append(item(owner, PenClass::extensionLine, {ScenePath::polyline(std::move(points), false)}));
        }
    }
}

}  // namespace morvo
