#include "ui/sheets/FeatureSheets.h"

#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/sheets/ExtrudeSheet.h"
#include "ui/sheets/FilletSheet.h"
#include "ui/sheets/TextSheets.h"
#include "ui/sheets/VariablesSheet.h"

namespace morvo {

std::vector<std::string> DocumentTextSheets::sheetGeneralNotes() const { return {}; }

void DocumentTextSheets::setSheetGeneralNotes(const std::vector<std::string>&) {
    refusal_ = notAvailableAre("General notes");
    document_->messages.errorMessage.set(*refusal_);
}

PlanSelection DocumentTextSheets::planSelection() const { return document_->plans.planSelection.get(); }

std::optional<int> DocumentTextSheets::makeBlock(const std::string&, const std::set<int>&, const std::set<int>&,
                                                 const std::vector<std::string>&) {
    refusal_ = notAvailableIs("Making blocks");
    document_->messages.errorMessage.set(*refusal_);
    return std::nullopt;
}

void installFeatureSheets() {
    installRibbonSheet(RibbonFlag::showingExtrude, [](Ribbon& ribbon, ui::Binding<bool> isPresented) {
        return ExtrudeSheet::view(ribbon.document, std::move(isPresented), ribbon.showToast);
    });
    installRibbonSheet(RibbonFlag::showingFillet, [](Ribbon& ribbon, ui::Binding<bool> isPresented) {
        return FilletSheet::view(ribbon.document, std::move(isPresented), ribbon.showToast);
    });
    installRibbonSheet(RibbonFlag::showingVariables, [](Ribbon& ribbon, ui::Binding<bool>) {
        return VariablesSheet::view(ribbon.document);
    });
    installRibbonSheet(RibbonFlag::showingNotes, [](Ribbon& ribbon, ui::Binding<bool> isPresented) {
        return GeneralNotesSheet{std::make_shared<DocumentTextSheets>(ribbon.document), std::move(isPresented)}.view();
    });
    installRibbonSheet(RibbonFlag::showingMakeBlock, [](Ribbon& ribbon, ui::Binding<bool> isPresented) {
        return MakeBlockSheet{std::make_shared<DocumentTextSheets>(ribbon.document), std::move(isPresented),
                              ribbon.showToast}
            .view();
    });
}

}  // namespace morvo
