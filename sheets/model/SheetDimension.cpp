#include "sheets/model/SheetDimension.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace morvo {

using sheetjson::caseJson;
using sheetjson::Either;
using sheetjson::member;

template <class V>
static void visitFields(Either<DimAnchor> auto& r, V& v) {
    v("edgeKey", r.edgeKey);
    v("fraction", r.fraction);
    v("pointModel", r.pointModel);
    v("bboxFraction", r.bboxFraction);
}

template <class V>
static void visitFields(Either<DrivenLink> auto& r, V& v) {
    v("target", r.target);
    v("sense", r.sense);
}

template <class V>
static void visitFields(Either<SheetDimension> auto& r, V& v) {
    v("id", r.id);
    v("viewId", r.viewId);
    v("kind", r.kind);
    v("a", r.a);
    v("b", r.b);
    v("vertex", r.vertex);
    v("offset", r.offset);
    v("textOverride", r.textOverride);
    v("precision", r.precision);
    v("tolerance", r.tolerance);
    v("countPrefix", r.countPrefix);
    v("suffix", r.suffix);
    v("dual", r.dual);
    v("driven", r.driven);
}

Json DimAnchor::toJson() const { return sheetjson::encodeRecord(*this); }
DimAnchor DimAnchor::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<DimAnchor>(json, path);
}

Json DrivenLink::toJson() const { return sheetjson::encodeRecord(*this); }
DrivenLink DrivenLink::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<DrivenLink>(json, path);
}

Json SheetDimension::toJson() const { return sheetjson::encodeRecord(*this); }
SheetDimension SheetDimension::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<SheetDimension>(json, path);
}

// ------------------------------------------------------------ tolerance

namespace {

constexpr std::array<std::string_view, 7> kTolerances{"none",  "symmetric", "deviation", "limits",
                                                      "basic", "reference", "fit"};

struct Payload {
    Json operator()(const Tolerance::Symmetric& t) const { return {{"_0", t.value}}; }
    Json operator()(const Tolerance::Deviation& t) const { return {{"plus", t.plus}, {"minus", t.minus}}; }
    Json operator()(const Tolerance::Limits& t) const { return {{"upper", t.upper}, {"lower", t.lower}}; }
    Json operator()(const Tolerance::Fit& t) const { return {{"_0", t.designation}}; }
    Json operator()(const auto&) const { return Json::object(); }
};

std::string_view trimSpacesAndTabs(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The whole text as a decimal number, a leading sign allowed.
std::optional<double> wholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The piece as a number once true minus signs are plain and plus signs gone.
std::optional<double> deviationNumber(std::string_view piece, std::string_view trueMinus) {
    std::string plain;
    for (size_t at = 0; at < piece.size();) {
        if (piece.substr(at).starts_with(trueMinus)) {
            plain += '-';
            at += trueMinus.size();
        } else {
            if (piece[at] != '+') plain += piece[at];
            ++at;
        }
    }
    return wholeNumber(plain);
}

}  // namespace

Json Tolerance::toJson() const { return caseJson(kTolerances[value.index()], std::visit(Payload{}, value)); }

Tolerance Tolerance::fromJson(const Json& json, const std::string& path) {
    const auto c = sheetjson::readCase(json, path, kTolerances);
    switch (c.index) {
        case 0: return {None{}};
        case 1: return {Symmetric{member<double>(c, "_0")}};
        case 2: return {Deviation{member<double>(c, "plus"), member<double>(c, "minus")}};
        case 3: return {Limits{member<double>(c, "upper"), member<double>(c, "lower")}};
        case 4: return {Basic{}};
        case 5: return {Reference{}};
        default: return {Fit{member<std::string>(c, "_0")}};
    }
}

Tolerance::Legacy Tolerance::parseLegacy(std::string_view text) {
    static constexpr std::string_view plusMinus = "±";
    static constexpr std::string_view trueMinus = "−";
    const std::string_view trimmed = trimSpacesAndTabs(text);
    if (trimmed.empty()) return {Tolerance{None{}}, std::nullopt};
    if (trimmed.starts_with(plusMinus)) {
        if (auto value = wholeNumber(trimSpacesAndTabs(trimmed.substr(plusMinus.size()))))
            return {Tolerance{Symmetric{*value}}, std::nullopt};
    }
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t slash = trimmed.find('/', start);
        pieces.push_back(trimmed.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    if (pieces.size() == 2) {
        std::optional<double> numbers[2];
        for (int i = 0; i < 2; ++i) numbers[i] = deviationNumber(trimSpacesAndTabs(pieces[i]), trueMinus);
        if (numbers[0] && numbers[1]) return {Tolerance{Deviation{*numbers[0], std::fabs(*numbers[1])}}, std::nullopt};
    }
    return {Tolerance{None{}}, std::string(trimmed)};
}

}  // namespace morvo
