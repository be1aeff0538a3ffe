#include "model/fasteners/FastenerSize.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/text/NumberText.h"

namespace morvo {
namespace {

FastenerSize metricSize(const char* name, double thread, double normal, double close, double tap, double pitch,
                        double cboreDiameter, double cboreDepth, double cskDiameter) {
    return {name, thread, normal, close, tap, pitch, cboreDiameter, cboreDepth, cskDiameter, {}, {}, {}};
}

// Inch tables are kept in inches and threads per inch, and stored in
// millimetres; inch flat heads are 82°.
FastenerSize inchSize(const char* name, double threadsPerInch, double thread, double normal, double close, double tap,
                      double cboreDiameter, double cboreDepth, double cskDiameter) {
    constexpr double mm = 25.4;
    return {name,
            thread * mm,
            normal * mm,
            close * mm,
            tap * mm,
            mm / threadsPerInch,
            cboreDiameter * mm,
            cboreDepth * mm,
            cskDiameter * mm,
            82.0,
            {},
            {}};
}

// The code point starting at `i`, with its length; malformed bytes read as
// themselves, one byte long, so they are never taken for white space.
std::pair<char32_t, std::size_t> codePointAt(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length <= 1 || i + length > text.size()) return {lead, 1};
    char32_t point = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return {lead, 1};
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    return {point, length};
}

bool isSpaceOrBreak(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

double requiredNumber(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) throw JsonError(std::string("A fastener size has no “") + key + "”");
    if (!it->is_number()) throw JsonError(std::string("A fastener size's “") + key + "” is not a number");
    return it->get<double>();
}

std::optional<double> optionalNumber(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_number()) throw JsonError(std::string("A fastener size's “") + key + "” is not a number");
    return it->get<double>();
}

bool allFinite(const FastenerSize& s) {
    for (double n : {s.thread, s.clearanceNormal, s.clearanceClose, s.tapDrill, s.pitch, s.cboreDiameter, s.cboreDepth,
                     s.cskDiameter})
        if (!std::isfinite(n)) return false;
    for (const auto& n : {s.cskAngleStored, s.insertDiameterStored, s.insertLengthStored})
        if (n && !std::isfinite(*n)) return false;
    return true;
}

}  // namespace

const std::array<HeatSetInsertRow, 7>& heatSetInsertTable() {
    static constexpr std::array<HeatSetInsertRow, 7> table = {{
        {2, {3.2, 4}},
        {2.5, {3.5, 5.7}},
        {3, {4, 5.7}},
        {4, {5.6, 8.1}},
        {5, {6.4, 9.5}},
        {6, {8, 12.7}},
        {8, {10, 12.7}},
    }};
    return table;
}

double FastenerSize::cskAngle() const { return cskAngleStored.value_or(90.0); }

std::optional<InsertDimensions> FastenerSize::insertDimensions() const {
    if (insertDiameterStored && insertLengthStored && *insertDiameterStored > 0 && *insertLengthStored > 0)
        return InsertDimensions{*insertDiameterStored, *insertLengthStored};
    for (const auto& row : heatSetInsertTable())
        if (std::abs(row.thread - thread) < 0.05) return row.insert;
    return std::nullopt;
}

HoleGeometry FastenerSize::holeGeometry(HoleStyle style) const {
    HoleGeometry g;
    g.cskAngle = cskAngle();
    switch (style) {
    case HoleStyle::clearance:
        g.diameter = clearanceNormal;
        break;
    case HoleStyle::closeFit:
        g.diameter = clearanceClose;
        break;
    case HoleStyle::tapped:
        g.diameter = tapDrill;
        break;
    case HoleStyle::counterbore:
        g.diameter = clearanceNormal;
        g.cboreDiameter = cboreDiameter;
        g.cboreDepth = cboreDepth;
        break;
    case HoleStyle::countersink:
        g.diameter = clearanceNormal;
        g.cskDiameter = cskDiameter;
        break;
    case HoleStyle::heatSet:
        // The lead-in chamfer guides the insert in; without an insert the
        // hole falls back to the tap drill, plain.
        g.cskAngle = 90;
        if (auto insert = insertDimensions()) {
            g.diameter = insert->diameter;
            g.cskDiameter = insert->diameter + 0.6;
        } else {
            g.diameter = tapDrill;
        }
        break;
    }
    return g;
}

std::string FastenerSize::holeSummary(HoleStyle style) const {
    HoleGeometry g = holeGeometry(style);
    std::string text = cformat("%s · ⌀%.4g", std::string(holeStyleTitle(style)).c_str(), g.diameter);
    if (g.cboreDiameter > 0)
        text += cformat(" ▸ ⌀%.4g", g.cboreDiameter);
    else if (g.cskDiameter > 0)
        text += cformat(" ▸ ⌀%.4g", g.cskDiameter);
    return text;
}

std::optional<std::string> FastenerSize::validationProblem(const std::vector<std::string>& takenNames) const {
    std::string trimmed = trimmedSizeName(name);
    if (trimmed.empty()) return "A size needs a name";
    // "|" separates the parts of a parts-list key.
    if (trimmed.find('|') != std::string::npos) return "A name cannot contain |";
    if (std::find(takenNames.begin(), takenNames.end(), trimmed) != takenNames.end())
        return "“" + trimmed + "” is already a size";
    if (!(thread > 0) || !(pitch > 0)) return "Thread and pitch must be positive";
    if (!(tapDrill > 0) || !(tapDrill < thread)) return "The tap drill must be smaller than the thread";
    if (thread > clearanceClose || clearanceClose > clearanceNormal)
        return "Clearance must be at least the thread, normal at least close";
    if (cboreDiameter > 0 && !(cboreDiameter > clearanceNormal))
        return "A counterbore must be wider than the clearance hole";
    if (cskDiameter > 0 && !(cskDiameter > clearanceNormal))
        return "A countersink must be wider than the clearance hole";
    if ((cboreDiameter > 0) != (cboreDepth > 0)) return "A counterbore needs both a diameter and a depth";
    // NaN slips through every comparison above, and a file cannot hold it.
    if (!allFinite(*this)) return "A size's numbers must be finite numbers";
    return std::nullopt;
}

const std::vector<FastenerSize>& FastenerSize::metric() {
    static const std::vector<FastenerSize> sizes = {
        metricSize("M2", 2, 2.4, 2.2, 1.6, 0.4, 4.4, 2.1, 4),
        metricSize("M2.5", 2.5, 2.9, 2.7, 2.05, 0.45, 5, 2.6, 5),
        metricSize("M3", 3, 3.4, 3.2, 2.5, 0.5, 6.5, 3.4, 6),
        metricSize("M4", 4, 4.5, 4.3, 3.3, 0.7, 8, 4.4, 8),
        metricSize("M5", 5, 5.5, 5.3, 4.2, 0.8, 9.5, 5.4, 10),
        metricSize("M6", 6, 6.6, 6.4, 5, 1, 11, 6.5, 12),
        metricSize("M8", 8, 9, 8.4, 6.8, 1.25, 14, 8.6, 16),
        metricSize("M10", 10, 11, 10.5, 8.5, 1.5, 17.5, 10.8, 20),
    };
    return sizes;
}

const std::vector<FastenerSize>& FastenerSize::inch() {
    static const std::vector<FastenerSize> sizes = {
        inchSize("#4-40", 40, 0.112, 0.1285, 0.116, 0.089, 0.21875, 0.1276, 0.225),
        inchSize("#6-32", 32, 0.138, 0.1495, 0.144, 0.1065, 0.28125, 0.1536, 0.279),
        inchSize("#8-32", 32, 0.164, 0.177, 0.1695, 0.136, 0.3125, 0.1796, 0.332),
        inchSize("#10-24", 24, 0.19, 0.201, 0.196, 0.1495, 0.375, 0.2056, 0.385),
        inchSize("#10-32", 32, 0.19, 0.201, 0.196, 0.159, 0.375, 0.2056, 0.385),
        inchSize("1/4-20", 20, 0.25, 0.28125, 0.265625, 0.201, 0.4375, 0.2656, 0.507),
        inchSize("5/16-18", 18, 0.3125, 0.34375, 0.328125, 0.257, 0.53125, 0.3281, 0.635),
        inchSize("3/8-16", 16, 0.375, 0.40625, 0.390625, 0.3125, 0.625, 0.3906, 0.762),
    };
    return sizes;
}

const std::vector<FastenerSize>& FastenerSize::shipped() {
    static const std::vector<FastenerSize> sizes = [] {
        std::vector<FastenerSize> all = metric();
        all.insert(all.end(), inch().begin(), inch().end());
        return all;
    }();
    return sizes;
}

std::optional<FastenerSize> FastenerSize::shippedSize(std::string_view name) {
    for (const auto& size : shipped())
        if (size.name == name) return size;
    return std::nullopt;
}

bool FastenerSize::isShippedName(std::string_view name) { return shippedSize(name).has_value(); }

std::string trimmedSizeName(std::string_view name) {
    std::size_t begin = 0;
    while (begin < name.size()) {
        auto [point, length] = codePointAt(name, begin);
        if (!isSpaceOrBreak(point)) break;
        begin += length;
    }
    // Walk forward, remembering where the last non-space character ended.
    std::size_t end = begin;
    for (std::size_t i = begin; i < name.size();) {
        auto [point, length] = codePointAt(name, i);
        i += length;
        if (!isSpaceOrBreak(point)) end = i;
    }
    return std::string(name.substr(begin, end - begin));
}

Json toJson(const FastenerSize& s) {
    Json object = {
        {"name", s.name},
        {"thread", s.thread},
        {"clearanceNormal", s.clearanceNormal},
        {"clearanceClose", s.clearanceClose},
        {"tapDrill", s.tapDrill},
        {"pitch", s.pitch},
        {"cboreDiameter", s.cboreDiameter},
        {"cboreDepth", s.cboreDepth},
        {"cskDiameter", s.cskDiameter},
    };
    if (s.cskAngleStored) object["cskAngleStored"] = *s.cskAngleStored;
    if (s.insertDiameterStored) object["insertDiameterStored"] = *s.insertDiameterStored;
    if (s.insertLengthStored) object["insertLengthStored"] = *s.insertLengthStored;
    return object;
}

Json fastenerSizesJson(const std::vector<FastenerSize>& sizes) {
    Json list = Json::array();
    for (const auto& size : sizes) list.push_back(toJson(size));
    return list;
}

FastenerSize fastenerSizeFromJson(const Json& object) {
    if (!object.is_object()) throw JsonError("A fastener size is not an object");
    auto name = object.find("name");
    if (name == object.end()) throw JsonError("A fastener size has no “name”");
    if (!name->is_string()) throw JsonError("A fastener size's “name” is not text");
    FastenerSize s;
    s.name = name->get<std::string>();
    s.thread = requiredNumber(object, "thread");
    s.clearanceNormal = requiredNumber(object, "clearanceNormal");
    s.clearanceClose = requiredNumber(object, "clearanceClose");
    s.tapDrill = requiredNumber(object, "tapDrill");
    s.pitch = requiredNumber(object, "pitch");
    s.cboreDiameter = requiredNumber(object, "cboreDiameter");
    s.cboreDepth = requiredNumber(object, "cboreDepth");
    s.cskDiameter = requiredNumber(object, "cskDiameter");
    s.cskAngleStored = optionalNumber(object, "cskAngleStored");
    s.insertDiameterStored = optionalNumber(object, "insertDiameterStored");
    s.insertLengthStored = optionalNumber(object, "insertLengthStored");
    return s;
}

std::vector<FastenerSize> fastenerSizesFromJson(const Json& list) {
    if (!list.is_array()) throw JsonError("The fastener sizes are not a list");
    std::vector<FastenerSize> sizes;
    sizes.reserve(list.size());
    for (const auto& object : list) sizes.push_back(fastenerSizeFromJson(object));
    return sizes;
}

void appendHoleRing(int count, std::vector<std::array<float, 3>>& lines, double diameter, const MKVec3& centre,
                    const MKVec3& u, const MKVec3& v) {
    if (!(diameter > 0) || count <= 0) return;
    double r = diameter / 2;
    auto point = [&](int i) {
        double theta = 2 * std::numbers::pi * i / count;
        double c = std::cos(theta), s = std::sin(theta);
        return std::array<float, 3>{static_cast<float>(centre.x + r * (u.x * c + v.x * s)),
                                    static_cast<float>(centre.y + r * (u.y * c + v.y * s)),
                                    static_cast<float>(centre.z + r * (u.z * c + v.z * s))};
    };
    lines.reserve(lines.size() + 2 * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        lines.push_back(point(i));
        lines.push_back(point(i + 1));
    }
}

}  // namespace morvo

std::size_t std::hash<morvo::FastenerSize>::operator()(const morvo::FastenerSize& s) const noexcept {
    std::size_t seed = std::hash<std::string>{}(s.name);
    auto mix = [&seed](std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    for (double n : {s.thread, s.clearanceNormal, s.clearanceClose, s.tapDrill, s.pitch, s.cboreDiameter, s.cboreDepth,
                     s.cskDiameter})
        mix(std::hash<double>{}(n));
    for (const auto& n : {s.cskAngleStored, s.insertDiameterStored, s.insertLengthStored})
        mix(std::hash<std::optional<double>>{}(n));
    return seed;
}
