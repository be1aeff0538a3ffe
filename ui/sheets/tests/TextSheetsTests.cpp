#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/Controls.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/sheets/FakeTextSheetsDocument.h"
#include "ui/sheets/TextSheets.h"

using namespace morvo;
using Lines = std::vector<std::string>;

TEST(TextSheets, GeneralNotesAreSplitAtLineFeedsTrimmedAndEmptyOnesDropped) {
    EXPECT_EQ(generalNotesFromText("  First note\n\n\tSecond  \n"), (Lines{"First note", "Second"}));
    EXPECT_EQ(generalNotesFromText(""), Lines{});
    EXPECT_EQ(generalNotesFromText(" \n\t\n\xC2\xA0\xE2\x80\x83\n"), Lines{});  // blanks only: no notes
    EXPECT_EQ(generalNotesFromText("\xE3\x80\x80Wide\xE3\x80\x80 \n  caf\xC3\xA9 au lait "),
              (Lines{"Wide", "caf\xC3\xA9 au lait"}));
    EXPECT_EQ(generalNotesText({"First note", "Second"}), "First note\nSecond");
}

TEST(TextSheets, AttributeNamesSplitAtEveryLineBreakButAreNotTrimmed) {
    EXPECT_EQ(blockAttributeNames("Room\r\nArea\n\nTag"), (Lines{"Room", "Area", "Tag"}));
    EXPECT_EQ(blockAttributeNames(" Room \rA\vB\fC\xC2\x85" "D\xE2\x80\xA8" "E\xE2\x80\xA9"),
              (Lines{" Room ", "A", "B", "C", "D", "E"}));
    EXPECT_EQ(blockAttributeNames("\r\n\n"), Lines{});
}

namespace {
struct SheetFixture {
    std::shared_ptr<FakeTextSheetsDocument> doc = std::make_shared<FakeTextSheetsDocument>();
    bool presented = true;
    std::vector<std::string> toasts, calls;
    std::function<ui::View()> make;
    ui::UiDriver d{[this] { return presented ? make() : ui::EmptyView(); }, {400, 400}};
    SheetFixture() {
        doc->trace = [this](const std::string& line) { calls.push_back(line); };
    }
    ui::Binding<bool> flag() {
        return {[this] { return presented; }, [this](const bool& v) { presented = v; }};
    }
    void run(const std::string& line) {
        std::string error;
        EXPECT_TRUE(d.run(line, &error)) << line << ": " << error;
    }
};
}  // namespace

TEST(GeneralNotesSheet, SeedsFromTheSheetSavesTrimmedNotesAndCancelChangesNothing) {
    SheetFixture f;
    f.doc->notes = {"Old one", "Old two"};
    f.make = [&f] { return GeneralNotesSheet{f.doc, f.flag()}.view(); };
    EXPECT_EQ(ui::fieldTextOf(*f.d.findKind("TextEditor")), "Old one\nOld two");
    f.run("key A+ctrl");
    f.run(R"(type "  First note\n\n\tSecond  \n")");
    f.run("click Save");
    EXPECT_EQ(f.calls, Lines{R"(setSheetGeneralNotes ["First note","Second"])"});
    EXPECT_FALSE(f.presented);
    // Reopened, the sheet shows them on two lines; Cancel stores nothing.
    f.presented = true;
    f.d.window().setNeedsUpdate();
    EXPECT_EQ(ui::fieldTextOf(*f.d.findKind("TextEditor")), "First note\nSecond");
    f.run("type more");
    f.run("click Cancel");
    EXPECT_FALSE(f.presented);
    EXPECT_EQ(f.calls.size(), 1u);
    EXPECT_EQ(f.doc->notes, (Lines{"First note", "Second"}));
}

TEST(MakeBlockSheet, StaysOpenWhenNothingIsSelectedAndClosesWithAToastWhenMade) {
    SheetFixture f;
    f.make = [&f] {
        return MakeBlockSheet{f.doc, f.flag(), [&f](const std::string& t) { f.toasts.push_back(t); }}.view();
    };
    EXPECT_EQ(ui::fieldTextOf(*f.d.findKind("TextField")), "BLOCK");
    f.run("click attributes");
    f.run(R"(type "Room\r\nArea\n\nTag")");
    f.run("click Make");
    EXPECT_TRUE(f.presented);
    EXPECT_EQ(f.toasts, Lines{kMakeBlockNothingSelected});
    EXPECT_EQ(ui::fieldTextOf(*f.d.findKind("TextEditor")), "Room\nArea\n\nTag");  // the text is kept
    f.doc->selection.fixtureIds = {4};
    f.doc->selection.lineIds = {7};
    f.run("click Make");
    EXPECT_FALSE(f.presented);
    EXPECT_EQ(f.toasts.back(), kMakeBlockMade);
    EXPECT_EQ(f.calls.back(), R"(makeBlock "BLOCK" ["Room","Area","Tag"])");
    // A fresh sheet starts with the default name and no attributes.
    f.presented = true;
    f.d.window().setNeedsUpdate();
    EXPECT_EQ(ui::fieldTextOf(*f.d.findKind("TextEditor")), "");
    EXPECT_EQ(ui::fieldTextOf(*f.d.findKind("TextField")), "BLOCK");
}
