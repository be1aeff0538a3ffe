#include "model/cam/ToolLibrary.h"

#include <algorithm>
#include <cstdlib>

#include "platform/files/Files.h"
#include "platform/files/KeepAside.h"
#include "platform/json/Json.h"

namespace morvo {
namespace fs = std::filesystem;

namespace {

std::optional<fs::path> absoluteVariable(const char* name) {
    if (const char* value = std::getenv(name); value && *value == '/') return fs::path(value);
    return std::nullopt;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<CAMTool> toolsFromJson(const Json& json) {
    requireJsonArray(json, "");
    std::vector<CAMTool> tools;
    for (std::size_t i = 0; i < json.size(); ++i) tools.push_back(CAMTool::fromJson(json[i], "/" + std::to_string(i)));
    return tools;
}

}  // namespace

ToolLibrary::ToolLibrary(std::optional<fs::path> url) : url_(std::move(url)) {
    if (!url_ || !somethingAt(*url_)) return;
    try {
        custom_.set(toolsFromJson(readJson(readFile(*url_, settingsReadLimit))));
    } catch (const std::exception&) {
        // Opens empty, as the user expects; the file is kept aside before the
        // first save, so the tools it may still hold are not wiped out.
        unreadableFileInPlace_ = true;
    }
}

ToolLibrary& ToolLibrary::shared() {
    static ToolLibrary library(fileURL());
    return library;
}

std::optional<fs::path> ToolLibrary::fileURL() {
    std::optional<fs::path> data = absoluteVariable("XDG_DATA_HOME");
    if (!data) {
        auto home = absoluteVariable("HOME");
        if (!home) return std::nullopt;
        data = *home / ".local/share";
    }
    const fs::path folder = *data / "Morvo";
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    return folder / "tools.json";
}

std::vector<CAMTool> ToolLibrary::allTools() const {
    std::vector<CAMTool> all = CAMTool::builtIn();
    all.insert(all.end(), custom().begin(), custom().end());
    return all;
}

std::optional<CAMTool> ToolLibrary::tool(int id) const {
    for (const auto& t : CAMTool::builtIn())
        if (t.id == id) return t;
    for (const auto& t : custom())
        if (t.id == id) return t;
    return std::nullopt;
}

std::optional<std::string> ToolLibrary::add(CAMTool tool) {
    const std::string name = trimmed(tool.name);
    if (name.empty()) return "A tool needs a name";
    if (!(tool.diameter > 0)) return "A tool needs a diameter";
    const auto all = allTools();
    for (const auto& existing : all)
        if (existing.name == name) return "There is already a tool called " + name;
    int highest = 0;
    for (const auto& existing : all) highest = std::max(highest, existing.id);
    tool.name = name;
    tool.id = highest + 1;
    if (!tool.feeds) {
        std::map<std::string, CAMFeeds> feeds;
        for (CAMMaterial material : allCAMMaterials())
            feeds[std::string(storedName(material))] = tool.scaledFeeds(material);
        tool.feeds = std::move(feeds);
    }
    custom_.edit([&](auto& list) { list.push_back(std::move(tool)); });
    save();
    return std::nullopt;
}

void ToolLibrary::remove(int id) {
    auto list = custom();
    std::erase_if(list, [&](const CAMTool& t) { return t.id == id; });
    custom_.set(std::move(list));
    save();
}

void ToolLibrary::save() {
    if (!url_) return;
    std::string text;
    try {
        Json list = Json::array();
        for (const auto& t : custom()) list.push_back(t.toJson());
        text = writeJson(list);
    } catch (const JsonError&) {
        return;
    }
    writeSettingsFile(*url_, text, unreadableFileInPlace_);
}

}  // namespace morvo
