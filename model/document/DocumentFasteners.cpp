// The document's side of fastener sizes: its own list, the one lookup every
// reader of holes uses, and the verbs that edit the list.
#include <algorithm>

#include "model/document/Document.h"
#include "model/replay/BuildReplay.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

bool hasSizeNamed(const std::vector<FastenerSize>& sizes, std::string_view name) {
    return std::any_of(sizes.begin(), sizes.end(), [&](const auto& s) { return s.name == name; });
}

}  // namespace

std::optional<FastenerSize> Document::fastenerSize(std::string_view name) const {
    for (const auto& s : customFastenerSizes.get())
        if (s.name == name) return s;
    if (const auto& library = fastenerLibrary.get())
        if (auto s = library->size(name)) return s;
    return FastenerSize::shippedSize(name);
}

std::vector<FastenerSizeGroup> Document::fastenerSizeGroups() const {
    const auto& own = customFastenerSizes.get();
    std::vector<FastenerSizeGroup> groups;
    if (!own.empty()) groups.push_back({"This Document", own});
    // A library size the document shadows is listed once, as the document's.
    std::vector<FastenerSize> library;
    if (const auto& shared = fastenerLibrary.get())
        for (const auto& s : shared->sizes())
            if (!hasSizeNamed(own, s.name)) library.push_back(s);
    if (!library.empty()) groups.push_back({"Library", std::move(library)});
    groups.push_back({"Metric", FastenerSize::metric()});
    groups.push_back({"Inch", FastenerSize::inch()});
    return groups;
}

std::vector<FastenerSize> Document::allFastenerSizes() const {
    std::vector<FastenerSize> all;
    for (auto& group : fastenerSizeGroups())
        all.insert(all.end(), std::make_move_iterator(group.sizes.begin()), std::make_move_iterator(group.sizes.end()));
    return all;
}

std::vector<std::string> Document::fastenerSizeNames() const {
    std::vector<std::string> names;
    for (auto& s : allFastenerSizes()) names.push_back(std::move(s.name));
    return names;
}

void Document::adoptFastenerSize(std::string_view name) {
    // Every installation has the shipped sizes, so the file need not carry them.
    if (FastenerSize::isShippedName(name) || hasSizeNamed(customFastenerSizes.get(), name)) return;
    const auto& library = fastenerLibrary.get();
    if (!library) return;
    if (auto size = library->size(name))
        customFastenerSizes.edit([&](auto& list) { list.push_back(std::move(*size)); });
}

std::optional<std::string> Document::addFastenerSize(FastenerSize size) {
    size.name = trimmedSizeName(size.name);
    if (auto problem = size.validationProblem(fastenerSizeNames())) return problem;
    pushUndoStep();
    // No rebuild: no hole uses a new size yet.
    customFastenerSizes.edit([&](auto& list) { list.push_back(std::move(size)); });
    return std::nullopt;
}

std::optional<std::string> Document::replaceFastenerSize(std::string_view oldNameView, FastenerSize edited) {
    std::string oldName(oldNameView);  // the caller's text may live in the list being edited
    const auto& own = customFastenerSizes.get();
    auto place = std::find_if(own.begin(), own.end(), [&](const auto& s) { return s.name == oldName; });
    if (place == own.end()) return "No size called “" + oldName + "” in this document";
    auto index = static_cast<std::size_t>(place - own.begin());
    edited.name = trimmedSizeName(edited.name);
    auto taken = fastenerSizeNames();
    std::erase(taken, oldName);
    if (auto problem = edited.validationProblem(taken)) return problem;
    pushUndoStep();

    std::string newName = edited.name;
    customFastenerSizes.edit([&](auto& list) { list[index] = std::move(edited); });
    if (newName != oldName) {
        auto features = part().features.get();
        for (auto& feature : features)
            if (feature.holeSize == oldName) feature.holeSize = newName;
        part().features.set(std::move(features));
    }
    // The holes' size numbers are in their cache keys, so they are cut again.
    rebuild();
    return std::nullopt;
}

std::optional<std::string> Document::deleteFastenerSize(std::string_view nameView) {
    std::string name(nameView);
    const auto& features = part().features.get();
    auto holes = std::count_if(features.begin(), features.end(),
                               [&](const Feature& f) { return f.kind == Feature::Kind::hole && f.holeSize == name; });
    // Removing the size would make those holes vanish on the next rebuild.
    if (holes > 0)
        return std::to_string(holes) + (holes == 1 ? " hole still uses" : " holes still use") + " “" + name + "”";
    if (!hasSizeNamed(customFastenerSizes.get(), name)) return std::nullopt;
    pushUndoStep();
    auto list = customFastenerSizes.get();
    std::erase_if(list, [&](const auto& s) { return s.name == name; });
    customFastenerSizes.set(std::move(list));
    return std::nullopt;
}

std::optional<std::string> Document::holeSizeSignature(const Feature& feature) const {
    if (feature.kind != Feature::Kind::hole || !feature.holeSize) return std::nullopt;
    auto size = fastenerSize(*feature.holeSize);
    if (!size) return std::nullopt;
    return morvo::holeSizeSignature(*size);
}

}  // namespace morvo
