#include "model/document/CarriedModels.h"

namespace morvo {

std::int64_t boardOutlinePointCount(const Json& board) {
    const Json* outline = jsonMember(board, "outline");
    return outline && outline->is_array() ? std::int64_t(outline->size()) : 0;
}

bool planHasWall(const Json& plan) {
    const Json* walls = jsonMember(plan, "walls");
    return walls && walls->is_array() && !walls->empty();
}

std::set<int> planItemIds(const Json& plan, const std::string& list) {
    std::set<int> ids;
    const Json* items = jsonMember(plan, list);
    if (!items || !items->is_array()) return ids;
    for (const Json& item : *items) {
        const Json* id = jsonMember(item, "id");
        if (id && id->is_number_integer()) ids.insert(id->get<int>());
    }
    return ids;
}

std::vector<std::array<double, 2>> boardOutlinePoints(const Json& board) {
    std::vector<std::array<double, 2>> points;
    const Json* outline = jsonMember(board, "outline");
    if (!outline || !outline->is_array()) return points;
    for (const Json& point : *outline) {
        if (point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number())
            points.push_back({point[0].get<double>(), point[1].get<double>()});
    }
    return points;
}

std::int64_t boardComponentCount(const Json& board) {
    const Json* components = jsonMember(board, "components");
    return components && components->is_array() ? std::int64_t(components->size()) : 0;
}

double boardThickness(const Json& board) {
    const Json* thickness = jsonMember(board, "thickness");
    return thickness && thickness->is_number() ? thickness->get<double>() : 0;
}

bool planIsElectrical(const Json& plan) {
    const Json* discipline = jsonMember(plan, "disciplineStored");
    return discipline && discipline->is_string() && discipline->get<std::string>() == "electrical";
}

}  // namespace morvo
