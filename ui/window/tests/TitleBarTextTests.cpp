#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "ui/window/FakeTitleBarDocument.h"
#include "ui/window/TitleBarText.h"

using namespace morvo;

TEST(TitleBarText, SavedTextByAge) {
    setenv("TZ", "UTC", 1);
    tzset();
    const double saved = 1'800'000'000;  // 2027-01-15 08:00 UTC
    struct Case {
        double age;
        const char* text;
    } cases[] = {
        {0, "Saved just now"},
        {30, "Saved just now"},
        {89.9, "Saved just now"},
        {90, "Saved 1 min ago"},
        {119, "Saved 1 min ago"},
        {125, "Saved 2 min ago"},
        {3599, "Saved 59 min ago"},
        {3600, "Saved 1 hr ago"},
        {86399, "Saved 23 hr ago"},
        {86400, "Saved Jan 15, 2027"},
        {86400 * 400, "Saved Jan 15, 2027"},
    };
    for (const auto& c : cases) EXPECT_EQ(savedText(saved, saved + c.age), c.text) << c.age;
    EXPECT_EQ(savedText(std::nullopt, saved), "Not saved yet");

    FakeTitleBarDocument doc;
    doc.savedAt = saved;
    EXPECT_EQ(readoutText(doc, saved + 30), "Saved just now");
    doc.unsaved = true;
    EXPECT_EQ(readoutText(doc, saved + 30), "Edited");
}

TEST(TitleBarText, WhichNameTheChipShows) {
    FakeTitleBarDocument doc;
    EXPECT_EQ(chipName(doc, false).text, "Untitled");
    doc.proposed = "Bracket";
    EXPECT_EQ(chipName(doc, false).kind, ChipName::Kind::proposed);
    EXPECT_EQ(chipName(doc, false).text, "Bracket");
    doc.draft = "Shelf";
    EXPECT_EQ(chipName(doc, false).kind, ChipName::Kind::display);
    EXPECT_EQ(chipName(doc, false).text, "Shelf");
    EXPECT_EQ(chipName(doc, true).kind, ChipName::Kind::field);
    struct Case {
        const char* file;
        const char* shown;
        bool badge;
    } files[] = {
        {"/home/ana/Plate.morvo", "Plate", true},
        {"/home/ana/Plate.MORVO", "Plate", true},
        {"/home/ana/Plate.Morvo", "Plate", true},
        {"/home/ana/Plate.morvodoc", "Plate", false},
    };
    for (const auto& f : files) {
        doc.file = f.file;
        ChipName n = chipName(doc, false);
        EXPECT_EQ(n.kind, ChipName::Kind::display);
        EXPECT_EQ(n.text, f.shown);
        EXPECT_EQ(n.olderFileBadge, f.badge) << f.file;
    }
}

TEST(TitleBarText, TooltipsKeyCapAndEnablement) {
    FakeTitleBarDocument doc;
    EXPECT_EQ(chipTooltip(doc), "Click to name this document");
    EXPECT_EQ(readoutTooltip(doc), "This document has never been saved");
    auto none = buttonEnablement(doc);
    EXPECT_FALSE(none.save || none.undo || none.redo);
    doc.file = "/home/ana/Plate.morvodoc";
    doc.unsaved = true;
    doc.undoDepth = 1;
    EXPECT_EQ(chipTooltip(doc), "Click to rename — /home/ana/Plate.morvodoc");
    EXPECT_EQ(readoutTooltip(doc), "/home/ana/Plate.morvodoc");
    auto some = buttonEnablement(doc);
    EXPECT_TRUE(some.save && some.undo);
    EXPECT_FALSE(some.redo);
    EXPECT_EQ(paletteKeyCap(), "Ctrl+K");
    EXPECT_EQ(paletteTooltip(), "Command palette (Ctrl+K)");
    EXPECT_EQ(historyTooltip(true), "Hide history");
    EXPECT_EQ(historyTooltip(false), "History");
    EXPECT_EQ(appearanceSwitchSymbol(MorvoTheme::Appearance::dark), "sun.max");
    EXPECT_EQ(appearanceSwitchTooltip(MorvoTheme::Appearance::dark), "Switch to light");
    EXPECT_EQ(appearanceSwitchSymbol(MorvoTheme::Appearance::light), "moon");
    EXPECT_EQ(appearanceSwitchTooltip(MorvoTheme::Appearance::light), "Switch to dark");
}

TEST(TitleBarText, BeginningFillsTheFieldFromTheDraftOrTheFile) {
    FakeTitleBarDocument doc;
    doc.proposed = "Bracket";
    RenameState s;
    s.typedName = "left over";
    beginRenaming(doc, s);
    EXPECT_TRUE(s.naming && s.nameFocused);
    EXPECT_EQ(s.typedName, "");  // the proposed name is not put in the field
    doc.draft = "Shelf";
    beginRenaming(doc, s);
    EXPECT_EQ(s.typedName, "Shelf");
    doc.file = "/tmp/Plate.morvodoc";
    beginRenaming(doc, s);
    EXPECT_EQ(s.typedName, "Plate");
}

TEST(TitleBarText, CommittingTrimsClearsOrHandsTheNameOver) {
    std::vector<std::string> asked;
    std::optional<std::string> answer;
    RenameHandler onRename = [&](const std::string& n) {
        asked.push_back(n);
        return answer;
    };
    {  // no file: spaces trimmed, then handed over
        FakeTitleBarDocument doc;
        RenameState s{true, " \t Plate \n", true};
        commitRenaming(doc, s, onRename);
        EXPECT_EQ(asked, (std::vector<std::string>{"Plate"}));
        EXPECT_FALSE(s.naming);
    }
    asked.clear();
    {  // no file and an empty name: the draft is cleared, nobody asked
        FakeTitleBarDocument doc;
        doc.draft = "Shelf";
        doc.proposed = "Bracket";
        RenameState s{true, "   ", true};
        commitRenaming(doc, s, onRename);
        EXPECT_TRUE(asked.empty());
        EXPECT_FALSE(doc.draft);
        EXPECT_FALSE(s.naming);
        EXPECT_EQ(chipName(doc, s.naming).text, "Bracket");
    }
    {  // a saved document: an empty name is asked for, and refused
        FakeTitleBarDocument doc;
        doc.file = "/tmp/Plate.morvodoc";
        answer = "A name is needed.";
        RenameState s{true, "", true};
        commitRenaming(doc, s, onRename);
        EXPECT_EQ(asked, (std::vector<std::string>{""}));
        EXPECT_EQ(doc.note, "A name is needed.");
        EXPECT_TRUE(s.naming);
        answer = "A name cannot contain / or :.";
        s.typedName = "a/b";
        commitRenaming(doc, s, onRename);
        EXPECT_EQ(doc.note, "A name cannot contain / or :.");
        EXPECT_TRUE(s.naming);
        EXPECT_EQ(s.typedName, "a/b");
    }
    {  // cancelling touches nothing
        FakeTitleBarDocument doc;
        doc.draft = "Shelf";
        RenameState s{true, "Other", true};
        cancelRenaming(s);
        EXPECT_FALSE(s.naming);
        EXPECT_EQ(doc.draft, "Shelf");
        EXPECT_FALSE(doc.note);
    }
    {  // with no rename handler the refusal says so
        FakeTitleBarDocument doc;
        RenameState s{true, "Plate", true};
        commitRenaming(doc, s, nullptr);
        EXPECT_TRUE(s.naming);
        EXPECT_EQ(doc.note, "This build cannot rename documents yet.");
    }
}
