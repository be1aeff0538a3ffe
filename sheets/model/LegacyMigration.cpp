// Older single-sheet drawings turned into a sheet set when a file is read.
#include <cmath>

#include "sheets/model/LegacyDrawing.h"
#include "sheets/model/SheetSet.h"

namespace morvo {

namespace {

PaperSize paperOf(Drawing::SheetSize size) {
    switch (size) {
        case Drawing::SheetSize::a4: return PaperSize::a4;
        case Drawing::SheetSize::a3: return PaperSize::a3;
        case Drawing::SheetSize::a2: return PaperSize::a2;
        case Drawing::SheetSize::a1: return PaperSize::a1;
        case Drawing::SheetSize::a0: return PaperSize::a0;
        case Drawing::SheetSize::letter: return PaperSize::ansiA;
        case Drawing::SheetSize::tabloid: return PaperSize::ansiB;
        case Drawing::SheetSize::archD: return PaperSize::archD;
        case Drawing::SheetSize::archE: return PaperSize::archE;
    }
    return PaperSize::a3;
}

ViewDirection directionOf(const DrawingView& view) {
    using D = DrawingView::Direction;
    using C = ViewDirection::Case;
    switch (view.direction) {
        case D::front: return C::front;
        case D::back: return C::back;
        case D::left: return C::left;
        case D::right: return C::right;
        case D::top: return C::top;
        case D::bottom: return C::bottom;
        case D::isometric: return C::isometric;
        case D::custom: return ViewDirection::custom(view.customNormal, view.customUp);
    }
    return C::front;
}

std::map<std::string, std::string> titleFieldsOf(const TitleBlock& title) {
    std::map<std::string, std::string> fields;
    const std::pair<const char*, const std::string*> pairs[] = {
        {"title", &title.partName}, {"drawn", &title.drawnBy}, {"drawnDate", &title.date},
        {"material", &title.material}, {"finish", &title.finish}, {"notes", &title.notes},
        {"rev", &title.revision}, {"scale", &title.scaleLabel}};
    for (const auto& [key, value] : pairs)
        if (!value->empty()) fields[key] = *value;
    return fields;
}

DimAnchor anchorAt(Vec2 point, std::optional<Vec2> fraction) {
    DimAnchor anchor;
    anchor.pointModel = point;
    anchor.bboxFraction = fraction.value_or(Vec2{0, 0});
    return anchor;
}

std::optional<std::int64_t> mapped(const std::map<std::int64_t, std::int64_t>& ids, std::int64_t legacy) {
    const auto found = ids.find(legacy);
    if (found == ids.end()) return std::nullopt;
    return found->second;
}

void convertViews(const Drawing& drawing, std::int64_t storeyId, SheetSet& set,
                  std::map<std::int64_t, std::int64_t>& viewIds, Sheet& sheet) {
    for (const auto& view : drawing.views) viewIds[view.id] = set.takeId();
    const DrawingView* anchor = nullptr;
    for (const auto& legacy : drawing.views) {
        ModelView view;
        view.id = viewIds.at(legacy.id);
        view.label = legacy.label;
        view.centre = legacy.centre;
        view.scale = legacy.scale;
        view.showHidden = legacy.showHidden;
        view.showCentreMarks = legacy.showCentreMarks;
        view.showThreads = true;
        const auto source = legacy.sectionSourceId ? mapped(viewIds, *legacy.sectionSourceId) : std::nullopt;
        if (legacy.isPlan) {
            view.kind.value = ViewKind::Plan{storeyId};
            view.planAnchor = legacy.planAnchorStored.value_or(Vec2{0, 0});
        } else if (legacy.isElevation) {
            view.kind.value = ViewKind::Elevation{legacy.elevationFacingStored.value_or(PlanElevation::Facing::south)};
        } else if (source) {
            const double p = legacy.sectionPosition;
            ViewKind::Section section;
            section.parent = *source;
            section.kind = SectionKind::full;
            section.line = legacy.sectionVertical ? std::vector<Vec2>{{p, -1000}, {p, 1000}}
                                                  : std::vector<Vec2>{{-1000, p}, {1000, p}};
            view.kind.value = section;
        } else {
            const ViewDirection direction = directionOf(legacy);
            using D = DrawingView::Direction;
            const bool sideways = legacy.direction == D::left || legacy.direction == D::right;
            const bool vertical = legacy.direction == D::top || legacy.direction == D::bottom;
            bool projected = false;
            if (anchor && (sideways || vertical) && std::fabs(legacy.scale - anchor->scale) < 1e-9) {
                projected = sideways ? std::fabs(legacy.centre.y - anchor->centre.y) < 1e-6
                                     : std::fabs(legacy.centre.x - anchor->centre.x) < 1e-6;
            }
            if (projected) {
                view.kind.value = ViewKind::Projected{viewIds.at(anchor->id), direction};
                view.alongParent = sideways ? legacy.centre.x - anchor->centre.x : legacy.centre.y - anchor->centre.y;
            } else {
                view.kind.value = ViewKind::Base{direction};
                // A section whose source is gone is drawn plain but never
                // anchors the projected views.
                if (!anchor && !legacy.sectionSourceId) anchor = &legacy;
            }
        }
        sheet.views.push_back(std::move(view));
    }
}

SheetDimension convertDimension(const DrawingDimension& legacy, SheetSet& set,
                                const std::map<std::int64_t, std::int64_t>& viewIds) {
    SheetDimension dimension;
    dimension.id = set.takeId();
    dimension.viewId = mapped(viewIds, legacy.viewId);
    dimension.kind = static_cast<DimensionKind>(static_cast<int>(legacy.kind));
    dimension.a = anchorAt(legacy.a, legacy.aFraction);
    dimension.b = anchorAt(legacy.b, legacy.bFraction);
    if (legacy.vertex) dimension.vertex = anchorAt(*legacy.vertex, std::nullopt);
    dimension.offset = legacy.offset;
    dimension.precision = legacy.precision;
    dimension.countPrefix = legacy.countPrefix;
    dimension.suffix = legacy.suffix;
    dimension.textOverride = legacy.textOverride;
    if (legacy.tolerance) {
        auto parsed = Tolerance::parseLegacy(*legacy.tolerance);
        dimension.tolerance = parsed.tolerance;
        // Text that is no tolerance stays visible in the override.
        if (parsed.rest) {
            std::string text = legacy.textOverride ? *legacy.textOverride + " " : std::string();
            dimension.textOverride = text + *parsed.rest;
        }
    }
    return dimension;
}

}  // namespace

Sheet Sheet::fromLegacyDrawing(const Drawing& drawing, std::int64_t id, std::int64_t index, std::int64_t storeyId,
                               SheetSet& set, std::map<std::int64_t, std::int64_t>& viewIds) {
    Sheet sheet;
    sheet.id = id;
    sheet.number = drawing.sheetNumberStored.value_or(std::to_string(index + 1));
    sheet.name = drawing.title.partName.empty() ? "Sheet " + std::to_string(index + 1) : drawing.title.partName;
    sheet.size = paperOf(drawing.sheet);
    sheet.orientation = drawing.orientation == Drawing::Orientation::portrait ? PaperOrientation::portrait
                                                                               : PaperOrientation::landscape;
    if (drawing.paperStyleStored && *drawing.paperStyleStored != PaperStyle::minimal)
        sheet.paperStyle = drawing.paperStyleStored;
    sheet.isCover = drawing.isCoverStored.value_or(false);
    sheet.showZones = drawing.showZones;
    sheet.statusStamp = drawing.statusStamp;
    sheet.print = true;
    sheet.generalNotes = drawing.generalNotesStored.value_or(std::vector<std::string>{});
    sheet.northArrowAt = drawing.northArrowAt;
    if (drawing.northArrowAt) sheet.northAngle = drawing.northAngleStored.value_or(0);
    sheet.scaleBarAt = drawing.scaleBarAt;
    sheet.wallFill = drawing.wallFillStored.value_or(WallFill::solid);
    sheet.architecturalDims = drawing.architecturalDimsStored.value_or(false);
    sheet.titleFields = titleFieldsOf(drawing.title);

    convertViews(drawing, storeyId, set, viewIds, sheet);
    for (const auto& legacy : drawing.dimensions) sheet.dimensions.push_back(convertDimension(legacy, set, viewIds));
    for (const auto& legacy : drawing.gdtNotes) {
        const auto viewId = mapped(viewIds, legacy.viewId);
        if (!viewId) continue;
        if (legacy.isNote) {
            SheetNote note;
            note.id = set.takeId();
            note.viewId = viewId;
            note.text = legacy.noteText;
            note.anchor = legacy.anchor;
            note.anchorFraction = legacy.anchorFraction;
            note.offset = legacy.offset;
            sheet.notes.push_back(std::move(note));
        } else {
            SheetGdt gdt;
            gdt.id = set.takeId();
            gdt.viewId = *viewId;
            gdt.anchor = legacy.anchor;
            gdt.anchorFraction = legacy.anchorFraction;
            gdt.offset = legacy.offset;
            gdt.isDatum = legacy.isDatum;
            gdt.symbol = legacy.symbol;
            gdt.tolerance = legacy.tolerance;
            gdt.datums = legacy.datums;
            gdt.letter = legacy.letter;
            sheet.gdt.push_back(std::move(gdt));
        }
    }
    for (const auto& legacy : drawing.balloons) {
        const auto viewId = mapped(viewIds, legacy.viewId);
        if (!viewId) continue;
        SheetBalloon balloon;
        balloon.id = set.takeId();
        balloon.itemNumber = legacy.itemNumber;
        balloon.viewId = *viewId;
        balloon.anchor = legacy.anchor;
        balloon.anchorFraction = legacy.anchorFraction;
        balloon.offset = legacy.offset;
        sheet.balloons.push_back(std::move(balloon));
    }
    for (const auto& legacy : drawing.tablesStored.value_or(std::vector<DrawingTable>{})) {
        SheetTable table;
        table.id = set.takeId();
        table.title = legacy.title;
        table.columns = legacy.columns;
        table.rows = legacy.rows;
        table.at = legacy.at;
        sheet.tables.push_back(std::move(table));
    }
    for (const auto& legacy : drawing.hatchesStored.value_or(std::vector<DrawingHatch>{})) {
        const auto viewId = mapped(viewIds, legacy.viewId);
        if (!viewId) continue;
        sheet.hatches.push_back(SheetHatch{set.takeId(), *viewId, legacy.seed, legacy.material});
    }
    for (const auto& legacy : drawing.revisionCloudsStored.value_or(std::vector<RevisionCloud>{}))
        sheet.clouds.push_back(SheetCloud{set.takeId(), legacy.min, legacy.max, legacy.tag});
    for (const auto& legacy : drawing.wipeoutsStored.value_or(std::vector<DrawingWipeout>{}))
        sheet.wipeouts.push_back(SheetWipeout{set.takeId(), legacy.min, legacy.max});
    for (const auto& legacy : drawing.revisions)
        sheet.revisions.push_back(SheetRevision{set.takeId(), legacy.rev, legacy.note, legacy.date});
    return sheet;
}

std::pair<SheetSet, std::map<std::int64_t, std::int64_t>> SheetSet::fromLegacyDrawing(
    const Drawing& drawing, const std::vector<Drawing>& extraSheets, std::int64_t activeSheet, std::int64_t storeyId) {
    SheetSet set;
    set.sheets.clear();
    set.activeSheetId = 1;
    set.nextId = 1;
    std::map<std::int64_t, std::int64_t> allViewIds;
    std::vector<const Drawing*> drawings{&drawing};
    for (const auto& extra : extraSheets) drawings.push_back(&extra);
    for (std::size_t index = 0; index < drawings.size(); ++index) {
        const std::int64_t id = set.takeId();
        std::map<std::int64_t, std::int64_t> viewIds;
        Sheet sheet = Sheet::fromLegacyDrawing(*drawings[index], id, static_cast<std::int64_t>(index), storeyId, set,
                                               viewIds);
        set.sheets.push_back(std::move(sheet));
        for (const auto& [legacy, fresh] : viewIds) allViewIds[legacy] = fresh;
        if (static_cast<std::int64_t>(index) == activeSheet) set.activeSheetId = id;
    }
    return {std::move(set), std::move(allViewIds)};
}

}  // namespace morvo
