#pragma once
// A document stand-in for the text sheets' tests and the demo: notes and a
// selection in plain fields, and each verb call told to `trace`.

#include <functional>

#include "platform/json/Json.h"
#include "ui/sheets/TextSheetsDocument.h"

namespace morvo {

class FakeTextSheetsDocument final : public TextSheetsDocument {
public:
    std::vector<std::string> notes;
    PlanSelection selection;
    int nextBlockId = 1;
    // Hears "setSheetGeneralNotes [...]" and "makeBlock "NAME" [...]".
    std::function<void(const std::string&)> trace;

    std::vector<std::string> sheetGeneralNotes() const override { return notes; }
    void setSheetGeneralNotes(const std::vector<std::string>& lines) override {
        notes = lines;
        if (trace) trace("setSheetGeneralNotes " + writeCompactJson(Json(lines)));
    }
    PlanSelection planSelection() const override { return selection; }
    std::optional<int> makeBlock(const std::string& name, const std::set<int>& fixtureIds,
                                 const std::set<int>& lineIds, const std::vector<std::string>& names) override {
        if (trace) trace("makeBlock " + writeCompactJson(Json(name)) + " " + writeCompactJson(Json(names)));
        if (fixtureIds.empty() && lineIds.empty()) return std::nullopt;
        selection = PlanSelection{};
        selection.fixtureIds = {nextBlockId};
        return nextBlockId++;
    }
};

}  // namespace morvo
