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

bool planIsElectrical(const Json& plan) {
    const Json* discipline = jsonMember(plan, "disciplineStored");
    return discipline && discipline->is_string() && discipline->get<std::string>() == "electrical";
}

}  // namespace morvo
