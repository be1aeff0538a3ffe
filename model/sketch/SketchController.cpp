#include "model/sketch/SketchController.h"

#include "model/sketch/Sketch.h"
#include "platform/defaults/UserDefaults.h"

#include <array>

namespace morvo {

std::string_view SketchSnap::label(Kind kind) {
    static constexpr std::array<std::string_view, 18> labels{
        "",         "grid",       "point",         "horizontal",   "vertical",     "midpoint",
        "center",   "horizontal", "vertical",      "intersection", "extension",    "polar",
        "quadrant", "tangent",    "perpendicular", "equal radius", "intersection", "centred"};
    return labels[static_cast<std::size_t>(kind)];
}

const std::array<std::pair<SketchObjectSnaps, std::string_view>, 11>& SketchObjectSnaps::menuItems() {
    static const std::array<std::pair<SketchObjectSnaps, std::string_view>, 11> items{{
        {endpoints, "Endpoints & points"},
        {midpoint, "Midpoint"},
        {centre, "Centre"},
        {quadrant, "Quadrant"},
        {intersection, "Intersection"},
        {tangent, "Tangent"},
        {perpendicular, "Perpendicular"},
        {extension, "Extension"},
        {alignment, "Alignment"},
        {centredBetween, "Centred between"},
        {equalRadius, "Equal radius"},
    }};
    return items;
}

SketchController::SnapPreferences::SnapPreferences(const UserDefaults& store)
    : snapping(store.get<bool>(std::string(snappingKey), true)),
      grid(store.get<bool>(std::string(gridKey), false)),
      polar(store.get<bool>(std::string(polarKey), true)),
      objects(store.get<std::int64_t>(std::string(objectsKey), ObjectSnaps::all.rawValue)) {}

void SketchController::SnapPreferences::write(UserDefaults& store) const {
    store.set(std::string(snappingKey), snapping);
    store.set(std::string(gridKey), grid);
    store.set(std::string(polarKey), polar);
    store.set(std::string(objectsKey), objects.rawValue);
}

SketchController::SketchController()
    : sketch(std::make_shared<Sketch>(0, SketchPlane::datum(SketchPlane::Base::xy, 0))) {}

SketchController::~SketchController() = default;

void SketchController::setSketch(std::shared_ptr<Sketch> newSketch) {
    if (newSketch == sketch.get()) return;
    sketch.set(std::move(newSketch));
}

void SketchController::applySnapPreferences(const SnapPreferences& preferences) {
    gridSnapPreference.set(preferences.grid);
    polarPreference.set(preferences.polar);
    objectSnapPreference.set(preferences.objects);
    snappingEnabled.set(preferences.snapping);
}

SketchController::SnapPreferences SketchController::snapPreferences() const {
    return {snappingEnabled.get(), gridSnapPreference.get(), polarPreference.get(), objectSnapPreference.get()};
}

void SketchController::setObjectSnap(ObjectSnaps mask, bool on) {
    objectSnapPreference.edit([&](ObjectSnaps& chosen) {
        if (on)
            chosen.insert(mask);
        else if (chosen.intersects(mask))
            chosen.remove(mask);
    });
    refreshSnapping();
}

void SketchController::refreshSnapping() {
    const bool effective = snappingEnabled.get() != snapOverride.get();
    snapToGrid.set(effective && gridSnapPreference.get());
    polarTracking.set(effective && polarPreference.get());
    objectSnaps.set(effective ? objectSnapPreference.get() : ObjectSnaps());
    if (const auto at = cursor.get()) snap.set(computeSnap(*at, snapScale.get()));
}

std::optional<Point2D> SketchController::snappedCursor() const {
    if (const auto& current = snap.get()) return current->position;
    return cursor.get();
}

std::vector<std::int64_t> SketchController::selectedLineIds() const {
    std::vector<std::int64_t> ids;
    for (const SketchSelection& entity : selection.get())
        if (entity.kind == SketchSelection::Kind::line) ids.push_back(entity.id);
    return ids;
}

std::vector<std::array<float, 3>> SketchController::worldPoints(const std::vector<Point2D>& points) const {
    std::vector<std::array<float, 3>> vertices;
    vertices.reserve(points.size());
    const SketchPlane plane = sketch.get() ? sketch.get()->plane.get() : SketchPlane{};
    for (const Point2D& p : points) {
        const MKVec3 w = plane.worldPoint(p.x, p.y);
        vertices.push_back({static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z)});
    }
    return vertices;
}

}  // namespace morvo
