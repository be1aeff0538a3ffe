// The standard view set: the four classic views of the part laid out on the
// active sheet in one command, and the one-step sheet edits it is made of.
#include <algorithm>
#include <chrono>

#include "model/document/Document.h"
#include "sheets/projection/ProjectionCache.h"
#include "sheets/projection/ViewPlanes.h"
#include "sheets/scene/TitleTexts.h"

namespace morvo {

namespace {

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC, the sheets' epoch.
constexpr double kUnixOf2001 = 978307200;

double nowSince2001() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count() - kUnixOf2001;
}

ModelView standardView(std::string label, ViewKind kind, Vec2 centre, double scale) {
    ModelView view;
    view.label = std::move(label);
    view.kind = std::move(kind);
    view.centre = centre;
    view.scale = scale;
    view.showCentreMarks = true;
    view.showThreads = true;
    return view;
}

ViewKind baseKind(ViewDirection::Case direction) { return ViewKind{ViewKind::Base{direction}}; }

ViewKind projectedKind(std::int64_t parent, ViewDirection::Case direction) {
    return ViewKind{ViewKind::Projected{parent, direction}};
}

// The names of the edges a view draws as visible lines.
std::set<std::string> visibleEdgeNames(const ProjectedView& view) {
    std::set<std::string> names;
    if (!view.projection) return names;
    for (const auto& edge : view.edges()) {
        if (edge.hidden || edge.sourceEdgeId < 1) continue;
        const auto name = view.projection->edgeNames.find(edge.sourceEdgeId);
        if (name != view.projection->edgeNames.end()) names.insert(name->second);
    }
    return names;
}

// Isometric and custom base views are pictures: they never show hidden lines.
bool isPictorial(const ModelView& view) {
    const auto* base = std::get_if<ViewKind::Base>(&view.kind.value);
    return base && (base->direction.which == ViewDirection::Case::isometric ||
                    base->direction.which == ViewDirection::Case::custom);
}

}  // namespace

bool Document::sheetSetHoldsViews(const Document& document) {
    const auto& set = document.sheets.sheetSet.get();
    return set && std::any_of(set->sheets.begin(), set->sheets.end(),
                              [](const Sheet& sheet) { return !sheet.views.empty(); });
}

bool Document::hasStandardViewSet() const {
    const auto& set = sheets.sheetSet.get();
    if (!set) return false;
    const auto sheet = set->activeSheet();
    if (!sheet) return false;
    auto hasProjection = [&](std::int64_t parent, ViewDirection::Case direction) {
        return std::any_of(sheet->views.begin(), sheet->views.end(), [&](const ModelView& view) {
            const auto* projected = std::get_if<ViewKind::Projected>(&view.kind.value);
            return projected && projected->parent == parent && projected->direction.which == direction;
        });
    };
    return std::any_of(sheet->views.begin(), sheet->views.end(), [&](const ModelView& view) {
        const auto* base = std::get_if<ViewKind::Base>(&view.kind.value);
        return base && base->direction.which == ViewDirection::Case::front &&
               hasProjection(view.id, ViewDirection::Case::top) && hasProjection(view.id, ViewDirection::Case::right);
    });
}

std::optional<ViewExtent> Document::viewExtent(const ViewDirection& direction) {
    const MKShapeRef solid = shape();
    if (!solid) return std::nullopt;
    const auto vectors = direction.vectors();
    const MKPlane plane = viewPlane(vectors.normal, vectors.up);
    const auto key = ProjectionKey::make(shapeKey(), plane, StandardViewSet::kDeflection);
    if (!key) return std::nullopt;
    const auto projection =
        ProjectionCache::lookup(projectionCache, *key, solid, plane, StandardViewSet::kDeflection, true, nullptr);
    if (!projection) return std::nullopt;
    return ViewExtent{projection->maxX - projection->minX, projection->maxY - projection->minY};
}

std::optional<StandardViewExtents> Document::standardViewExtents() {
    using Case = ViewDirection::Case;
    StandardViewExtents extents;
    const std::pair<Case, ViewExtent*> wanted[] = {{Case::front, &extents.front},
                                                   {Case::top, &extents.top},
                                                   {Case::right, &extents.right},
                                                   {Case::isometric, &extents.isometric}};
    for (const auto& [direction, into] : wanted) {
        const auto extent = viewExtent(direction);
        if (!extent) return std::nullopt;
        *into = *extent;
    }
    return extents;
}

std::optional<StandardViewSetLayout> Document::addStandardViewSet() {
    using Case = ViewDirection::Case;
    if (hasStandardViewSet()) return std::nullopt;
    const auto extents = standardViewExtents();
    if (!extents) return std::nullopt;
    const SheetSet set = sheets.sheetSet->value_or(SheetSet::init(PaperSize::ansiB));
    const auto sheet = set.activeSheet();
    if (!sheet) return std::nullopt;
    const auto layout = StandardViewSet::fit(*sheet, *extents);
    if (!layout) return std::nullopt;

    // From here on every change is its own undo step.
    if (layout->paper != sheet->size) setSheetSize(std::nullopt, layout->paper, std::nullopt);
    std::int64_t frontId = 0;
    auto append = [&](ModelView view) {
        std::int64_t id = 0;
        mutateSheet(std::nullopt, [&](Sheet& active, SheetSet& all) {
            view.id = all.takeId();
            id = view.id;
            active.views.push_back(view);
        });
        return id;
    };
    const double s = layout->scale;
    frontId = append(standardView("Front", baseKind(Case::front), layout->front, s));
    const std::int64_t topId = append(standardView("Top", projectedKind(frontId, Case::top), layout->top, s));
    const std::int64_t rightId = append(standardView("Right", projectedKind(frontId, Case::right), layout->right, s));
    append(standardView("Isometric", baseKind(Case::isometric), layout->isometric, s));

    const double topAlong = layout->top.y - layout->front.y;
    const double rightAlong = layout->right.x - layout->front.x;
    mutateSheetView(std::nullopt, topId, [&](ModelView& view) { view.alongParent = topAlong; });
    mutateSheetView(std::nullopt, rightId, [&](ModelView& view) { view.alongParent = rightAlong; });
    showHiddenWhereNeeded({frontId, topId, rightId});

    const auto active = sheets.sheetSet->value_or(SheetSet::init(PaperSize::ansiB)).activeSheet();
    if (active && !active->created) stampSheetCreated(std::nullopt);
    setSheetTitleField(std::nullopt, scaleLabel(s), "scale");
    return layout;
}

void Document::showHiddenWhereNeeded(const std::vector<std::int64_t>& viewIds) {
    std::vector<ProjectedView> kept;
    for (auto& view : projectedViews(std::nullopt, true, StandardViewSet::kDeflection))
        if (std::find(viewIds.begin(), viewIds.end(), view.view.id) != viewIds.end()) kept.push_back(std::move(view));
    std::vector<std::set<std::string>> visible;
    for (const auto& view : kept) visible.push_back(visibleEdgeNames(view));

    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (isPictorial(kept[i].view)) continue;
        std::set<std::string> others;
        for (std::size_t j = 0; j < kept.size(); ++j)
            if (j != i) others.insert(visible[j].begin(), visible[j].end());
        const auto hidden = kept[i].uncoveredHiddenEdgeNames();
        const bool needed = std::any_of(hidden.begin(), hidden.end(),
                                        [&](const std::string& name) { return others.count(name) > 0; });
        mutateSheetView(std::nullopt, kept[i].view.id, [needed](ModelView& view) { view.showHidden = needed; });
    }
}

void Document::setSheetSize(std::optional<std::int64_t> sheetId, PaperSize size,
                            std::optional<PaperOrientation> orientation) {
    mutateSheet(sheetId, [&](Sheet& sheet, SheetSet&) {
        sheet.size = size;
        if (orientation) sheet.orientation = *orientation;
    });
}

void Document::stampSheetCreated(std::optional<std::int64_t> sheetId, std::optional<double> at) {
    const double moment = at.value_or(nowSince2001());
    mutateSheet(sheetId, [moment](Sheet& sheet, SheetSet&) { sheet.created = moment; });
}

void Document::setSheetTitleField(std::optional<std::int64_t> sheetId, const std::string& value,
                                  const std::string& fieldId) {
    mutateSheet(sheetId, [&](Sheet& sheet, SheetSet&) { sheet.titleFields[fieldId] = value; });
}

}  // namespace morvo
