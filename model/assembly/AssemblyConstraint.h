#pragma once
// A constraint between two placed components: a mate, a flush, an insert or
// an angle between a face or edge of one occurrence and one of another.
// Faces and edges are named by their persistent names, never by index, so a
// constraint survives rebuilds of its components.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/assembly/AssemblyPrimitive.h"
#include "platform/json/Json.h"

namespace morvo {

// A face or an edge of one occurrence's component. With both names the face
// is read; with neither the reference stands for nothing.
struct GeometryRef {
    std::int64_t occurrenceId = 0;
    std::optional<std::string> face;
    std::optional<std::string> edge;

    bool operator==(const GeometryRef&) const = default;
    // The names only when present.
    Json toJson() const;
    static GeometryRef fromJson(const Json& json, const std::string& path = "");
};

struct AssemblyConstraint {
    enum class Kind { mate, flush, insert, angle };

    std::int64_t id = 0;
    Kind kind = Kind::mate;
    GeometryRef a;
    GeometryRef b;
    // Millimetres along the first primitive's normal; degrees for an angle.
    double offset = 0;
    // Inserts and mates of circles: the normals point the same way.
    bool aligned = false;
    // Kept in the list but asks nothing.
    bool suppressed = false;

    bool operator==(const AssemblyConstraint&) const = default;

    // Every key always; all of them required on reading, and a kind text the
    // program does not know fails it.
    Json toJson() const;
    static AssemblyConstraint fromJson(const Json& json, const std::string& path = "");

    // The four kinds in their order.
    static const std::array<Kind, 4>& allKinds();
    // "mate", "flush", "insert", "angle".
    static const char* kindText(Kind kind);
    static std::optional<Kind> kindNamed(std::string_view text);

    // Nothing when the kind takes the pair, else the sentence that refuses it.
    static std::optional<std::string> refusal(Kind kind, const AssemblyPrimitive& first,
                                              const AssemblyPrimitive& second);

    // The values this constraint asks to be zero, for primitives already in
    // assembly space: the first read from `a`, the second from `b`. Rows that
    // compare directions are multiplied by `weight`, so that they weigh as
    // much as the rows in millimetres. Empty for a pair its kind refuses
    // (an angle takes any pair).
    std::vector<double> residuals(const AssemblyPrimitive& first, const AssemblyPrimitive& second,
                                  double weight) const;
};

}  // namespace morvo
