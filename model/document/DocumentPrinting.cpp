// The document's printing side: the layer changes kept with the part and the
// print check drawn on the displayed mesh.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "exchange/threemf/Export3MF.h"
#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/part/FilamentColours.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

constexpr std::array<float, 4> kOverhangTint{0.9f, 0.3f, 0.28f, 1.0f};
constexpr std::array<float, 4> kThinWallTint{0.95f, 0.62f, 0.22f, 1.0f};

std::optional<std::pair<double, double>> heightRange(const MKShapeRef& shape) {
    double min[3], max[3];
    if (!shape || !MKKernel::tightBoundingBoxOf(shape, min, max)) return std::nullopt;
    return std::make_pair(min[2], max[2]);
}

// The highest face centre of the faces the feature made, or none.
std::optional<double> topOfFeature(const MKShape& shape, int featureId) {
    const std::string prefix = "F" + std::to_string(featureId) + "|";
    const auto names = shape.faceNamesById();
    std::optional<double> top;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].starts_with(prefix)) continue;
        double x, y, z;
        if (!shape.centerOfFaceId(static_cast<std::int64_t>(i + 1), &x, &y, &z)) continue;
        if (!top || z > *top) top = z;
    }
    return top;
}

std::string upperCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string lowerCased(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<Document::PlacedLayerChange> Document::layerChangeHeights(double layerHeight) const {
    std::vector<PlacedLayerChange> placed;
    if (!(layerHeight > 0)) return placed;
    const auto range = heightRange(shape());
    if (!range) return placed;
    const auto [zmin, zmax] = *range;
    for (const LayerChange& change : layerChanges.get()) {
        double z = 0;
        if (change.kind == LayerChange::Kind::colour) {
            if (!change.height || !(*change.height > 0 && *change.height < zmax - zmin)) continue;
            z = *change.height;
        } else {
            if (!change.featureId) continue;
            const auto top = topOfFeature(*shape(), *change.featureId);
            if (!top) continue;
            z = *top - zmin;
        }
        // The first layer boundary above z; the tiny lift keeps a z that
        // arithmetic puts a hair below a boundary on that boundary.
        const double printZ = layerHeight * (std::floor(z / layerHeight + 0.000001) + 1);
        placed.push_back({change, printZ});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    return placed;
}

std::vector<Export3MF::LayerEvent> Document::layerEvents(double layerHeight) const {
    std::vector<Export3MF::LayerEvent> events;
    for (const auto& [change, z] : layerChangeHeights(layerHeight)) {
        events.push_back({z, change.kind == LayerChange::Kind::colour, change.colour.value_or(""), change.note});
    }
    return events;
}

std::optional<int> Document::addColourChange(const std::string& colour, double height) {
    messages.errorMessage.set(std::nullopt);
    if (!shape()) {
        messages.errorMessage.set("There is no part");
        return std::nullopt;
    }
    const auto range = heightRange(shape());
    if (!range) return std::nullopt;
    const double partHeight = range->second - range->first;
    if (!(height > 0 && height < partHeight)) {
        messages.errorMessage.set(cformat("A change has to be part way up \u2014 between 0 and %.2f mm", partHeight));
        return std::nullopt;
    }
    if (!rgbFromHex(colour)) {
        messages.errorMessage.set(colour + " is not a colour");
        return std::nullopt;
    }
    pushUndoStep();
    const std::string stored = upperCased(colour);
    std::string name = colour;
    for (const auto& named : filamentColours()) {
        if (named.hex == stored) {
            name = lowerCased(named.name);
            break;
        }
    }
    int largest = 0;
    for (const LayerChange& change : layerChanges.get()) largest = std::max(largest, change.id);
    LayerChange change;
    change.id = largest + 1;
    change.kind = LayerChange::Kind::colour;
    change.height = height;
    change.colour = stored;
    change.note = "load the " + name + " filament";
    layerChanges.edit([&](std::vector<LayerChange>& list) { list.push_back(change); });
    return change.id;
}

void Document::removeLayerChange(int id) {
    const auto& list = layerChanges.get();
    if (std::none_of(list.begin(), list.end(), [&](const LayerChange& c) { return c.id == id; })) return;
    pushUndoStep();
    layerChanges.edit([&](std::vector<LayerChange>& changes) {
        std::erase_if(changes, [&](const LayerChange& c) { return c.id == id; });
    });
}

std::set<int> Document::pausedFeatureIds() const {
    std::set<int> ids;
    for (const LayerChange& change : layerChanges.get()) {
        if (change.kind == LayerChange::Kind::pause && change.featureId) ids.insert(*change.featureId);
    }
    return ids;
}

void Document::refreshPrintCheck() {
    std::vector<DocumentRenderer::FaceColour> flagged;
    const MKTessellationRef* mesh = nullptr;
    if (printing.showsPrintCheck.get() && shape()) {
        displayMesh();
        if (renderer_->mesh()) mesh = &renderer_->mesh();
    }
    if (mesh) {
        PrintCheck check =
            PrintCheck::compute(shape(), **mesh, printing.printCheckOverhang.get(), printing.printCheckWall.get());
        for (const auto& finding : check.findings) {
            const bool thin = finding.kind == PrintCheck::Finding::Kind::thinWall;
            flagged.push_back({finding.faceId, thin ? kThinWallTint : kOverhangTint});
        }
        printing.printCheck.set(std::move(check));
    } else {
        printing.printCheck.set(std::nullopt);
    }
    renderer_->flaggedFaces = std::move(flagged);
}

}  // namespace morvo
