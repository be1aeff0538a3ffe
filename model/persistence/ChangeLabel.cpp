// Naming the change between two snapshots for the undo history.
#include <algorithm>
#include <cctype>
#include <set>

#include "model/part/NotAvailable.h"
#include "model/persistence/DocumentFile.h"

namespace morvo {

namespace {

// Every word with a capital first letter and the rest lower case:
// "mirrorBody" reads "Mirrorbody".
std::string capitalised(const std::string& text) {
    std::string out = text;
    bool wordStart = true;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) {
            wordStart = true;
            continue;
        }
        c = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
        wordStart = false;
    }
    return out;
}

std::set<int> idsOf(const std::vector<DocumentFile::FeatureFile>& features) {
    std::set<int> ids;
    for (const auto& feature : features) ids.insert(feature.id);
    return ids;
}

std::string drawingChange(const Drawing& before, const Drawing& after) {
    if (after.dimensions.size() > before.dimensions.size()) return "Add dimension";
    if (after.dimensions.size() < before.dimensions.size()) return "Delete dimension";
    if (before.views.size() != after.views.size()) return "Change views";
    if (before.gdtNotes.size() != after.gdtNotes.size()) return "Change notes";
    return before.title == after.title ? "Edit drawing" : "Edit title block";
}

}  // namespace

std::function<std::string(const SheetSet&, const SheetSet&)>& sheetSetChangeLabel() {
    static std::function<std::string(const SheetSet&, const SheetSet&)> label;
    return label;
}

std::string DocumentFile::changeLabel(const DocumentFile& before, const DocumentFile& after) {
    const std::set<int> idsBefore = idsOf(before.features);
    const std::set<int> idsAfter = idsOf(after.features);
    for (const auto& feature : after.features) {
        if (!idsBefore.count(feature.id)) return "Add " + capitalised(feature.kind);
    }
    for (const auto& feature : before.features) {
        if (!idsAfter.count(feature.id)) return "Delete " + capitalised(feature.kind);
    }
    const std::size_t common = std::min(before.features.size(), after.features.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!(before.features[i] == after.features[i])) return "Edit " + capitalised(after.features[i].kind);
    }
    if (before.sketches != after.sketches) return "Edit sketch";
    if (before.sheetSet && after.sheetSet && *before.sheetSet != *after.sheetSet) {
        if (const auto& label = sheetSetChangeLabel()) return label(*before.sheetSet, *after.sheetSet);
        return notAvailableAre("Drawing sheets");
    }
    if (before.drawing && after.drawing && *before.drawing != *after.drawing)
        return drawingChange(*before.drawing, *after.drawing);
    if (before.plan != after.plan) return "Edit plan";
    if (before.board != after.board) return "Edit board";
    if (before.variables != after.variables) return "Edit variables";
    return "Edit";
}

}  // namespace morvo
