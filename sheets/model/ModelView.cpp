#include "sheets/model/ModelView.h"

namespace morvo {

using sheetjson::Case;
using sheetjson::caseJson;
using sheetjson::Either;
using sheetjson::encode;
using sheetjson::member;
using sheetjson::readCase;

namespace {

constexpr std::array<std::string_view, 8> kDirections{"front",  "back",   "left",      "right",
                                                      "top",    "bottom", "isometric", "custom"};
constexpr std::array<std::string_view, 8> kDirectionTitles{"Front", "Back",   "Left",      "Right",
                                                           "Top",   "Bottom", "Isometric", "View"};
constexpr std::array<std::string_view, 2> kClips{"circle", "box"};
constexpr std::array<std::string_view, 3> kActions{"suppress", "moved", "trimmed"};
constexpr std::array<std::string_view, 9> kKinds{"base",   "projected", "section",   "detail",         "auxiliary",
                                                 "broken", "plan",      "elevation", "buildingSection"};

}  // namespace

// ------------------------------------------------------------ directions

ViewDirection ViewDirection::custom(SheetVector normal, SheetVector up) {
    ViewDirection direction(Case::custom);
    direction.normal = normal;
    direction.up = up;
    return direction;
}

ViewDirection::Vectors ViewDirection::vectors() const {
    constexpr double k = 0.5773502691896258;
    constexpr SheetVector zUp{0, 0, 1}, yUp{0, 1, 0};
    switch (which) {
        case Case::front: return {{0, 1, 0}, zUp};
        case Case::back: return {{0, -1, 0}, zUp};
        case Case::left: return {{1, 0, 0}, zUp};
        case Case::right: return {{-1, 0, 0}, zUp};
        case Case::top: return {{0, 0, -1}, yUp};
        case Case::bottom: return {{0, 0, 1}, yUp};
        case Case::isometric: return {{k, k, -k}, zUp};
        case Case::custom: return {normal, up};
    }
    return {normal, up};
}

std::string ViewDirection::title() const { return std::string(kDirectionTitles[static_cast<size_t>(which)]); }

bool ViewDirection::operator==(const ViewDirection& other) const {
    return which == other.which && (which != Case::custom || (normal == other.normal && up == other.up));
}

Json ViewDirection::toJson() const {
    Json payload = Json::object();
    if (which == Case::custom) payload = {{"normal", encode(normal)}, {"up", encode(up)}};
    return caseJson(kDirections[static_cast<size_t>(which)], std::move(payload));
}

ViewDirection ViewDirection::fromJson(const Json& json, const std::string& path) {
    const sheetjson::Case c = readCase(json, path, kDirections);
    const auto named = static_cast<ViewDirection::Case>(c.index);
    if (named != ViewDirection::Case::custom) return ViewDirection(named);
    return custom(member<SheetVector>(c, "normal"), member<SheetVector>(c, "up"));
}

// ------------------------------------------------------------ clips

Json DetailClip::toJson() const {
    if (const auto* circle = std::get_if<Circle>(&value))
        return caseJson("circle", {{"centre", encode(circle->centre)}, {"radius", circle->radius}});
    const auto& box = std::get<Box>(value);
    return caseJson("box", {{"min", encode(box.min)}, {"max", encode(box.max)}});
}

DetailClip DetailClip::fromJson(const Json& json, const std::string& path) {
    const Case c = readCase(json, path, kClips);
    if (c.index == 0) return {Circle{member<Vec2>(c, "centre"), member<double>(c, "radius")}};
    return {Box{member<Vec2>(c, "min"), member<Vec2>(c, "max")}};
}

// ------------------------------------------------------------ overrides

Json EdgeOverride::Action::toJson() const {
    if (const auto* moved = std::get_if<Moved>(&value)) return caseJson("moved", {{"by", encode(moved->by)}});
    if (const auto* trimmed = std::get_if<Trimmed>(&value))
        return caseJson("trimmed", {{"from", trimmed->from}, {"to", trimmed->to}});
    return caseJson("suppress");
}

EdgeOverride::Action EdgeOverride::Action::fromJson(const Json& json, const std::string& path) {
    const Case c = readCase(json, path, kActions);
    switch (c.index) {
        case 0: return {Suppress{}};
        case 1: return {Moved{member<Vec2>(c, "by")}};
        default: return {Trimmed{member<double>(c, "from"), member<double>(c, "to")}};
    }
}

template <class V>
static void visitFields(Either<EdgeOverride> auto& r, V& v) {
    v("edgeKey", r.edgeKey);
    v("action", r.action);
}

Json EdgeOverride::toJson() const { return sheetjson::encodeRecord(*this); }
EdgeOverride EdgeOverride::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<EdgeOverride>(json, path);
}

// ------------------------------------------------------------ kinds

std::optional<std::int64_t> ViewKind::parent() const {
    return std::visit(
        [](const auto& kind) -> std::optional<std::int64_t> {
            if constexpr (requires { kind.parent; })
                return kind.parent;
            else
                return std::nullopt;
        },
        value);
}

namespace {

struct KindPayload {
    Json operator()(const ViewKind::Base& k) const { return {{"_0", k.direction.toJson()}}; }
    Json operator()(const ViewKind::Projected& k) const {
        return {{"parent", k.parent}, {"direction", k.direction.toJson()}};
    }
    Json operator()(const ViewKind::Section& k) const {
        return {{"parent", k.parent}, {"line", encode(k.line)}, {"kind", encode(k.kind)}};
    }
    Json operator()(const ViewKind::Detail& k) const {
        return {{"parent", k.parent}, {"clip", k.clip.toJson()}, {"magnification", k.magnification}};
    }
    Json operator()(const ViewKind::Auxiliary& k) const { return {{"parent", k.parent}, {"faceName", k.faceName}}; }
    Json operator()(const ViewKind::Broken& k) const {
        return {{"parent", k.parent}, {"axis", encode(k.axis)}, {"gapFrom", k.gapFrom}, {"gapTo", k.gapTo}};
    }
    Json operator()(const ViewKind::Plan& k) const { return {{"storeyId", k.storeyId}}; }
    Json operator()(const ViewKind::Elevation& k) const { return {{"_0", encode(k.facing)}}; }
    Json operator()(const ViewKind::BuildingSection& k) const { return {{"line", encode(k.line)}}; }
};

}  // namespace

Json ViewKind::toJson() const { return caseJson(kKinds[value.index()], std::visit(KindPayload{}, value)); }

ViewKind ViewKind::fromJson(const Json& json, const std::string& path) {
    const Case c = readCase(json, path, kKinds);
    using Line = std::vector<Vec2>;
    switch (c.index) {
        case 0: return {Base{member<ViewDirection>(c, "_0")}};
        case 1: return {Projected{member<std::int64_t>(c, "parent"), member<ViewDirection>(c, "direction")}};
        case 2:
            return {Section{member<std::int64_t>(c, "parent"), member<Line>(c, "line"), member<SectionKind>(c, "kind")}};
        case 3:
            return {Detail{member<std::int64_t>(c, "parent"), member<DetailClip>(c, "clip"),
                           member<double>(c, "magnification")}};
        case 4: return {Auxiliary{member<std::int64_t>(c, "parent"), member<std::string>(c, "faceName")}};
        case 5:
            return {Broken{member<std::int64_t>(c, "parent"), member<Axis>(c, "axis"), member<double>(c, "gapFrom"),
                           member<double>(c, "gapTo")}};
        case 6: return {Plan{member<std::int64_t>(c, "storeyId")}};
        case 7: return {Elevation{member<PlanElevation::Facing>(c, "_0")}};
        default: return {BuildingSection{member<Line>(c, "line")}};
    }
}

// ------------------------------------------------------------ views

template <class V>
static void visitFields(Either<ModelView> auto& r, V& v) {
    v("id", r.id);
    v("label", r.label);
    v("kind", r.kind);
    v("centre", r.centre);
    v("alongParent", r.alongParent);
    v("scale", r.scale);
    v("showHidden", r.showHidden);
    v("showCentreMarks", r.showCentreMarks);
    v("showThreads", r.showThreads);
    v("overrides", r.overrides);
    v("draft", r.draft);
    v("layerVisibility", r.layerVisibility);
    v("planAnchor", r.planAnchor);
}

Json ModelView::toJson() const { return sheetjson::encodeRecord(*this); }
ModelView ModelView::fromJson(const Json& json, const std::string& path) {
    return sheetjson::decodeRecord<ModelView>(json, path);
}

}  // namespace morvo
