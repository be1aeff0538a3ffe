#pragma once
// The numbers that tell how to drill for one screw, the hole a size gives in
// each style, and the sizes every installation ships with.
#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/part/HoleStyle.h"
#include "platform/json/Json.h"

namespace morvo {

// What the kernel's hole cut takes. No counterbore: 0 and 0; no countersink: 0.
struct HoleGeometry {
    double diameter = 0;
    double cboreDiameter = 0;
    double cboreDepth = 0;
    double cskDiameter = 0;
    double cskAngle = 90;  // included angle, degrees
    bool operator==(const HoleGeometry&) const = default;
};

// The bore and length of a heat-set insert.
struct InsertDimensions {
    double diameter = 0;
    double length = 0;
    bool operator==(const InsertDimensions&) const = default;
};

struct HeatSetInsertRow {
    double thread;
    InsertDimensions insert;
};

// Insert bores by thread diameter, smallest first.
const std::array<HeatSetInsertRow, 7>& heatSetInsertTable();

// Lengths in millimetres. A counterbore or countersink number of 0 means the
// size has none.
struct FastenerSize {
    std::string name;  // its identity in every lookup, compared exactly
    double thread = 0;
    double clearanceNormal = 0;
    double clearanceClose = 0;
    double tapDrill = 0;
    double pitch = 0;
    double cboreDiameter = 0;
    double cboreDepth = 0;
    double cskDiameter = 0;
    std::optional<double> cskAngleStored;  // absent: 90°
    std::optional<double> insertDiameterStored;
    std::optional<double> insertLengthStored;

    bool operator==(const FastenerSize&) const = default;

    // The stored countersink angle, else 90.
    double cskAngle() const;
    HoleGeometry holeGeometry(HoleStyle style) const;
    // The stored insert when both numbers are above 0, else the table row
    // within 0.05 of the thread, else none (no heat-set holes then).
    std::optional<InsertDimensions> insertDimensions() const;
    // "Counterbore · ⌀3.4 ▸ ⌀6.5"
    std::string holeSummary(HoleStyle style) const;
    // The first refusal for a new or edited size, given the names it may not
    // take, or none. The name is judged trimmed; callers store it trimmed.
    std::optional<std::string> validationProblem(const std::vector<std::string>& takenNames) const;

    static const std::vector<FastenerSize>& metric();
    static const std::vector<FastenerSize>& inch();
    // The metric sizes, then the inch ones.
    static const std::vector<FastenerSize>& shipped();
    static std::optional<FastenerSize> shippedSize(std::string_view name);
    static bool isShippedName(std::string_view name);
};

// A name without white space or line breaks at either end.
std::string trimmedSizeName(std::string_view name);

// One object per size: the nine required keys, the three optional ones only
// when present.
Json toJson(const FastenerSize& size);
Json fastenerSizesJson(const std::vector<FastenerSize>& sizes);
// Throws JsonError when the value is not a list of complete size objects:
// one bad entry fails the whole list.
FastenerSize fastenerSizeFromJson(const Json& object);
std::vector<FastenerSize> fastenerSizesFromJson(const Json& list);

// A titled list of sizes as menus and sheets offer them.
struct FastenerSizeGroup {
    std::string title;
    std::vector<FastenerSize> sizes;
    bool operator==(const FastenerSizeGroup&) const = default;
};

// Appends `count` line pieces (two points each) of a circle of `diameter`
// around `centre` in the plane of the unit axes u and v, for the hole
// preview. A diameter of 0 or less draws nothing.
void appendHoleRing(int count, std::vector<std::array<float, 3>>& lines, double diameter, const MKVec3& centre,
                    const MKVec3& u, const MKVec3& v);

}  // namespace morvo

template <>
struct std::hash<morvo::FastenerSize> {
    std::size_t operator()(const morvo::FastenerSize& size) const noexcept;
};
