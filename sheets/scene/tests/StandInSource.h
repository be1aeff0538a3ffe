#pragma once
// A callout source that answers with what the test gives it, in place of a
// document.
#include <functional>

#include "sheets/scene/SceneCalloutSource.h"

namespace morvo::testing {

struct StandInSource : SceneCalloutSource {
    std::function<std::optional<std::string>(int, double)> callout = [](int, double) {
        return std::optional<std::string>();
    };
    std::vector<SheetTables::HoleRow> holes;
    std::vector<std::vector<std::string>> partsList;

    std::optional<std::string> sceneHoleCallout(int count, LengthTextUnit, double diameter) const override {
        return callout(count, diameter);
    }
    std::vector<SheetTables::HoleRow> sceneHoleTableRows(const ProjectedView&) const override { return holes; }
    std::vector<std::vector<std::string>> scenePartsListRows() const override { return partsList; }
};

}  // namespace morvo::testing
