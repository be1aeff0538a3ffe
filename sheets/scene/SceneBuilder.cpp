#include "sheets/scene/SceneBuilder.h"

#include <string>

namespace morvo {

namespace {

struct ZoneCounts {
    int columns = 0;
    int rows = 0;
};

// Zones grow with the paper; the smallest size of each family has none.
ZoneCounts zoneCounts(PaperSize size) {
    switch (familyStep(size)) {
        case 1: return {4, 2};
        case 2: return {4, 4};
        case 3: return {8, 4};
        case 4: return {8, 8};
        default: return {0, 0};
    }
}

SceneText zoneText(Vec2 at, std::string text) { return {at, std::move(text), 2.5, 0, TextAnchor::centre, false}; }

}  // namespace

PlanSceneProducer& planSceneProducer() {
    static PlanSceneProducer producer;
    return producer;
}

SceneItem SceneBuilder::item(SceneOwner owner, PenClass pen, std::vector<ScenePath> paths,
                             std::vector<SceneText> texts) {
    SceneItem made;
    made.id = nextItemId++;
    made.owner = std::move(owner);
    made.pen = pen;
    made.paths = std::move(paths);
    made.texts = std::move(texts);
    return made;
}

SheetDisplayList SceneBuilder::build() {
    SheetDisplayList list;
    const PaperExtent page = sheet.pageSize();
    list.page = {page.width, page.height};
    list.paperStyle = sheet.paperStyle.value_or(PaperStyle::minimal);

    const PageRect border = sheet.borderRect();
    list.append(item(SceneOwner::of(SceneOwner::Case::frame), PenClass::border,
                     {ScenePath::rectangle(border.min, border.max)}));

    addZones(list);
    addTitleBlock(list);
    for (const auto& view : views) addView(list, view);
    addDimensions(list);
    addNotes(list);
    addGdt(list);
    addBalloons(list);
    addTables(list);
    addRevisions(list);
    addClouds(list);
    addWipeouts(list);
    addDraft(list);
    if (sheet.isCover) addSheetIndex(list);
    if (sheet.statusStamp && !sheet.statusStamp->empty()) addStatusStamp(list);
    if (sheet.northArrowAt) addNorthArrow(list);
    if (sheet.scaleBarAt) addScaleBar(list);
    for (const auto& name : notSupplied) list.noteNotDrawn(name);
    addNotDrawnBadge(list);
    return list;
}

void SceneBuilder::addZones(SheetDisplayList& list) {
    const ZoneCounts counts = zoneCounts(sheet.size);
    if (counts.columns == 0 || !sheet.showZones) return;
    const PageRect border = sheet.borderRect();
    const double bx0 = border.min.x, by0 = border.min.y, bx1 = border.max.x, by1 = border.max.y;
    SceneItem zones = item(SceneOwner::of(SceneOwner::Case::zones), PenClass::zone,
                           {ScenePath::rectangle({bx0 + 6, by0 + 6}, {bx1 - 6, by1 - 6})});

    const int n = counts.columns;
    const double w = ((bx1 - 6) - (bx0 + 6)) / n;
    for (int i = 0; i <= n; ++i) {
        const double x = bx0 + 6 + i * w;
        if (i > 0 && i < n) {
            zones.paths.push_back(ScenePath::line({x, by0}, {x, by0 + 6}));
            zones.paths.push_back(ScenePath::line({x, by1 - 6}, {x, by1}));
        }
        if (i < n) {
            // Numbered from the right, as zones are read.
            const std::string number = std::to_string(n - i);
            zones.texts.push_back(zoneText({x + w / 2, by0 + 3}, number));
            zones.texts.push_back(zoneText({x + w / 2, by1 - 3}, number));
        }
    }
    const int m = counts.rows;
    const double h = ((by1 - 6) - (by0 + 6)) / m;
    static constexpr std::string_view kLetters = "ABCDEFGH";
    for (int j = 0; j <= m; ++j) {
        const double y = by0 + 6 + j * h;
        if (j > 0 && j < m) {
            zones.paths.push_back(ScenePath::line({bx0, y}, {bx0 + 6, y}));
            zones.paths.push_back(ScenePath::line({bx1 - 6, y}, {bx1, y}));
        }
        if (j < m) {
            const std::string letter(1, kLetters[std::min<std::size_t>(static_cast<std::size_t>(j), kLetters.size() - 1)]);
            zones.texts.push_back(zoneText({bx0 + 3, y + h / 2}, letter));
            zones.texts.push_back(zoneText({bx1 - 3, y + h / 2}, letter));
        }
    }
    list.append(std::move(zones));
}

void SceneBuilder::addNotDrawnBadge(SheetDisplayList& list) {
    const auto sentence = list.notDrawnSentence();
    if (!sentence) return;
    const PageRect border = sheet.borderRect();
    SceneItem badge = item(SceneOwner::of(SceneOwner::Case::badge), PenClass::screenOnly, {},
                           {{{border.min.x + 10, border.max.y - 10}, *sentence, 3, 0, TextAnchor::left, false}});
    badge.z = 3;
    list.append(std::move(badge));
}

HitBox SceneBuilder::circleLabelBox(Vec2 a, Vec2 c, double r) {
    return {{a.x + c.x - r, a.y + c.y - r}, {a.x + c.x + r, a.y + c.y + r}};
}

HitBox SceneBuilder::textLabelBox(Vec2 a, Vec2 c, double w, double h) {
    const double x0 = c.x >= 0 ? a.x + c.x : a.x + c.x - w;
    return {{x0, a.y + c.y - h / 2}, {x0 + w, a.y + c.y + h / 2}};
}

}  // namespace morvo
