#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/part/PartModel.h"
#include "model/testing/Builders.h"
#include "ui/sheets/FilletSheet.h"

using namespace morvo;

namespace {

struct Fixture {
    std::shared_ptr<Document> doc = test::blockDocument(10, {test::Corners{0, 0, 20, 20}});
    bool presented = true;
    std::vector<std::string> toasts;

    FilletSheet open() {
        presented = true;
        toasts.clear();
        FilletSheet sheet(doc, {[this] { return presented; }, [this](const bool& v) { presented = v; }},
                          [this](const std::string& t) { toasts.push_back(t); });
        sheet.prefill();
        return sheet;
    }
    void selectOneEdge() { doc->selection.selectedEdgeNames.set({*doc->shape()->nameForEdgeId(1)}); }
    const Feature& last() const { return doc->part().features->back(); }
};

}  // namespace

TEST(FilletSheet, ANewDocumentRoundsAtTwoAndTheNextOpeningShowsTheRadiiLastUsed) {
    Fixture f;
    FilletSheet sheet = f.open();
    EXPECT_EQ(sheet.startText, "2");
    EXPECT_EQ(sheet.endText, "");
    EXPECT_TRUE(sheet.startFocused);
    EXPECT_EQ(sheet.hint(), "Leave End empty for an ordinary constant round.");
    f.selectOneEdge();
    EXPECT_EQ(sheet.edgeCaption(), "1 edge(s) selected");
    sheet.apply();
    EXPECT_FALSE(f.presented);
    EXPECT_EQ(f.toasts, std::vector<std::string>{"Rounded 2 mm"});
    EXPECT_EQ(f.last().kind, Feature::Kind::fillet);
    EXPECT_EQ(f.last().value, 2);
    EXPECT_FALSE(f.last().radiusEnd);

    sheet = f.open();
    sheet.startText = "1";
    sheet.endText = "3";
    EXPECT_EQ(sheet.hint(), "The round eases from one radius to the other along each edge.");
    f.selectOneEdge();
    sheet.apply();
    EXPECT_EQ(f.toasts, std::vector<std::string>{"Rounded 1 \u2192 3 mm"});
    EXPECT_EQ(f.last().radiusEnd, 3);

    sheet = f.open();
    EXPECT_EQ(sheet.startText, "1");
    EXPECT_EQ(sheet.endText, "3");
}

TEST(FilletSheet, BlanksAndUnreadableTexts) {
    Fixture f;
    FilletSheet sheet = f.open();
    f.selectOneEdge();
    // An End of blanks counts as empty: a constant round.
    sheet.endText = "  \t";
    EXPECT_TRUE(sheet.endIsEmpty());
    EXPECT_TRUE(sheet.canApply());
    // An unreadable End disables the button; Return rounds at the start radius.
    sheet.endText = "abc";
    EXPECT_FALSE(sheet.canApply());
    sheet.apply();
    EXPECT_EQ(f.toasts, std::vector<std::string>{"Rounded 2 \u2192 2 mm"});
    EXPECT_FALSE(f.last().radiusEnd);

    // An unreadable Start does nothing and keeps the sheet open.
    sheet = f.open();
    sheet.startText = "abc";
    const std::size_t features = f.doc->part().features->size();
    sheet.apply();
    EXPECT_TRUE(f.presented);
    EXPECT_TRUE(f.toasts.empty());
    EXPECT_EQ(f.doc->part().features->size(), features);
}

TEST(FilletSheet, InAnInchDocumentTheFieldsMeanTheRadiiLastUsed) {
    Fixture f;
    f.doc->lengthUnit.set("inches");
    FilletSheet sheet = f.open();
    f.doc->selection.selectedEdgeNames.set({});
    EXPECT_EQ(sheet.edgeCaption(), "0 edge(s) selected");
    EXPECT_TRUE(sheet.canApply());
    sheet.apply();
    ASSERT_EQ(f.toasts.size(), 1u);
    EXPECT_EQ(f.toasts[0], f.doc->messages.errorMessage->value_or("Rounded 2 mm"));
    EXPECT_NEAR(f.doc->tools.lastFilletRadius.get(), 2, 1e-9);
}
