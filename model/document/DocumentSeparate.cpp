// Separating one feature that acts on several things at once (the regions
// of its sketch, its edges, its hole points) into one feature per thing, so
// each can get its own size; and the sketch split that gives each region a
// sketch of its own when nothing else reads the sketch.
#include <algorithm>
#include <set>
#include <unordered_set>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/RegionGeometry.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

const Feature* findFeature(const std::vector<Feature>& features, int id) {
    auto found = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == id; });
    return found == features.end() ? nullptr : &*found;
}

// Other features, not sketch rows, that read the sketch.
std::size_t dependentCount(const std::vector<Feature>& features, const Feature& feature, std::int64_t sketchId) {
    return static_cast<std::size_t>(std::count_if(features.begin(), features.end(), [&](const Feature& f) {
        return f.id != feature.id && f.kind != Feature::Kind::sketch && f.sketchId && *f.sketchId == sketchId;
    }));
}

Feature sketchRow(int id, std::int64_t sketchId) {
    Feature row;
    row.id = id;
    row.kind = Feature::Kind::sketch;
    row.sketchId = static_cast<int>(sketchId);
    return row;
}

template <class Item, class Keep>
std::vector<Item> kept(const std::vector<Item>& items, Keep keep) {
    std::vector<Item> out;
    std::copy_if(items.begin(), items.end(), std::back_inserter(out), keep);
    return out;
}

}  // namespace

std::optional<std::pair<int, std::string>> Document::separableParts(int featureId) const {
    const Feature* feature = findFeature(part_->features.get(), featureId);
    if (!feature) return std::nullopt;
    auto counted = [](std::size_t n, const char* word) -> std::optional<std::pair<int, std::string>> {
        if (n < 2) return std::nullopt;
        return std::pair{static_cast<int>(n), std::string(word)};
    };
    switch (feature->kind) {
    case Feature::Kind::extrude:
    case Feature::Kind::revolve: {
        if (!feature->regionSeeds.empty()) return std::nullopt;
        const auto sketch = sketchWithId(feature->sketchId);
        if (!sketch) return std::nullopt;
        return counted(sketch->regions().size(), "Regions");
    }
    case Feature::Kind::fillet:
    case Feature::Kind::chamfer:
        return counted(feature->edgeNames.size(), "Edges");
    case Feature::Kind::hole: {
        const auto sketch = sketchWithId(feature->sketchId);
        if (!sketch) return std::nullopt;
        return counted(sketch->standalonePoints().size(), "Holes");
    }
    default:
        return std::nullopt;
    }
}

bool Document::selectionCanSeparate() {
    if (!services_->part.featuresOfSelection) return false;
    for (int id : services_->part.featuresOfSelection(*this)) {
        if (separableParts(id)) return true;
    }
    return false;
}

std::string Document::separateRegions(int featureId) {
    const std::vector<Feature>& features = part_->features.get();
    auto at = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == featureId; });
    if (at == features.end()) return "That feature is no longer here";
    const std::size_t index = static_cast<std::size_t>(at - features.begin());
    const Feature source = *at;

    // Puts the pieces in the feature's place as one change, then rebuilds.
    auto replace = [&](std::vector<Feature> pieces) {
        part_->features.edit([&](std::vector<Feature>& list) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), pieces.begin(), pieces.end());
        });
        rebuild(rebuildState.rebuildsSynchronously.get());
    };
    // A counter at its limit (a damaged file) midway: everything goes back.
    auto undoPartial = [&](const SketchError& error) {
        applyDocumentFile(history.undoStack->back());
        dropLastUndoStep();
        return std::string(error.what());
    };

    switch (source.kind) {
    case Feature::Kind::extrude:
    case Feature::Kind::revolve: {
        if (!source.regionSeeds.empty()) return "This one already takes just the regions it was given";
        const std::shared_ptr<Sketch> sketch = sketchWithId(source.sketchId);
        if (!sketch) return "That feature has no sketch to read regions from";
        const std::vector<SketchRegion> regions = sketch->regions();
        const std::size_t n = regions.size();
        if (n < 2) return "This sketch is one region — there is nothing to separate";
        std::vector<Point2D> seeds;
        for (const SketchRegion& region : regions) {
            const auto seed = regionInteriorPoint(region.outerPolygon, region.holePolygons);
            if (!seed) return "Could not find a point inside every region";
            seeds.push_back(*seed);
        }
        pushUndoStep();
        try {
            std::vector<Feature> pieces;
            for (std::size_t j = 0; j < n; ++j) {
                Feature piece = j == 0 ? source : source.duplicated(static_cast<int>(part_->takeFeatureId()));
                piece.regionSeeds = {{seeds[j].x, seeds[j].y}};
                // The first piece makes the body; the others add to it.
                if (j > 0 && piece.op == MKBooleanOp::none) piece.op = MKBooleanOp::join;
                pieces.push_back(std::move(piece));
            }
            const std::size_t dependents = dependentCount(features, source, sketch->id);
            std::optional<int> removed;
            if (dependents == 0) removed = splitSketchByRegions(*sketch, regions, pieces);
            std::vector<Feature> replacement;
            if (removed) {
                for (Feature& piece : pieces) {
                    if (piece.sketchId && *piece.sketchId != sketch->id)
                        replacement.push_back(sketchRow(static_cast<int>(part_->takeFeatureId()), *piece.sketchId));
                    replacement.push_back(std::move(piece));
                }
            } else {
                replacement = std::move(pieces);
            }
            replace(std::move(replacement));
            if (removed) {
                std::string said = "Separated " + std::to_string(n) +
                                   " shapes — each has its own sketch and its own height now";
                if (*removed > 0)
                    said += ", and " + std::to_string(*removed) + " constraint(s) between them were removed";
                return said;
            }
            return "Separated " + std::to_string(n) +
                   " regions — each has its own height now, but they still share one sketch: it feeds " +
                   std::to_string(dependents) + " other feature(s)";
        } catch (const SketchError& error) {
            return undoPartial(error);
        }
    }
    case Feature::Kind::fillet:
    case Feature::Kind::chamfer: {
        const std::size_t n = source.edgeNames.size();
        if (n == 0) return "This one rounds every edge — name the edges first";
        if (n == 1) return "This is one edge — there is nothing to separate";
        pushUndoStep();
        try {
            std::vector<Feature> pieces;
            for (std::size_t j = 0; j < n; ++j) {
                Feature piece = j == 0 ? source : source.duplicated(static_cast<int>(part_->takeFeatureId()));
                piece.edgeNames = {source.edgeNames[j]};
                pieces.push_back(std::move(piece));
            }
            replace(std::move(pieces));
        } catch (const SketchError& error) {
            return undoPartial(error);
        }
        return "Separated " + std::to_string(n) + " edges — each has its own " +
               (source.kind == Feature::Kind::fillet ? "radius" : "size") + " now";
    }
    case Feature::Kind::hole: {
        const std::shared_ptr<Sketch> sketch = sketchWithId(source.sketchId);
        if (!sketch) return "That feature has no sketch to read points from";
        const std::vector<SketchPoint> points = sketch->standalonePoints();
        const std::size_t n = points.size();
        if (n < 2) return "This is one hole — there is nothing to separate";
        if (const std::size_t m = dependentCount(features, source, sketch->id))
            return "That sketch feeds " + std::to_string(m) +
                   " other feature(s) — separating it would move points out from under them";
        pushUndoStep();
        try {
            std::vector<Feature> replacement{source};
            for (std::size_t k = 1; k < n; ++k) {
                std::shared_ptr<Sketch> own = newSketchOnSamePlane(*sketch);
                own->addPoint(points[k].x, points[k].y);
                own->solve();
                part_->sketches.edit([&](auto& sketches) { sketches.push_back(own); });
                replacement.push_back(sketchRow(static_cast<int>(part_->takeFeatureId()), own->id));
                Feature hole = source.duplicated(static_cast<int>(part_->takeFeatureId()));
                hole.sketchId = static_cast<int>(own->id);
                replacement.push_back(std::move(hole));
                sketch->deleteSelection({SketchSelection::point(points[k].id)});
            }
            sketch->solve();
            replace(std::move(replacement));
        } catch (const SketchError& error) {
            return undoPartial(error);
        }
        return "Separated " + std::to_string(n) + " holes — each has its own size now";
    }
    default:
        return "Only regions, holes and edges separate";
    }
}

std::optional<int> Document::splitSketchByRegions(Sketch& sketch, const std::vector<SketchRegion>& regions,
                                                  std::vector<Feature>& features) {
    const auto groups = connectedPointGroups(sketch);
    std::vector<std::optional<std::size_t>> groupRegions;
    std::set<std::size_t> reached;
    for (const auto& group : groups) {
        std::optional<std::size_t> found;
        for (std::size_t r = 0; r < regions.size(); ++r) {
            if (groupLiesInRegion(group, sketch, regions[r].outerPolygon, regions[r].holePolygons)) {
                found = r;
                break;
            }
        }
        groupRegions.push_back(found);
        if (found) reached.insert(*found);
    }
    if (reached.size() != regions.size()) return std::nullopt;

    // The new sketches are made first, so that running out of ids changes nothing.
    const std::int64_t sketchCounter = part_->nextSketchId.get();
    std::vector<std::shared_ptr<Sketch>> made;
    try {
        for (std::size_t k = 1; k < regions.size(); ++k) made.push_back(newSketchOnSamePlane(sketch));
    } catch (const SketchError&) {
        part_->nextSketchId.set(sketchCounter);
        return std::nullopt;
    }

    const std::int64_t nextId = sketch.nextId.get();
    auto points = sketch.points.get();
    auto lines = sketch.lines.get();
    auto arcs = sketch.arcs.get();
    auto circles = sketch.circles.get();
    auto ellipses = sketch.ellipses.get();
    auto splines = sketch.splines.get();
    auto remaining = sketch.constraints.get();
    int removed = 0;

    for (std::size_t k = 1; k < regions.size(); ++k) {
        const std::set<std::int64_t> pointIds = regionPointIds(k, groupRegions, groups);
        auto has = [&](std::int64_t id) { return pointIds.count(id) > 0; };
        const auto ownPoints = kept(points, [&](const SketchPoint& p) { return has(p.id); });
        const auto ownLines = kept(lines, [&](const SketchLine& l) { return has(l.start); });
        const auto ownArcs = kept(arcs, [&](const SketchArc& a) { return has(a.center); });
        const auto ownCircles = kept(circles, [&](const SketchCircle& c) { return has(c.center); });
        const auto ownEllipses = kept(ellipses, [&](const SketchEllipse& e) { return has(e.center); });
        const auto ownSplines =
            kept(splines, [&](const SketchSpline& s) { return !s.points.empty() && has(s.points.front()); });
        std::set<std::int64_t> ids = pointIds;
        for (const auto& l : ownLines) ids.insert(l.id);
        for (const auto& a : ownArcs) ids.insert(a.id);
        for (const auto& c : ownCircles) ids.insert(c.id);
        for (const auto& e : ownEllipses) ids.insert(e.id);
        for (const auto& s : ownSplines) ids.insert(s.id);

        std::vector<SketchConstraint> moved;
        std::erase_if(remaining,
                      [&](const SketchConstraint& c) { return sortConstraintForRegion(c, ids, moved, removed); });

        Sketch& own = *made[k - 1];
        own.points.set(ownPoints);
        own.lines.set(ownLines);
        own.arcs.set(ownArcs);
        own.circles.set(ownCircles);
        own.ellipses.set(ownEllipses);
        own.splines.set(ownSplines);
        own.constraints.set(std::move(moved));
        // Neither sketch may later hand out an id the pieces already use.
        own.nextId.set(nextId);
        own.solve();
        part_->sketches.edit([&](auto& sketches) { sketches.push_back(made[k - 1]); });

        auto gone = [&](const auto& item) { return ids.count(item.id) > 0; };
        std::erase_if(points, gone);
        std::erase_if(lines, gone);
        std::erase_if(arcs, gone);
        std::erase_if(circles, gone);
        std::erase_if(ellipses, gone);
        std::erase_if(splines, gone);

        if (k < features.size()) {
            features[k].sketchId = static_cast<int>(own.id);
            features[k].regionSeeds.clear();
        }
    }
    sketch.points.set(std::move(points));
    sketch.lines.set(std::move(lines));
    sketch.arcs.set(std::move(arcs));
    sketch.circles.set(std::move(circles));
    sketch.ellipses.set(std::move(ellipses));
    sketch.splines.set(std::move(splines));
    sketch.constraints.set(std::move(remaining));
    sketch.nextId.set(nextId);
    sketch.solve();
    if (!features.empty()) features.front().regionSeeds.clear();
    return removed;
}

}  // namespace morvo
