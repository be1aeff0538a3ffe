// The machining job as a whole: the setup feature and its stock box, the
// machine settings every operation reads, and the job's totals. Only
// setUpStock changes the document; the rest is computed on demand.
#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/cam/CAMStock.h"
#include "model/cam/CAMTool.h"
#include "model/document/Document.h"
#include "model/document/StatusLines.h"
#include "model/part/PartModel.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

constexpr double kDefaultClearance = 5;
constexpr double kDefaultSpindleCap = 24000;
constexpr double kDefaultRapidRate = 3000;

std::optional<std::pair<MKVec3, MKVec3>> partBox(const MKShapeRef& shape) {
    if (!shape) return std::nullopt;
    double lo[3], hi[3];
    if (!MKKernel::boundingBoxOf(shape, lo, hi)) return std::nullopt;
    return std::pair{MKVec3{lo[0], lo[1], lo[2]}, MKVec3{hi[0], hi[1], hi[2]}};
}

// A size rounded up to a multiple of r; sizes already a multiple stay.
double roundedUp(double size, double r) { return r * std::ceil((size - 0.00001) / r); }

MKVec3 unit(MKVec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0 ? MKVec3{v.x / length, v.y / length, v.z / length} : v;
}

double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
MKVec3 minus(MKVec3 a, MKVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

std::optional<Feature> Document::camSetupFeature() const {
    for (const Feature& feature : part_->features.get())
        if (feature.kind == Feature::Kind::camSetup) return feature;
    return std::nullopt;
}

int Document::setUpStock(CAMOrigin origin, std::optional<CAMMaterial> material, std::optional<double> clearance,
                         std::optional<double> maxRPM, std::optional<double> rapidRate, MKVec3 stockMargin,
                         std::optional<MKVec3> stockSize, std::optional<double> stockRounding) {
    pushUndoStep();
    // The record is written whole: settings of an earlier setup never linger.
    CAMParameters settings;
    settings.stockMargin = stockMargin;
    settings.stockSize = stockSize;
    settings.stockRounding = stockRounding;
    settings.origin = origin;
    if (material) settings.material = std::string(storedName(*material));
    settings.maxRPM = maxRPM;
    settings.rapidRate = rapidRate;
    settings.clearance = clearance;

    const auto& features = part_->features.get();
    auto setup = std::find_if(features.begin(), features.end(),
                              [](const Feature& f) { return f.kind == Feature::Kind::camSetup; });
    if (setup != features.end()) {
        const auto at = static_cast<std::size_t>(setup - features.begin());
        const int id = setup->id;
        part_->features.edit([&](std::vector<Feature>& list) { list[at].cam = settings; });
        rebuild();
        return id;
    }
    Feature feature;
    try {
        feature.id = static_cast<int>(part_->takeFeatureId());
    } catch (const SketchError& refusal) {
        dropLastUndoStep();
        messages.errorMessage.set(refusal.what());
        return 0;
    }
    feature.kind = Feature::Kind::camSetup;
    feature.cam = settings;
    const int id = feature.id;
    addFeature(std::move(feature));
    rebuild();
    return id;
}

std::optional<CAMStock> Document::camStock() const {
    const auto setup = camSetupFeature();
    if (!setup || !setup->cam) return std::nullopt;
    const auto box = partBox(shape());
    if (!box) return std::nullopt;
    const CAMParameters& settings = *setup->cam;
    const auto& [lo, hi] = *box;
    const MKVec3 m = settings.stockMargin.value_or(MKVec3{});

    CAMStock stock;
    stock.origin = settings.origin.value_or(CAMOrigin::topFrontLeft);
    const auto& size = settings.stockSize;
    if (size && size->x > 0 && size->y > 0 && size->z > 0) {
        // A fixed block: centred on the part, its top the z margin above it.
        const double cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
        stock.min = {cx - size->x / 2, cy - size->y / 2, hi.z + m.z - size->z};
        stock.max = {cx + size->x / 2, cy + size->y / 2, hi.z + m.z};
        return stock;
    }
    stock.min = {lo.x - m.x, lo.y - m.y, lo.z - m.z};
    stock.max = {hi.x + m.x, hi.y + m.y, hi.z + m.z};
    if (settings.stockRounding && *settings.stockRounding > 0) {
        const double r = *settings.stockRounding;
        // x and y keep their centre; z keeps its top and grows downwards.
        for (double MKVec3::*axis : {&MKVec3::x, &MKVec3::y}) {
            const double centre = (stock.min.*axis + stock.max.*axis) / 2;
            const double half = roundedUp(stock.max.*axis - stock.min.*axis, r) / 2;
            stock.min.*axis = centre - half;
            stock.max.*axis = centre + half;
        }
        stock.min.z = stock.max.z - roundedUp(stock.max.z - stock.min.z, r);
    }
    return stock;
}

std::optional<std::string> Document::stockSizeWarning() const {
    const auto setup = camSetupFeature();
    if (!setup || !setup->cam || !setup->cam->stockSize) return std::nullopt;
    const auto box = partBox(shape());
    if (!box) return std::nullopt;
    const MKVec3 s = *setup->cam->stockSize;
    const auto& [lo, hi] = *box;
    const double marginZ = setup->cam->stockMargin ? setup->cam->stockMargin->z : 0;
    std::vector<std::string> items;
    if (s.x < (hi.x - lo.x) - 0.000001) items.push_back(cformat("%.1f short in X", (hi.x - lo.x) - s.x));
    if (s.y < (hi.y - lo.y) - 0.000001) items.push_back(cformat("%.1f short in Y", (hi.y - lo.y) - s.y));
    const double needed = marginZ + (hi.z - lo.z);
    if (s.z < needed - 0.000001) items.push_back(cformat("%.1f short in Z", needed - s.z));
    if (items.empty()) return std::nullopt;
    std::string sentence = "The stock is smaller than the part — ";
    for (std::size_t i = 0; i < items.size(); ++i) sentence += (i ? ", " : "") + items[i];
    return sentence;
}

double Document::camClearance() const {
    const auto setup = camSetupFeature();
    return setup && setup->cam ? setup->cam->clearance.value_or(kDefaultClearance) : kDefaultClearance;
}

double Document::camSpindleCap() const {
    const auto setup = camSetupFeature();
    return setup && setup->cam ? setup->cam->maxRPM.value_or(kDefaultSpindleCap) : kDefaultSpindleCap;
}

double Document::camRapidRate() const {
    const auto setup = camSetupFeature();
    return setup && setup->cam ? setup->cam->rapidRate.value_or(kDefaultRapidRate) : kDefaultRapidRate;
}

CAMFeeds Document::toolCuttingData(const CAMTool& tool) const {
    const auto setup = camSetupFeature();
    const std::optional<CAMMaterial> material = setup && setup->cam ? setup->cam->camMaterial() : std::nullopt;
    return tool.cuttingData(material, camSpindleCap());
}

std::optional<double> Document::stockAboveFace(const std::string& faceName) const {
    if (!shape()) return std::nullopt;
    const auto plane = shape()->planeForFaceNamed(faceName);
    if (!plane) return std::nullopt;
    const auto stock = camStock();
    if (!stock) return std::nullopt;
    const MKPlane& p = plane->plane();
    const MKVec3 o{p.originX, p.originY, p.originZ};
    const MKVec3 n = unit({p.normalX, p.normalY, p.normalZ});
    double above = 0;
    for (const MKVec3& corner : stock->corners()) above = std::max(above, dot(n, minus(corner, o)));
    return above;
}

double Document::clearanceAboveFace(const std::string& faceName) const {
    return stockAboveFace(faceName).value_or(0) + camClearance();
}

std::optional<double> Document::operationMinutes(int featureId) const {
    const auto& toolpaths = machining.toolpaths.get();
    auto found = toolpaths.find(featureId);
    if (found == toolpaths.end()) return std::nullopt;
    return found->second.minutes(camRapidRate());
}

CamJobTotals Document::camJobTotals() const {
    CamJobTotals totals;
    const double rapidRate = camRapidRate();
    const auto& toolpaths = machining.toolpaths.get();
    std::optional<int> previousTool;
    for (const Feature& feature : part_->features.get()) {
        auto found = toolpaths.find(feature.id);
        if (found == toolpaths.end()) continue;
        const Toolpath& path = found->second;
        totals.minutes += path.minutes(rapidRate);
        totals.cuttingLength += path.cuttingLength();
        // The first tool is loaded, not changed; going back to one counts again.
        if (previousTool && *previousTool != path.toolId) ++totals.toolChanges;
        previousTool = path.toolId;
    }
    return totals;
}

}  // namespace morvo
