// Leadered annotations: notes and the general notes, tolerance frames and
// datum flags, and item balloons; frames and balloons left at their default
// offset are placed clear of what is already drawn.
#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/gfx/text/Graphemes.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/ScenePoints.h"

namespace morvo {

using namespace scenepoints;

namespace {

bool isObstacle(const SceneItem& item) {
    using C = SceneOwner::Case;
    switch (item.owner.which) {
        case C::cloud:
        case C::wipeout:
        case C::sheet:
        case C::frame:
        case C::titleBlock:
        case C::zones:
        case C::revisions:
        case C::badge:
            return false;
        default:
            break;
    }
    return !(item.fill && std::holds_alternative<SceneFill::Paper>(item.fill->value));
}

bool overlaps(const HitBox& a, const HitBox& b) {
    return a.low.x < b.high.x && b.low.x < a.high.x && a.low.y < b.high.y && b.low.y < a.high.y;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) found.push_back(line);
    return found;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> found;
    std::stringstream in(text);
    for (std::string word; in >> word;) found.push_back(word);
    return found;
}

}  // namespace

double SceneBuilder::zoneBand() const { return familyStep(sheet.size) == 0 ? 0 : 6; }

std::optional<Vec2> SceneBuilder::annotationPoint(std::optional<std::int64_t> viewId, std::optional<Vec2> anchor,
                                                  std::optional<Vec2> anchorFraction) const {
    if (!anchor) return std::nullopt;
    const auto view = projectedView(viewId);
    if (!view) return anchor;
    Vec2 model = *anchor;
    if (anchorFraction && view->projection &&
        (view->modelMax.x != view->modelMin.x || view->modelMax.y != view->modelMin.y))
        model = {view->modelMin.x + (view->modelMax.x - view->modelMin.x) * anchorFraction->x,
                 view->modelMin.y + (view->modelMax.y - view->modelMin.y) * anchorFraction->y};
    return view->pagePoint(model);
}

bool SceneBuilder::hitsObstacle(const SheetDisplayList& list, const HitBox& box) {
    for (const auto& item : list.items) {
        if (!isObstacle(item)) continue;
        for (const auto& hit : item.hitBoxes())
            if (overlaps(hit, box)) return true;
    }
    return false;
}

bool SceneBuilder::leaderIsClear(const SheetDisplayList& list, const HitBox& box, Vec2 anchor) {
    const Vec2 d = sub(mid(box.low, box.high), anchor);
    for (const double f : {0.3, 0.5, 0.7, 0.85}) {
        const Vec2 p = add(anchor, mul(d, f));
        if (hitsObstacle(list, {{p.x - 0.3, p.y - 0.3}, {p.x + 0.3, p.y + 0.3}})) return false;
    }
    return true;
}

namespace {

Vec2 place(const SheetDisplayList& list, Vec2 anchor, Vec2 preferred, const std::function<HitBox(Vec2)>& boxOf) {
    const double L = norm(preferred), a = std::atan2(preferred.y, preferred.x);
    std::vector<Vec2> candidates;
    for (const double reach : {L, 1.5 * L})
        for (int k = 0; k < 8; ++k) candidates.push_back(mul(polar(a + k * std::numbers::pi / 4), reach));
    candidates.front() = preferred;
    for (const auto& c : candidates)
        if (!SceneBuilder::hitsObstacle(list, boxOf(c)) && SceneBuilder::leaderIsClear(list, boxOf(c), anchor))
            return c;
    for (const auto& c : candidates)
        if (!SceneBuilder::hitsObstacle(list, boxOf(c))) return c;
    return preferred;
}

}  // namespace

Vec2 SceneBuilder::placeBox(const SheetDisplayList& list, Vec2 anchor, Vec2 preferred, double width,
                            double height) const {
    return place(list, anchor, preferred, [&](Vec2 c) { return textLabelBox(anchor, c, width, height); });
}

Vec2 SceneBuilder::placeCircle(const SheetDisplayList& list, Vec2 anchor, Vec2 preferred, double radius) const {
    return place(list, anchor, preferred, [&](Vec2 c) { return circleLabelBox(anchor, c, radius); });
}

void SceneBuilder::addNotes(SheetDisplayList& list) {
    const double th = sheetSet.style.textHeight;
    for (const auto& note : sheet.notes) {
        const SceneOwner owner = SceneOwner::of(SceneOwner::Case::note, note.id);
        const auto P = annotationPoint(note.viewId, note.anchor, note.anchorFraction);
        std::vector<ScenePath> leader;
        Vec2 E = note.offset;
        if (P) {
            E = add(*P, note.offset);
            const Vec2 K{note.offset.x >= 0 ? E.x - 4 : E.x + 4, E.y};
            leader = {ScenePath::line(*P, K), ScenePath::line(K, E)};
        }
        const bool rightAligned = P && note.offset.x < 0;
        std::vector<SceneText> texts;
        const auto split = lines(note.text);
        for (std::size_t j = 0; j < split.size(); ++j)
            texts.push_back({{P ? E.x + 1 : E.x, E.y - (th + 1.2) * static_cast<double>(j)}, split[j], th, 0,
                             rightAligned ? TextAnchor::right : TextAnchor::left, false});

        SceneItem leaderItem = item(owner, PenClass::leader, std::move(leader));
        leaderItem.z = 1;
        list.append(std::move(leaderItem));
        if (P) {
            const Vec2 K{note.offset.x >= 0 ? E.x - 4 : E.x + 4, E.y};
            SceneItem arrow = item(owner, PenClass::leader, {arrowhead(*P, sub(*P, K))});
            arrow.z = 1;
            arrow.fill = SceneFill::solid();
            list.append(std::move(arrow));
        }
        SceneItem textItem = item(owner, PenClass::text, {}, std::move(texts));
        textItem.z = 2;
        list.append(std::move(textItem));
    }

    if (sheet.generalNotes.empty()) return;
    const PageRect border = sheet.borderRect();
    const Vec2 origin{border.min.x + zoneBand() + 4, border.max.y - zoneBand() - 6};
    std::vector<SceneText> texts{{origin, "NOTES:", th, 0, TextAnchor::left, true}};
    for (std::size_t j = 1; j <= sheet.generalNotes.size(); ++j)
        texts.push_back({{origin.x, origin.y - (th + 1.5) * static_cast<double>(j)},
                         std::to_string(j) + ". " + sheet.generalNotes[j - 1], th, 0, TextAnchor::left, false});
    SceneItem notes = item(SceneOwner::of(SceneOwner::Case::sheet), PenClass::text, {}, std::move(texts));
    notes.z = 2;
    list.append(std::move(notes));
}

void SceneBuilder::addGdt(SheetDisplayList& list) {
    const double th = sheetSet.style.textHeight;
    for (const auto& gdt : sheet.gdt) {
        const SceneOwner owner = SceneOwner::of(SceneOwner::Case::gdt, gdt.id);
        const Vec2 A = *annotationPoint(gdt.viewId, gdt.anchor, gdt.anchorFraction);
        std::vector<std::string> cells{gdt.symbol, gdt.tolerance};
        for (auto& word : words(gdt.datums)) cells.push_back(std::move(word));
        std::vector<double> widths;
        double total = 0;
        for (const auto& cell : cells) {
            widths.push_back(std::max(th + 2, th * 0.62 * static_cast<double>(graphemeCount(cell)) + 2));
            total += widths.back();
        }
        const double h = th + 2;
        const double W = gdt.isDatum ? h : total;

        Vec2 offset = gdt.offset;
        if (gdt.offset == SheetGdt::defaultOffset) offset = placeBox(list, A, gdt.offset, W, h);
        if (offset != gdt.offset) list.resolvedOffsets[owner] = offset;
        const Vec2 O = add(A, offset);

        std::vector<ScenePath> paths;
        std::vector<SceneText> texts;
        if (gdt.isDatum) {
            paths.push_back(ScenePath::rectangle(sub(O, {h / 2, h / 2}), add(O, {h / 2, h / 2})));
            paths.push_back(ScenePath::line(A, {O.x, O.y - h / 2}));
            texts.push_back({O, gdt.letter, th, 0, TextAnchor::centre, false});
        } else {
            double x = offset.x >= 0 ? O.x : O.x - W;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                paths.push_back(ScenePath::rectangle({x, O.y - h / 2}, {x + widths[i], O.y + h / 2}));
                texts.push_back({{x + widths[i] / 2, O.y}, cells[i], th, 0, TextAnchor::centre, false});
                x += widths[i];
            }
            paths.push_back(ScenePath::line(A, O));
        }
        SceneItem arrow = item(owner, PenClass::leader, {arrowhead(A, sub(A, O))});
        arrow.z = 1;
        arrow.fill = SceneFill::solid();
        list.append(std::move(arrow));
        SceneItem frame = item(owner, PenClass::dimension, std::move(paths), std::move(texts));
        frame.z = 1;
        list.append(std::move(frame));
    }
}

void SceneBuilder::addBalloons(SheetDisplayList& list) {
    const double th = sheetSet.style.textHeight;
    const double R = 1.4 * th;
    for (const auto& balloon : sheet.balloons) {
        const SceneOwner owner = SceneOwner::of(SceneOwner::Case::balloon, balloon.id);
        const Vec2 A = *annotationPoint(balloon.viewId, balloon.anchor, balloon.anchorFraction);
        Vec2 offset = balloon.offset;
        if (balloon.offset == SheetBalloon::defaultOffset) offset = placeCircle(list, A, balloon.offset, R);
        if (offset != balloon.offset) list.resolvedOffsets[owner] = offset;
        const Vec2 C = add(A, offset);
        const Vec2 u = unitOf(sub(A, C));
        SceneItem leader = item(owner, PenClass::leader, {ScenePath::line(add(C, mul(u, R)), A), arrowhead(A, u)});
        leader.z = 1;
        list.append(std::move(leader));
        SceneItem circle = item(owner, PenClass::dimension, {ScenePath::circle(C, R)},
                                {{C, std::to_string(balloon.itemNumber), th, 0, TextAnchor::centre, false}});
        circle.z = 1;
        list.append(std::move(circle));
    }
}

}  // namespace morvo
