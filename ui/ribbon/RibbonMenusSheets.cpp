// What the pattern and block-values sheets take from the ribbon: the pattern
// under edit and the values worth handing to the document.

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "ui/ribbon/RibbonMenus.h"

namespace morvo {

std::optional<Feature> editedPattern(const Document& document) {
    const std::optional<int> id = document.tools.patternToEdit.get();
    if (!id) return std::nullopt;
    // An id held by a feature of another kind does not end the search.
    for (const Feature& feature : document.part().features.get())
        if (feature.id == *id && feature.kind == Feature::Kind::pattern) return feature;
    return std::nullopt;
}

std::map<std::string, std::string> filledValues(const std::map<std::string, std::string>& values) {
    std::map<std::string, std::string> filled;
    for (const auto& [key, value] : values)
        if (!value.empty()) filled.emplace(key, value);
    return filled;
}

}  // namespace morvo
