#include "proofs/closures/DocumentClosures.h"

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "platform/json/Json.h"

namespace morvo {

std::vector<std::string> allFaceNames(const MKShapeRef& shape) {
    std::vector<std::string> names;
    if (!shape) return names;
    for (std::int64_t id = 1; id <= shape->faceCount(); ++id)
        if (auto name = shape->nameForFaceId(id)) names.push_back(std::move(*name));
    return names;
}

std::optional<std::string> documentSnapshot(const Document& document) {
    try {
        return document.makeDocumentFile().encoded();
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::map<std::string, std::pair<double, double>> fallbackFaceCentres(const Document& document) {
    std::map<std::string, std::pair<double, double>> centres;
    const MKShapeRef& shape = document.shape();
    if (!shape) return centres;
    for (std::int64_t id = 1; id <= shape->faceCount(); ++id) {
        const auto name = shape->nameForFaceId(id);
        if (!name || name->find("|?") == std::string::npos) continue;
        double x = 0, y = 0, z = 0;
        if (shape->centerOfFaceId(id, &x, &y, &z)) centres[*name] = {x, y};
    }
    return centres;
}

void filletFirstEdge(Document& document, const std::optional<std::string>& edgeName) {
    document.addFillet(edgeName ? std::vector<std::string>{*edgeName} : std::vector<std::string>{}, 2);
}

void patternFeature(Document& document, int featureId) {
    document.addPattern(featureId, Feature::PatternKind::linear, 3, 60, 0);
}

}  // namespace morvo
