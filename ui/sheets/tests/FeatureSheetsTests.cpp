#include <gtest/gtest.h>

#include "model/testing/Builders.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/sheets/FeatureSheets.h"
#include "ui/sheets/TextSheets.h"

using namespace morvo;

TEST(FeatureSheets, TheRibbonRaisesTheInstalledSheetsAndToastsTheOthers) {
    installFeatureSheets();
    auto doc = test::syncDocument();
    std::vector<std::string> toasts;
    Ribbon ribbon(doc, [&](const std::string& t) { toasts.push_back(t); });
    for (RibbonFlag flag : {RibbonFlag::showingExtrude, RibbonFlag::showingFillet, RibbonFlag::showingVariables,
                            RibbonFlag::showingNotes, RibbonFlag::showingMakeBlock}) {
        ribbon.setShowing(flag, true);
        EXPECT_TRUE(ribbon.isShowing(flag)) << ribbonFlagName(flag);
        EXPECT_TRUE(ribbonSheet(flag)) << ribbonFlagName(flag);
        ribbon.setShowing(flag, false);
    }
    EXPECT_TRUE(toasts.empty());
    ribbon.setShowing(RibbonFlag::showingLoft, true);
    EXPECT_FALSE(ribbon.isShowing(RibbonFlag::showingLoft));
    EXPECT_EQ(toasts, std::vector<std::string>{"Loft is not available in this build yet"});
}

TEST(FeatureSheets, NotesAndBlocksLeaveTheirSentenceAndChangeNothing) {
    auto doc = test::syncDocument();
    DocumentTextSheets sheets(doc);
    EXPECT_TRUE(sheets.sheetGeneralNotes().empty());
    const std::size_t before = doc->history.undoStack->size();
    sheets.setSheetGeneralNotes({"First"});
    EXPECT_EQ(doc->messages.errorMessage.get(), "General notes are not available in this build yet");
    EXPECT_FALSE(sheets.makeBlock("BLOCK", {}, {1}, {}));
    EXPECT_EQ(doc->messages.errorMessage.get(), "Making blocks is not available in this build yet");
    EXPECT_EQ(sheets.lastRefusal(), "Making blocks is not available in this build yet");
    EXPECT_EQ(doc->history.undoStack->size(), before);
}
