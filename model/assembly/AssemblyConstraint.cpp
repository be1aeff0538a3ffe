#include "model/assembly/AssemblyConstraint.h"

#include <cmath>
#include <numbers>

namespace morvo {

namespace {

std::optional<std::string> optionalText(const Json& json, const char* key, const std::string& path) {
    if (const Json* member = jsonMember(json, key)) return readJsonText(*member, path + "/" + key);
    return std::nullopt;
}

using Case = AssemblyPrimitive::Case;

bool both(const AssemblyPrimitive& a, const AssemblyPrimitive& b, Case kind) {
    return a.kind == kind && b.kind == kind;
}

double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

MKVec3 cross(const MKVec3& a, const MKVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void append(std::vector<double>& rows, const MKVec3& v, double factor) {
    rows.push_back(factor * v.x);
    rows.push_back(factor * v.y);
    rows.push_back(factor * v.z);
}

}  // namespace

Json GeometryRef::toJson() const {
    Json out{{"occurrenceId", occurrenceId}};
    if (face) out["face"] = *face;
    if (edge) out["edge"] = *edge;
    return out;
}

GeometryRef GeometryRef::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    GeometryRef ref;
    ref.occurrenceId = readJsonInteger(requiredJsonMember(json, "occurrenceId", path), path + "/occurrenceId");
    ref.face = optionalText(json, "face", path);
    ref.edge = optionalText(json, "edge", path);
    return ref;
}

const std::array<AssemblyConstraint::Kind, 4>& AssemblyConstraint::allKinds() {
    static const std::array<Kind, 4> kinds{Kind::mate, Kind::flush, Kind::insert, Kind::angle};
    return kinds;
}

const char* AssemblyConstraint::kindText(Kind kind) {
    switch (kind) {
        case Kind::mate: return "mate";
        case Kind::flush: return "flush";
        case Kind::insert: return "insert";
        case Kind::angle: return "angle";
    }
    return "mate";
}

std::optional<AssemblyConstraint::Kind> AssemblyConstraint::kindNamed(std::string_view text) {
    for (Kind kind : allKinds())
        if (text == kindText(kind)) return kind;
    return std::nullopt;
}

std::optional<std::string> AssemblyConstraint::refusal(Kind kind, const AssemblyPrimitive& first,
                                                      const AssemblyPrimitive& second) {
    switch (kind) {
        case Kind::mate:
            if (first.kind == second.kind) return std::nullopt;
            return "Mate takes two flat faces, two axes or two circular edges";
        case Kind::flush:
            if (both(first, second, Case::plane)) return std::nullopt;
            return "Flush takes two flat faces";
        case Kind::insert:
            if (both(first, second, Case::circle)) return std::nullopt;
            return "Insert takes two circular edges — a bolt's rim and a hole's";
        case Kind::angle:
            if (first.kind != Case::circle && second.kind != Case::circle) return std::nullopt;
            return "Angle takes flat faces or axes";
    }
    return std::nullopt;
}

std::vector<double> AssemblyConstraint::residuals(const AssemblyPrimitive& first, const AssemblyPrimitive& second,
                                                  double w) const {
    const MKVec3& nA = first.normal;
    const MKVec3& nB = second.normal;
    const MKVec3 d{second.point.x - first.point.x, second.point.y - first.point.y, second.point.z - first.point.z};
    const MKVec3 sum{nA.x + nB.x, nA.y + nB.y, nA.z + nB.z};
    const MKVec3 difference{nA.x - nB.x, nA.y - nB.y, nA.z - nB.z};
    std::vector<double> rows;
    // Circles sit on one axis: the normals opposed (or alike when aligned)
    // and b's centre o along a's normal from a's centre.
    const auto insertRows = [&] {
        append(rows, aligned ? difference : sum, w);
        append(rows, {d.x - offset * nA.x, d.y - offset * nA.y, d.z - offset * nA.z}, 1);
    };
    switch (kind) {
        case Kind::mate:
            if (both(first, second, Case::plane)) {
                append(rows, sum, w);
                rows.push_back(dot(nA, d) - offset);
            } else if (both(first, second, Case::axis)) {
                append(rows, cross(nA, nB), w);
                const double along = dot(nA, d);
                append(rows, {d.x - along * nA.x, d.y - along * nA.y, d.z - along * nA.z}, 1);
            } else if (both(first, second, Case::circle)) {
                insertRows();
            }
            break;
        case Kind::flush:
            if (both(first, second, Case::plane)) {
                append(rows, difference, w);
                rows.push_back(dot(nA, d) - offset);
            }
            break;
        case Kind::insert:
            if (both(first, second, Case::circle)) insertRows();
            break;
        case Kind::angle:
            rows.push_back(w * (dot(nA, nB) - std::cos(offset * std::numbers::pi / 180)));
            break;
    }
    return rows;
}

Json AssemblyConstraint::toJson() const {
    return Json{{"id", id},           {"kind", kindText(kind)}, {"a", a.toJson()},          {"b", b.toJson()},
                {"offset", offset}, {"aligned", aligned},     {"suppressed", suppressed}};
}

AssemblyConstraint AssemblyConstraint::fromJson(const Json& json, const std::string& path) {
    requireJsonObject(json, path);
    const auto member = [&](const char* key) -> const Json& { return requiredJsonMember(json, key, path); };
    const auto at = [&](const char* key) { return path + "/" + key; };
    AssemblyConstraint c;
    c.id = readJsonInteger(member("id"), at("id"));
    const auto text = readJsonText(member("kind"), at("kind"));
    const auto kind = kindNamed(text);
    if (!kind) throw JsonError("The constraint kind “" + text + "” at " + at("kind") + " is not known.");
    c.kind = *kind;
    c.a = GeometryRef::fromJson(member("a"), at("a"));
    c.b = GeometryRef::fromJson(member("b"), at("b"));
    c.offset = readJsonNumber(member("offset"), at("offset"));
    c.aligned = readJsonBool(member("aligned"), at("aligned"));
    c.suppressed = readJsonBool(member("suppressed"), at("suppressed"));
    return c;
}

}  // namespace morvo
