#include "model/fasteners/FastenerLibrary.h"

#include <algorithm>

#include "platform/files/Files.h"
#include "platform/files/KeepAside.h"
#include "platform/json/Json.h"
#include "platform/paths/Paths.h"

namespace morvo {
namespace fs = std::filesystem;

FastenerLibrary::FastenerLibrary(std::optional<fs::path> url) : url_(std::move(url)) {
    if (!url_ || !somethingAt(*url_)) return;
    try {
        sizes_.set(fastenerSizesFromJson(readJson(readFile(*url_, settingsReadLimit))));
    } catch (const std::exception&) {
        // Starts empty, as with no file; the file is kept aside before the
        // first save would write over the sizes it may still hold.
        unreadableFileInPlace_ = true;
    }
}

const std::shared_ptr<FastenerLibrary>& FastenerLibrary::shared() {
    static const std::shared_ptr<FastenerLibrary> library = std::make_shared<FastenerLibrary>(defaultLocation());
    return library;
}

std::optional<fs::path> FastenerLibrary::defaultLocation() {
    try {
        return applicationSupportFolder() / "fasteners.json";
    } catch (const PathError&) {
        return std::nullopt;
    }
}

std::optional<FastenerSize> FastenerLibrary::size(std::string_view name) const {
    for (const auto& s : sizes())
        if (s.name == name) return s;
    return std::nullopt;
}

std::vector<std::string> FastenerLibrary::takenNames() const {
    std::vector<std::string> names;
    for (const auto& s : FastenerSize::shipped()) names.push_back(s.name);
    for (const auto& s : sizes()) names.push_back(s.name);
    return names;
}

std::optional<std::string> FastenerLibrary::add(FastenerSize size) {
    size.name = trimmedSizeName(size.name);
    if (auto problem = size.validationProblem(takenNames())) return problem;
    sizes_.edit([&](auto& list) { list.push_back(std::move(size)); });
    save();
    return std::nullopt;
}

std::optional<std::string> FastenerLibrary::replace(std::string_view oldName, FastenerSize edited) {
    auto place = std::find_if(sizes().begin(), sizes().end(), [&](const auto& s) { return s.name == oldName; });
    if (place == sizes().end()) return "No size called “" + std::string(oldName) + "” in the library";
    auto index = static_cast<std::size_t>(place - sizes().begin());
    edited.name = trimmedSizeName(edited.name);
    auto taken = takenNames();
    std::erase(taken, std::string(oldName));
    if (auto problem = edited.validationProblem(taken)) return problem;
    sizes_.edit([&](auto& list) { list[index] = std::move(edited); });
    save();
    return std::nullopt;
}

void FastenerLibrary::remove(std::string_view name) {
    auto list = sizes();
    std::erase_if(list, [&](const auto& s) { return s.name == name; });
    sizes_.set(std::move(list));
    save();
}

void FastenerLibrary::save() {
    if (!url_) return;
    std::string text;
    try {
        text = writeJson(fastenerSizesJson(sizes()));
    } catch (const JsonError&) {
        return;
    }
    if (unreadableFileInPlace_ && !keepUnreadableFileAside()) return;
    try {
        writeFileAtomically(*url_, text);
    } catch (const FileError&) {}
}

bool FastenerLibrary::keepUnreadableFileAside() {
    if (auto aside = morvo::keepUnreadableFileAside(*url_)) {
        unreadableFileInPlace_ = false;
        if (!aside->empty())
            notice_ = "Your fastener library file could not be read, so it was kept as “" +
                      aside->filename().string() + "” and a new one was started";
        return true;
    }
    if (!toldOfUnsavedChanges_) {
        toldOfUnsavedChanges_ = true;
        notice_ =
            "Your fastener library file could not be read or moved aside, so changes to the library are "
            "not being saved";
    }
    return false;
}

std::optional<std::string> FastenerLibrary::takeNotice() { return std::exchange(notice_, std::nullopt); }

}  // namespace morvo
