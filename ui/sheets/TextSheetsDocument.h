#pragma once
// What the general notes and make block sheets need of the window's
// document: the current drawing sheet's general notes, the plan selection
// and the plan's make-block verb. The presenter binds the real document;
// tests and the demo use FakeTextSheetsDocument.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plan/PlanState.h"

namespace morvo {

class TextSheetsDocument {
public:
    virtual ~TextSheetsDocument() = default;
    // The general-notes lines of the current drawing sheet, in order; empty
    // without a sheet.
    virtual std::vector<std::string> sheetGeneralNotes() const = 0;
    // Replaces them in one undoable sheet change.
    virtual void setSheetGeneralNotes(const std::vector<std::string>& notes) = 0;
    virtual PlanSelection planSelection() const = 0;
    // The new block's id, or none when nothing was made (no plan, or the
    // selection gives nothing to draw).
    virtual std::optional<int> makeBlock(const std::string& name, const std::set<int>& fixtureIds,
                                         const std::set<int>& lineIds,
                                         const std::vector<std::string>& attributeNames) = 0;
    // Why the last verb made nothing when the document could not do the
    // work at all (rather than finding nothing to do); none otherwise.
    virtual std::optional<std::string> lastRefusal() const { return std::nullopt; }
};

}  // namespace morvo
