#include <cmath>
#include <ctime>

#include "platform/gfx/text/Graphemes.h"
#include "platform/text/NumberText.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/TitleTexts.h"

namespace morvo {

namespace {

// Seconds from 1970-01-01 to 2001-01-01, both UTC.
constexpr double kUnixOf2001 = 978307200;

struct TextStyle {
    double height;
    TextAnchor anchor;
    bool bold;
};
constexpr TextStyle kLabel{1.6, TextAnchor::left, false};
constexpr TextStyle kApprovalValue{2.0, TextAnchor::centre, false};
constexpr TextStyle kRowValue{3.0, TextAnchor::centre, false};
constexpr TextStyle kTitleValue{4.0, TextAnchor::centre, true};
constexpr TextStyle kNoteLine{1.8, TextAnchor::left, false};
constexpr TextStyle kProjectionCaption{1.4, TextAnchor::centre, false};

SceneText styled(Vec2 at, std::string text, TextStyle style) {
    return {at, std::move(text), style.height, 0, style.anchor, style.bold};
}

struct Cell {
    const char* label;
    const char* id;
    double fraction;
};

}  // namespace

std::string upperCasedText(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string scaleLabel(double s) {
    if (std::fabs(s - 1) < 1e-9) return "1:1";
    if (s > 1) return cformat("%g:1", s);
    return cformat("1:%g", 1 / s);
}

std::string massText(double grams) {
    if (grams < 1000) return cformat("%.0f g", grams);
    return cformat("%.2f kg", grams / 1000);
}

std::string sheetDateText(double secondsSince2001) {
    const double unix = secondsSince2001 + kUnixOf2001;
    // A damaged file may hold any number; only moments a calendar can show
    // are converted (the cast of a larger one would be undefined).
    if (!std::isfinite(unix) || std::fabs(unix) > 1e15) return "";
    const auto moment = static_cast<std::time_t>(std::floor(unix));
    std::tm local{};
    if (!localtime_r(&moment, &local)) return "";
    return cformat("%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::vector<std::string> wrapWords(std::string_view text, double width, double height) {
    const double fit = width / (height * 0.62);
    std::size_t n = 8;
    if (std::isfinite(fit) && fit >= 9) n = fit > 1e9 ? 1000000000 : static_cast<std::size_t>(fit);

    std::vector<std::string> lines;
    std::string current;
    std::size_t currentCount = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t space = text.find(' ', start);
        if (space == std::string_view::npos) space = text.size();
        const std::string_view word = text.substr(start, space - start);
        start = space + 1;
        if (word.empty()) continue;
        const std::size_t count = graphemeCount(word);
        if (!current.empty() && currentCount + 1 + count <= n) {
            current += ' ';
            current += word;
            currentCount += 1 + count;
        } else {
            if (!current.empty()) lines.push_back(current);
            current = std::string(word);
            currentCount = count;
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

std::string SceneBuilder::titleValue(const std::string& id) const {
    if (auto typed = sheet.titleFields.find(id); typed != sheet.titleFields.end() && !typed->second.empty())
        return typed->second;
    if (id == "title") return upperCasedText(partName);
    if (id == "rev") return "A";
    if (id == "scale") return titleScale();
    if (id == "sheet") return std::to_string(sheetIndex + 1) + " OF " + std::to_string(sheetCount);
    if (id == "size") return letter(sheet.size);
    if (id == "dwgNo") return sheet.number;
    if (id == "material") return partMaterialName.value_or("");
    if (id == "weight") return massGrams ? massText(*massGrams) : "";
    if (id == "drawn") return drawnBy.value_or("");
    if (id == "drawnDate") return sheet.created ? sheetDateText(*sheet.created) : "";
    if (const auto* field = sheetSet.titleTemplate.field(id)) return field->placeholder.value_or("");
    return "";
}

std::string SceneBuilder::titleScale() const {
    for (const auto& view : views)
        if (std::holds_alternative<ViewKind::Base>(view.view.kind.value)) return scaleLabel(view.scale);
    return scaleLabel(1);
}

std::vector<ScenePath> SceneBuilder::projectionSymbol(Vec2 o) {
    const Vec2 centre{o.x + 4, o.y + 4};
    return {ScenePath::circle(centre, 2), ScenePath::circle(centre, 4),
            ScenePath::polyline({{o.x + 10, o.y + 2}, {o.x + 18, o.y}, {o.x + 18, o.y + 8}, {o.x + 10, o.y + 6}},
                                true)};
}

void SceneBuilder::addTitleBlock(SheetDisplayList& list) {
    const PageRect block = sheet.titleBlockRect();
    const double x0 = block.min.x, y0 = block.min.y, x1 = block.max.x, y1 = block.max.y;
    const double W = x1 - x0, H = 41;
    const double xd = x0 + 0.3 * W, xf = x0 + 0.18 * W, R = 0.7 * W;

    std::vector<ScenePath> thin;
    std::vector<SceneText> thinTexts;

    const char* approvals[][2] = {{"drawn", "DRAWN"}, {"checked", "CHECKED"}, {"approved", "APPROVED"}};
    for (int k = 0; k < 3; ++k) {
        const double b = y1 - (k + 1) * H / 3, t = y1 - k * H / 3;
        const std::string id = approvals[k][0];
        thin.push_back(ScenePath::rectangle({x0, b}, {xf, t}));
        thin.push_back(ScenePath::rectangle({xf, b}, {xd, t}));
        const double valueY = b + (t - b - 2) / 2;
        thinTexts.push_back(styled({x0 + 1, t - 1.8}, approvals[k][1], kLabel));
        if (auto value = titleValue(id); !value.empty())
            thinTexts.push_back(styled({(x0 + xf) / 2, valueY}, value, kApprovalValue));
        thinTexts.push_back(styled({xf + 1, t - 1.8}, "DATE", kLabel));
        if (auto value = titleValue(id + "Date"); !value.empty())
            thinTexts.push_back(styled({(xf + xd) / 2, valueY}, value, kApprovalValue));
    }

    thin.push_back(ScenePath::rectangle({xd, y1 - 0.4 * H}, {x1, y1}));
    thinTexts.push_back(styled({xd + 1, y1 - 1.8}, "TITLE", kLabel));
    thinTexts.push_back(styled({(xd + x1) / 2, y1 - 0.2 * H - 0.5}, titleValue("title"), kTitleValue));

    const std::vector<Cell> middle = {
        {"SIZE", "size", 0.12}, {"CAGE CODE", "cage", 0.18}, {"DWG NO", "dwgNo", 0.55}, {"REV", "rev", 0.15}};
    const std::vector<Cell> bottom = {{"SCALE", "scale", 0.3}, {"WEIGHT", "weight", 0.3}, {"SHEET", "sheet", 0.4}};
    auto row = [&](const std::vector<Cell>& cells, double b, double t) {
        double x = xd;
        for (const auto& cell : cells) {
            const double w = cell.fraction * R;
            thin.push_back(ScenePath::rectangle({x, b}, {x + w, t}));
            thinTexts.push_back(styled({x + 1, t - 1.8}, cell.label, kLabel));
            if (auto value = titleValue(cell.id); !value.empty())
                thinTexts.push_back(styled({x + w / 2, b + (t - b - 2) / 2}, value, kRowValue));
            x += w;
        }
    };
    row(middle, y1 - 0.7 * H, y1 - 0.4 * H);
    row(bottom, y0, y1 - 0.7 * H);

    const SceneOwner owner = SceneOwner::of(SceneOwner::Case::titleBlock);
    list.append(item(owner, PenClass::titleThick,
                     {ScenePath::rectangle({x0, y0}, {x1, y1}), ScenePath::line({xd, y0}, {xd, y1})}));
    list.append(item(owner, PenClass::titleThin, std::move(thin), std::move(thinTexts)));

    std::vector<ScenePath> notePaths = {ScenePath::rectangle({x0, y1}, {x1, y1 + 18}),
                                        ScenePath::line({x1 - 28, y1}, {x1 - 28, y1 + 18})};
    for (auto& path : projectionSymbol({x1 - 26, y1 + 6})) notePaths.push_back(std::move(path));
    std::vector<SceneText> noteTexts;
    const auto lines = wrapWords(sheetSet.titleTemplate.toleranceNote, 0.62 * W, 1.8);
    for (std::size_t i = 0; i < lines.size() && i < 5; ++i)
        noteTexts.push_back(styled({x0 + 1.5, y1 + 18 - 2.5 - 2.4 * static_cast<double>(i)}, lines[i], kNoteLine));
    noteTexts.push_back(styled({x1 - 14, y1 + 2.5}, "THIRD ANGLE PROJECTION", kProjectionCaption));
    const std::string material = titleValue("material"), finish = titleValue("finish");
    if (!material.empty() || !finish.empty()) {
        std::string line = "MATERIAL: " + material;
        if (!finish.empty()) line += "   FINISH: " + finish;
        noteTexts.push_back(styled({x0 + 1.5, y1 + 2.2}, line, kNoteLine));
    }
    list.append(item(owner, PenClass::titleThin, std::move(notePaths), std::move(noteTexts)));
}

}  // namespace morvo
