#include "sheets/projection/SheetTables.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace morvo {

namespace {

constexpr const char* kSizeLetters = "ABCDEFGHJKLMNP";  // no I or O
constexpr std::size_t kLetterCount = 14;
// How close a kernel circle and a drawn one, or two centres, must be to count
// as the same.
constexpr double kSame = 0.05;

}  // namespace

std::string SheetTables::sizeLetter(std::size_t index) {
    if (index < kLetterCount) return std::string(1, kSizeLetters[index]);
    return "Z" + std::to_string(index);
}

std::vector<SheetTables::HoleRow> SheetTables::holeRows(const ProjectedView& view,
                                                        const std::vector<MKCircularEdge>& circles,
                                                        const std::function<std::string(double)>& note) {
    // Centres by diameter, the diameters ascending.
    std::map<double, std::vector<Vec2>> byDiameter;
    for (const auto& edge : view.edges()) {
        if (edge.kind != MKProjectedEdge::circle || !edge.full || edge.hidden) continue;
        const bool hole = std::any_of(circles.begin(), circles.end(), [&](const MKCircularEdge& c) {
            return std::fabs(c.x - edge.cx) < kSame && std::fabs(c.y - edge.cy) < kSame &&
                   std::fabs(c.radius - edge.r) < kSame && c.hole == 1;
        });
        if (!hole) continue;
        const double diameter = std::round(edge.r * 200) / 100;
        byDiameter[diameter].push_back({edge.cx, edge.cy});
    }

    // A counterbore or countersink shows several circles round one axis:
    // only the smallest, the through hole, is listed.
    std::map<double, std::vector<Vec2>> kept;
    for (const auto& [diameter, centres] : byDiameter) {
        for (const Vec2& centre : centres) {
            bool smallerThere = false;
            for (const auto& [other, others] : byDiameter) {
                if (!(other < diameter - 1e-6)) break;
                smallerThere = std::any_of(others.begin(), others.end(), [&](const Vec2& o) {
                    return std::hypot(o.x - centre.x, o.y - centre.y) < kSame;
                });
                if (smallerThere) break;
            }
            if (!smallerThere) kept[diameter].push_back(centre);
        }
    }

    std::vector<HoleRow> rows;
    std::size_t index = 0;
    for (auto& [diameter, centres] : kept) {
        // Top row first, left to right within a row.
        std::stable_sort(centres.begin(), centres.end(), [](const Vec2& a, const Vec2& b) {
            if (std::fabs(a.y - b.y) > 0.01) return a.y > b.y;
            return a.x < b.x;
        });
        const std::string letter = sizeLetter(index++);
        const std::string callout = note ? note(diameter) : std::string();
        for (std::size_t k = 0; k < centres.size(); ++k) {
            HoleRow row;
            row.tag = letter + std::to_string(k + 1);
            row.centre = centres[k];
            row.x = centres[k].x - view.modelMin.x;
            row.y = centres[k].y - view.modelMin.y;
            row.diameter = diameter;
            row.note = callout;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

}  // namespace morvo
