// The drawings of a sheet's model views: each view projected by its kind,
// dependent views from the records of their parents.
#include <cmath>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "platform/text/NumberText.h"
#include "sheets/projection/ViewPlanes.h"

namespace morvo {

namespace {

// Views that stand on their own go first, so every dependent view can find
// its parent whatever the sheet's order.
bool standsAlone(const ModelView& view) {
    return std::holds_alternative<ViewKind::Base>(view.kind.value) ||
           std::holds_alternative<ViewKind::Plan>(view.kind.value) ||
           std::holds_alternative<ViewKind::Elevation>(view.kind.value) ||
           std::holds_alternative<ViewKind::BuildingSection>(view.kind.value);
}

void takeBox(ProjectedView& record) {
    if (!record.projection) return;
    record.modelMin = {record.projection->minX, record.projection->minY};
    record.modelMax = {record.projection->maxX, record.projection->maxY};
}

// The digest of a section view's projection: the line's points in text that
// reads back as the same numbers.
std::string sectionDigest(const std::string& shapeKey, const std::vector<Vec2>& line) {
    std::string digest = shapeKey + "sec:";
    for (size_t i = 0; i < line.size(); ++i) {
        if (i) digest += ";";
        digest += shortestText(line[i].x) + "," + shortestText(line[i].y);
    }
    return digest;
}

}  // namespace

std::vector<ProjectedView> Document::projectedViews(const std::optional<Sheet>& given, bool synchronous,
                                                    double deflection) {
    std::optional<Sheet> sheet = given;
    if (!sheet) sheet = sheets.sheetSet->value_or(SheetSet::init(PaperSize::ansiB)).activeSheet();
    if (!sheet) return {};
    const MKShapeRef solid = shape();
    const std::string key = shapeKey();

    std::vector<const ModelView*> order;
    for (const auto& view : sheet->views)
        if (standsAlone(view)) order.push_back(&view);
    for (const auto& view : sheet->views)
        if (!standsAlone(view)) order.push_back(&view);

    std::map<std::int64_t, ProjectedView> done;
    for (const ModelView* view : order) {
        std::optional<ProjectedView> record;
        const bool plan = std::holds_alternative<ViewKind::Plan>(view->kind.value);
        const bool elevation = std::holds_alternative<ViewKind::Elevation>(view->kind.value);
        if (plan || (elevation && !solid)) record = planSheetView(*view, *sheet, 1);
        if (!record) record = projectView(*view, solid, done, key, synchronous, *sheet, 1, deflection);
        done.insert_or_assign(view->id, std::move(*record));
    }

    std::vector<ProjectedView> result;
    result.reserve(sheet->views.size());
    for (const auto& view : sheet->views) result.push_back(done.at(view.id));
    return result;
}

ProjectedView Document::projectView(const ModelView& view, const MKShapeRef& solid,
                                    const std::map<std::int64_t, ProjectedView>& done, const std::string& shapeKey,
                                    bool synchronous, const Sheet& sheet, double defaultScale, double deflection) {
    ProjectedView record = ProjectedView::bare(view, defaultScale);
    if (!solid) return record;
    const ProjectedView* parent = nullptr;
    if (auto id = view.kind.parent()) {
        auto found = done.find(*id);
        if (found == done.end()) return record;
        parent = &found->second;
    }

    std::optional<MKPlane> plane;
    if (const auto* auxiliary = std::get_if<ViewKind::Auxiliary>(&view.kind.value)) {
        plane = DerivedViews::auxiliaryPlane(solid, auxiliary->faceName, *parent);
    } else if (const auto* broken = std::get_if<ViewKind::Broken>(&view.kind.value)) {
        if (!parent->plane) return record;
        record.plane = parent->plane;
        record.projection = parent->projection;
        record.modelMin = parent->modelMin;
        record.modelMax = parent->modelMax;
        record.broken = BrokenGeometry{broken->axis, broken->gapFrom, broken->gapTo};
        return record;
    } else if (const auto* detail = std::get_if<ViewKind::Detail>(&view.kind.value)) {
        if (!parent->plane) return record;
        record.plane = parent->plane;
        record.projection = parent->projection;
        record.detailClip = detail->clip;
        if (const auto* circle = std::get_if<DetailClip::Circle>(&detail->clip.value)) {
            record.modelMin = {circle->centre.x - circle->radius, circle->centre.y - circle->radius};
            record.modelMax = {circle->centre.x + circle->radius, circle->centre.y + circle->radius};
        } else {
            const auto& box = std::get<DetailClip::Box>(detail->clip.value);
            record.modelMin = box.min;
            record.modelMax = box.max;
        }
        return record;
    } else if (const auto* section = std::get_if<ViewKind::Section>(&view.kind.value)) {
        auto cut = DerivedViews::sectionView(solid, shapeKey, *projectionCache, *parent, section->line, section->kind);
        if (!cut) return record;
        auto key = ProjectionKey::make(sectionDigest(shapeKey, section->line), cut->plane, deflection);
        if (!key) return record;
        // Sections are projected at once, never queued.
        record.plane = cut->plane;
        record.projection =
            ProjectionCache::lookup(projectionCache, *key, cut->shape, cut->plane, deflection, true, nullptr);
        takeBox(record);
        record.section = std::move(cut->geometry);
        record.section->letter = view.label;
        return record;
    } else {
        plane = resolvedDirection(view, sheet);
    }
    if (!plane) return record;

    auto key = ProjectionKey::make(shapeKey, *plane, deflection);
    if (!key) return record;  // a plane of zero-length vectors draws nothing
    std::weak_ptr<Document> weak = weak_from_this();
    auto landed = [weak] {
        if (auto document = weak.lock())
            document->sheets.sheetVersionStorage.set(document->sheets.sheetVersionStorage.get() + 1);
    };
    record.plane = plane;
    record.projection = ProjectionCache::lookup(projectionCache, *key, solid, *plane, deflection,
                                                synchronous || rebuildState.rebuildsSynchronously.get(), landed);
    takeBox(record);
    return record;
}

std::optional<ProjectedView> Document::planSheetView(const ModelView& view, const Sheet& sheet,
                                                     double defaultScale) const {
    if (!hasPlan()) return std::nullopt;
    const bool plan = std::holds_alternative<ViewKind::Plan>(view.kind.value);
    const bool elevation = std::holds_alternative<ViewKind::Elevation>(view.kind.value);
    if (!plan && !elevation) return std::nullopt;
    if (elevation && hasShape()) return std::nullopt;
    const auto& drawingExtent = services().sheets.planDrawingExtent;
    if (!drawingExtent) return std::nullopt;
    const auto extent = drawingExtent(*this, view, sheet);
    if (!extent) return std::nullopt;

    ProjectedView record = ProjectedView::bare(view, defaultScale);
    const double scale = record.scale;
    const Vec2 anchor = plan ? view.planAnchor.value_or(Vec2{0, 0}) : Vec2{0, 0};
    record.modelMin = {anchor.x + (extent->low.x - view.centre.x) / scale,
                       anchor.y + (extent->low.y - view.centre.y) / scale};
    record.modelMax = {anchor.x + (extent->high.x - view.centre.x) / scale,
                       anchor.y + (extent->high.y - view.centre.y) / scale};
    if (plan) {
        record.plane = viewPlane({0, 0, -1}, {0, 1, 0});
        record.modelOrigin = anchor;
    }
    return record;
}

}  // namespace morvo
