#include "ui/tree/BrowserText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <numeric>

#include "model/cam/MachiningTime.h"
#include "model/cam/ToolLibrary.h"
#include "model/document/Document.h"
#include "platform/text/NumberText.h"
#include "ui/window/TimelineBar.h"

namespace morvo {

namespace {
std::vector<BrowserRow> rowsWhere(const std::vector<Feature>& features, bool cam) {
    std::vector<BrowserRow> rows;
    for (std::size_t i = 0; i < features.size(); ++i)
        if (isCamKind(features[i].kind) == cam) rows.push_back({int(i), features[i]});
    return rows;
}
}  // namespace

std::vector<BrowserRow> modelRows(const std::vector<Feature>& features) { return rowsWhere(features, false); }
std::vector<BrowserRow> camRows(const std::vector<Feature>& features) { return rowsWhere(features, true); }

bool rowInModel(int index, const std::optional<std::int64_t>& rollbackIndex, const Feature& feature) {
    if (feature.suppressed) return false;
    return !rollbackIndex || index < *rollbackIndex;
}

std::string countedRowText(std::int64_t count, std::string_view noun) {
    std::string text = std::to_string(count) + " " + std::string(noun);
    if (count != 1) text += "s";
    return text;
}

DesignatorKey designatorKey(std::string_view refdes) {
    std::size_t split = 0;
    while (split < refdes.size() && !std::isdigit(static_cast<unsigned char>(refdes[split]))) ++split;
    DesignatorKey key{std::string(refdes.substr(0, split)), 0};
    std::string_view rest = refdes.substr(split);
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (!rest.empty() && error == std::errc() && end == rest.data() + rest.size()) key.number = number;
    return key;
}

std::vector<std::size_t> designatorOrder(const std::vector<std::string>& designators) {
    std::vector<DesignatorKey> keys;
    for (const auto& d : designators) keys.push_back(designatorKey(d));
    std::vector<std::size_t> order(designators.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (keys[a].prefix != keys[b].prefix) return keys[a].prefix < keys[b].prefix;
        return keys[a].number < keys[b].number;
    });
    return order;
}

std::optional<RowWarning> rowWarning(const Document& document, int featureId) {
    const auto& unbuilt = document.messages.unbuiltFeatures.get();
    const auto& cam = document.machining.camWarnings.get();
    const auto& toolpath = document.machining.toolpathErrors.get();
    const auto& warnings = document.messages.featureWarnings.get();
    const bool red = cam.contains(featureId) || toolpath.contains(featureId);
    for (const auto* map : {&unbuilt, &cam, &toolpath, &warnings})
        if (auto found = map->find(featureId); found != map->end()) return RowWarning{found->second, red};
    return std::nullopt;
}

std::optional<std::string> stockLine(const Document& document) {
    const auto stock = document.camStock();
    if (!stock) return std::nullopt;
    std::string line = cformat("%.0f × %.0f × %.0f", stock->max.x - stock->min.x, stock->max.y - stock->min.y,
                               stock->max.z - stock->min.z);
    if (const auto setup = document.camSetupFeature(); setup && setup->cam)
        if (const auto material = setup->cam->camMaterial()) {
            std::string name(label(*material));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            line += " · " + name;
        }
    return line;
}

std::optional<std::string> jobLine(const Document& document, const Feature& feature) {
    const auto& toolpaths = document.machining.toolpaths.get();
    const auto found = toolpaths.find(feature.id);
    if (found == toolpaths.end()) return std::nullopt;
    const Toolpath& toolpath = found->second;
    std::string line = formatMinutesSeconds(document.operationMinutes(feature.id).value_or(0)) + " · ";
    if (const auto tool = ToolLibrary::shared().tool(toolpath.toolId))
        line += "T" + std::to_string(tool->id) + " " + tool->name;
    else
        line += cformat("drill ⌀%.2f", toolpath.toolDiameter.value_or(0));
    return line;
}

}  // namespace morvo
