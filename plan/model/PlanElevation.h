#pragma once
// The side of the building an elevation looks at. Stored as its name.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

struct PlanElevation {
    enum class Facing { south, north, east, west };

    static constexpr std::array<std::string_view, 4> facingNames{"south", "north", "east", "west"};

    static std::vector<Facing> allFacings() { return {Facing::south, Facing::north, Facing::east, Facing::west}; }

    static std::string_view rawValue(Facing facing) { return facingNames[static_cast<std::size_t>(facing)]; }

    // Exact names only; nothing for any other text.
    static std::optional<Facing> facing(std::string_view raw) {
        for (std::size_t i = 0; i < facingNames.size(); ++i)
            if (facingNames[i] == raw) return static_cast<Facing>(i);
        return std::nullopt;
    }

    // The name as a caption shows it: "SOUTH".
    static std::string caption(Facing facing) {
        std::string text(rawValue(facing));
        for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
};

}  // namespace morvo
