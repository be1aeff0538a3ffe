#pragma once
// Puts the feature sheets behind the ribbon's flags: each is made with the
// ribbon's document, the flag's binding as its `isPresented` and the
// ribbon's toast, afresh each time its flag goes up. Flags of sheets this
// build does not carry keep the ribbon's not-available toast.

#include <memory>
#include <optional>
#include <string>

#include "ui/sheets/TextSheetsDocument.h"

namespace morvo {

class Document;

// Installs the extrude, variable fillet, variables, general notes and make
// block sheets for every ribbon; calling it again changes nothing.
void installFeatureSheets();

// The text sheets' view of a window's document. Reading and storing a
// drawing sheet's general notes and making plan blocks are work this build
// does not carry: both leave their sentence in the document's error message
// and change nothing.
class DocumentTextSheets final : public TextSheetsDocument {
public:
    explicit DocumentTextSheets(std::shared_ptr<Document> document) : document_(std::move(document)) {}

    std::vector<std::string> sheetGeneralNotes() const override;
    void setSheetGeneralNotes(const std::vector<std::string>& notes) override;
    PlanSelection planSelection() const override;
    std::optional<int> makeBlock(const std::string& name, const std::set<int>& fixtureIds, const std::set<int>& lineIds,
                                 const std::vector<std::string>& attributeNames) override;
    std::optional<std::string> lastRefusal() const override { return refusal_; }

private:
    std::shared_ptr<Document> document_;
    std::optional<std::string> refusal_;
};

}  // namespace morvo
