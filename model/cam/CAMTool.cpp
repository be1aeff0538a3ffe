#include "model/cam/CAMTool.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace morvo {
namespace {

constexpr std::array<std::string_view, 5> kindNames = {"endmill", "ballnose", "drill", "chamfer", "tap"};

struct MaterialRow {
    double vc;
    double chip;
};
constexpr std::array<MaterialRow, 7> materialRows = {{
    {250, 0.005},  // aluminium: the reference every scaling divides by
    {80, 0.004},
    {200, 0.005},
    {300, 0.008},
    {400, 0.010},
    {450, 0.012},
    {450, 0.014},
}};
constexpr double referenceVc = 250;
constexpr double referenceChip = 0.005;

struct KindRow {
    double speed;
    double chip;
};
constexpr std::array<KindRow, 5> kindRows = {{{1.0, 1.0}, {1.0, 0.7}, {0.4, 2.0}, {1.0, 0.5}, {0.2, 1.0}}};

// Whole numbers, halves away from zero.
double whole(double value) { return std::round(value); }

double plungeFor(CAMTool::Kind kind, double feed) { return kind == CAMTool::Kind::drill ? feed : whole(feed / 3); }

// rpm, feed and plunge from a surface speed and a chip load.
CAMFeeds feedsFrom(CAMTool::Kind kind, int flutes, double diameter, double vc, double fz) {
    CAMFeeds out;
    out.vc = vc;
    out.fz = fz;
    if (diameter > 0) {
        out.rpm = whole(vc * 1000 / (diameter * std::numbers::pi));
        out.feed = whole(fz * out.rpm * effectiveFlutes(flutes));
        out.plunge = plungeFor(kind, out.feed);
    }
    return out;
}

std::string place(const std::string& path) { return path.empty() ? "/" : path; }

template <class T>
void readOptional(const Json& json, const char* key, const std::string& path, std::optional<T>& out) {
    out.reset();
    if (const Json* member = jsonMember(json, key)) out = readJsonNumber(*member, path + "/" + key);
}

double requiredNumber(const Json& json, const char* key, const std::string& path) {
    return readJsonNumber(requiredJsonMember(json, key, path), path + "/" + key);
}

}  // namespace

int effectiveFlutes(int flutes) { return flutes < 2 ? 1 : flutes; }

double surfaceSpeed(CAMMaterial material) { return materialRows[static_cast<std::size_t>(material)].vc; }
double chipFactor(CAMMaterial material) { return materialRows[static_cast<std::size_t>(material)].chip; }

const std::array<CAMTool::Kind, 5>& allCAMToolKinds() {
    static const std::array<CAMTool::Kind, 5> all = {CAMTool::Kind::endmill, CAMTool::Kind::ballnose,
                                                     CAMTool::Kind::drill, CAMTool::Kind::chamfer, CAMTool::Kind::tap};
    return all;
}

std::string_view storedName(CAMTool::Kind kind) { return kindNames[static_cast<std::size_t>(kind)]; }

std::optional<CAMTool::Kind> camToolKindNamed(std::string_view rawValue) {
    for (CAMTool::Kind kind : allCAMToolKinds())
        if (storedName(kind) == rawValue) return kind;
    return std::nullopt;
}

Json CAMFeeds::toJson() const {
    Json out = {{"rpm", rpm}, {"feed", feed}, {"plunge", plunge}};
    if (vc) out["vc"] = *vc;
    if (fz) out["fz"] = *fz;
    return out;
}

CAMFeeds CAMFeeds::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    CAMFeeds out;
    out.rpm = requiredNumber(json, "rpm", path);
    out.feed = requiredNumber(json, "feed", path);
    out.plunge = requiredNumber(json, "plunge", path);
    readOptional(json, "vc", path, out.vc);
    readOptional(json, "fz", path, out.fz);
    return out;
}

Json CAMTool::toJson() const {
    Json out = {{"id", id},
                {"name", name},
                {"kind", std::string(storedName(kind))},
                {"diameter", diameter},
                {"flutes", flutes},
                {"length", length},
                {"rpm", rpm},
                {"feed", feed},
                {"plunge", plunge}};
    if (stickout) out["stickout"] = *stickout;
    if (tip) out["tip"] = *tip;
    if (feeds) {
        Json table = Json::object();
        for (const auto& [material, entry] : *feeds) table[material] = entry.toJson();
        out["feeds"] = std::move(table);
    }
    return out;
}

CAMTool CAMTool::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    CAMTool tool;
    tool.id = static_cast<int>(readJsonInteger(requiredJsonMember(json, "id", path), path + "/id",
                                               std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    tool.name = readJsonText(requiredJsonMember(json, "name", path), path + "/name");
    auto kind = camToolKindNamed(readJsonText(requiredJsonMember(json, "kind", path), path + "/kind"));
    if (!kind) throw JsonError("The value at " + place(path + "/kind") + " is not a tool kind this program knows.");
    tool.kind = *kind;
    tool.diameter = requiredNumber(json, "diameter", path);
    tool.flutes = static_cast<int>(readJsonInteger(requiredJsonMember(json, "flutes", path), path + "/flutes",
                                                   std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    tool.length = requiredNumber(json, "length", path);
    tool.rpm = requiredNumber(json, "rpm", path);
    tool.feed = requiredNumber(json, "feed", path);
    tool.plunge = requiredNumber(json, "plunge", path);
    readOptional(json, "stickout", path, tool.stickout);
    readOptional(json, "tip", path, tool.tip);
    if (const Json* table = jsonMember(json, "feeds")) {
        requireJsonObject(*table, path + "/feeds");
        std::map<std::string, CAMFeeds> entries;
        for (auto it = table->begin(); it != table->end(); ++it)
            entries[it.key()] = CAMFeeds::fromJson(it.value(), path + "/feeds/" + it.key());
        tool.feeds = std::move(entries);
    }
    return tool;
}

std::map<std::string, CAMFeeds> CAMTool::defaultFeeds(Kind kind, int flutes, double diameter) {
    const KindRow factors = kindRows[static_cast<std::size_t>(kind)];
    std::map<std::string, CAMFeeds> out;
    for (CAMMaterial material : allCAMMaterials()) {
        const double vc = surfaceSpeed(material) * factors.speed;
        const double fz = diameter * chipFactor(material) * factors.chip;
        out[std::string(storedName(material))] = feedsFrom(kind, flutes, diameter, vc, fz);
    }
    return out;
}

CAMFeeds CAMTool::scaledFeeds(CAMMaterial material) const {
    const double vc = (std::numbers::pi * diameter * rpm / 1000) * surfaceSpeed(material) / referenceVc;
    const double toothChip = rpm > 0 ? feed / (rpm * effectiveFlutes(flutes)) : 0;
    const double fz = toothChip * chipFactor(material) / referenceChip;
    return feedsFrom(kind, flutes, diameter, vc, fz);
}

CAMFeeds CAMTool::cuttingData(std::optional<CAMMaterial> material, std::optional<double> cap) const {
    CAMFeeds start;
    if (feeds && !feeds->empty()) {
        const CAMMaterial wanted = material.value_or(CAMMaterial::aluminium);
        auto entry = feeds->find(std::string(storedName(wanted)));
        start = entry != feeds->end() ? entry->second : scaledFeeds(wanted);
    } else if (!material) {
        start = CAMFeeds{rpm, feed, plunge, std::nullopt, std::nullopt};
    } else {
        start = scaledFeeds(*material);
    }

    CAMFeeds out = start;
    const bool capped = cap && *cap > 0;
    if (start.vc && start.fz && diameter > 0) {
        const double wantedRpm = *start.vc * 1000 / (diameter * std::numbers::pi);
        out.rpm = capped && wantedRpm > *cap ? whole(*cap) : whole(wantedRpm);
        out.feed = whole(*start.fz * out.rpm * effectiveFlutes(flutes));
        out.plunge = plungeFor(kind, out.feed);
    } else if (capped && *cap < start.rpm) {
        // The chip per tooth stays: the feed falls with the spindle.
        const double ratio = *cap / start.rpm;
        out.rpm = *cap;
        out.feed = whole(start.feed * ratio);
        out.plunge = whole(start.plunge * ratio);
    }
    return out;
}

const std::vector<CAMTool>& CAMTool::builtIn() {
    static const std::vector<CAMTool> tools = [] {
        auto make = [](int id, std::string name, Kind kind, double diameter, int flutes, double length) {
            CAMTool tool;
            tool.id = id;
            tool.name = std::move(name);
            tool.kind = kind;
            tool.diameter = diameter;
            tool.flutes = flutes;
            tool.length = length;
            tool.feeds = defaultFeeds(kind, flutes, diameter);
            const CAMFeeds& aluminium = tool.feeds->at("aluminium");
            tool.rpm = aluminium.rpm;
            tool.feed = aluminium.feed;
            tool.plunge = aluminium.plunge;
            return tool;
        };
        return std::vector<CAMTool>{
            make(1, "6 mm endmill", Kind::endmill, 6, 2, 20),      make(2, "3 mm endmill", Kind::endmill, 3, 2, 12),
            make(3, "1/8\" endmill", Kind::endmill, 3.175, 2, 12), make(4, "3 mm drill", Kind::drill, 3, 2, 30),
            make(5, "90\u00B0 chamfer", Kind::chamfer, 6, 2, 6),   make(6, "6 mm ball nose", Kind::ballnose, 6, 2, 20),
        };
    }();
    return tools;
}

}  // namespace morvo
