#include "ui/sheets/ExtrudeSheetPicks.h"

namespace morvo {

FacePickSplit splitFacePicks(const std::vector<std::string>& picks, bool wantsStart, bool wantsEnd) {
    FacePickSplit split;
    if (picks.empty()) return split;
    if (wantsStart) {
        split.start = picks[0];
        if (wantsEnd && picks.size() > 1) split.end = picks[1];
    } else if (wantsEnd) {
        split.end = picks[0];
    }
    return split;
}

}  // namespace morvo
