// Read-mostly questions other workspaces ask the document about its history,
// its last build and its files, and the undo history's rows.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "model/document/Document.h"
#include "model/document/DocumentQueries.h"
#include "model/document/DocumentReplay.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/replay/BuildReplay.h"
#include "model/sketch/Sketch.h"
#include "platform/host/Host.h"
#include "platform/paths/Paths.h"

namespace morvo {

namespace {

// Ring spacing below this would draw the rings as a solid band.
constexpr double kFinestRingSpacing = 0.35;
constexpr int kRingSegments = 32;

double extentAlong(const MKTessellationRef& mesh, const MKVec3& axis) {
    if (!mesh || mesh->vertexCount() == 0) return 0;
    float low[3], high[3];
    for (std::int64_t i = 0; i < mesh->vertexCount(); ++i) {
        float p[3];
        std::memcpy(p, mesh->positions.data() + i * 12, sizeof p);
        for (int k = 0; k < 3; ++k) {
            low[k] = i == 0 ? p[k] : std::min(low[k], p[k]);
            high[k] = i == 0 ? p[k] : std::max(high[k], p[k]);
        }
    }
    return std::fabs(axis.x * (high[0] - low[0])) + std::fabs(axis.y * (high[1] - low[1])) +
           std::fabs(axis.z * (high[2] - low[2]));
}

}  // namespace

std::string appShortVersion() { return applicationVersion(); }

MKShapeRef Document::shapeBeforeStep(const std::string& tag) {
    const std::vector<ReplayStep> steps = buildReplay(*this);
    auto found = std::find_if(steps.begin(), steps.end(), [&](const ReplayStep& step) { return step.tag == tag; });
    if (found == steps.end() || found == steps.begin()) return nullptr;
    const auto index = static_cast<std::size_t>(found - steps.begin());
    const auto& cache = rebuildState.replayCache.get();
    if (cache.size() < index) return nullptr;
    return cache[index - 1].shape;
}

std::vector<std::shared_ptr<Sketch>> Document::activeFeatureSketches() const {
    const auto& features = part_->features.get();
    std::size_t active = features.size();
    if (const auto& marker = part_->rollbackIndex.get())
        active = static_cast<std::size_t>(std::clamp<std::int64_t>(*marker, 0, std::int64_t(features.size())));
    std::vector<std::shared_ptr<Sketch>> out;
    for (std::size_t i = 0; i < active; ++i) {
        const Feature& feature = features[i];
        if (feature.kind != Feature::Kind::sketch || !feature.sketchId) continue;
        if (auto sketch = sketchWithId(*feature.sketchId)) out.push_back(std::move(sketch));
    }
    return out;
}

std::string Document::shapeKey() const {
    if (const auto& key = rebuildState.appliedKey.get()) return *key;
    return "gen:" + std::to_string(shapeGeneration.get());
}

std::vector<std::array<float, 3>> Document::cosmeticThreadLines() const {
    std::vector<std::array<float, 3>> lines;
    if (!shape()) return lines;
    for (const Feature& feature : part_->features.get()) {
        if (feature.kind != Feature::Kind::hole || feature.holeStyle != HoleStyle::tapped || feature.suppressed ||
            !feature.holeSize)
            continue;
        const auto size = fastenerSize(*feature.holeSize);
        if (!size) continue;
        const auto sketch = sketchWithId(feature.sketchId);
        if (!sketch) continue;
        const SketchPlane& plane = sketch->plane.get();
        const MKVec3 normal = plane.normal();
        const MKVec3 axis{-normal.x, -normal.y, -normal.z};
        const double axisLength = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        const double radius = size->tapDrill * 0.5;
        const double spacing = std::max(size->pitch, kFinestRingSpacing);
        const double depth = feature.value > 0 ? feature.value : extentAlong(renderer_->mesh(), axis);
        if (!(spacing < depth) || !(axisLength > 1e-9) || !(size->pitch > 0) || !(depth > 0) || !(size->tapDrill > 0))
            continue;
        const MKVec3 along{axis.x / axisLength, axis.y / axisLength, axis.z / axisLength};
        const MKVec3 u = plane.uAxis();
        const MKVec3 v = plane.vAxis();
        auto ringPoint = [&](const MKVec3& centre, double angle) {
            const double c = std::cos(angle) * radius;
            const double s = std::sin(angle) * radius;
            return std::array<float, 3>{static_cast<float>(centre.x + c * u.x + s * v.x),
                                        static_cast<float>(centre.y + c * u.y + s * v.y),
                                        static_cast<float>(centre.z + c * u.z + s * v.z)};
        };
        for (const SketchPoint& point : sketch->standalonePoints()) {
            const MKVec3 centre = plane.worldPoint(point.x, point.y);
            for (int ring = 1; ring * spacing < depth; ++ring) {
                const double distance = ring * spacing;
                const MKVec3 middle{centre.x + along.x * distance, centre.y + along.y * distance,
                                    centre.z + along.z * distance};
                for (int k = 0; k < kRingSegments; ++k) {
                    lines.push_back(ringPoint(middle, k * 2 * std::numbers::pi / kRingSegments));
                    lines.push_back(ringPoint(middle, (k + 1) * 2 * std::numbers::pi / kRingSegments));
                }
            }
        }
    }
    return lines;
}

std::shared_ptr<const PlanImage> Document::planUnderlayImage() {
    if (!hasPlan()) return nullptr;
    const DocumentServices::Plans& sources = services_->plans;
    if (!sources.planUnderlayData || !sources.decodeImage) return nullptr;
    const std::optional<std::string> data = sources.planUnderlayData(*this);
    if (!data) return nullptr;
    if (decodedUnderlay_ && decodedUnderlay_->first == data->size()) return decodedUnderlay_->second;
    auto image = sources.decodeImage(*data);
    if (!image) return nullptr;
    decodedUnderlay_ = std::make_pair(data->size(), image);
    return image;
}

bool Document::draftFileExists() const {
    try {
        std::error_code error;
        return std::filesystem::exists(applicationSupportFolder() / "Drafts" / (files.draftId.get() + ".morvodoc"),
                                       error);
    } catch (const std::exception&) {
        return false;
    }
}

void Document::markUnsaved() {
    files.hasUnsavedChanges.set(true);
    files.autoSaver.noteChange();
}

std::vector<Document::HistoryRow> Document::undoHistory() const {
    const auto& stack = history.undoStack.get();
    std::vector<HistoryRow> rows;
    if (stack.empty()) return rows;
    DocumentFile newer = makeDocumentFile();
    for (std::size_t i = stack.size(); i-- > 0;) {
        rows.push_back(HistoryRow{static_cast<int>(stack.size() - i), DocumentFile::changeLabel(stack[i], newer)});
        newer = stack[i];
    }
    return rows;
}

}  // namespace morvo
