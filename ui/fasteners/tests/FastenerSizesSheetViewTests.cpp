#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/document/Document.h"
#include "model/fasteners/FastenerLibrary.h"
#include "model/testing/Builders.h"
#include "platform/json/Json.h"
#include "platform/ui/core/View.h"
#include "platform/ui/present/Sheet.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/fasteners/FastenerSizesSheet.h"

namespace morvo {
namespace {

struct SheetView {
    std::shared_ptr<Document> doc = test::syncDocument();
    std::shared_ptr<FastenerLibrary> library = std::make_shared<FastenerLibrary>();
    int dismissed = 0;
    ui::UiDriver d{[this] { return fastenerSizesSheetView(doc, [this] { ++dismissed; }); }, {760, 520}};

    SheetView() { doc->fastenerLibrary.set(library); }

    // The first shown view with this label or id, as the layout reports it.
    Json entry(const std::string& key) {
        for (const Json& e : d.layout())
            if (e["label"] == key || e["id"] == key) return e;
        return Json();
    }
    std::string text(const std::string& key) {
        Json e = entry(key);
        return e.is_null() ? "<missing " + key + ">" : e["text"].get<std::string>();
    }
    bool shown(const std::string& key) { return !entry(key).is_null(); }
    void run(const std::string& line) {
        std::string error;
        EXPECT_TRUE(d.run(line, &error)) << line << ": " << error;
    }
};

TEST(FastenerSizesSheetView, OpensOnABlankNewSizeWithBothHomesEmpty) {
    SheetView v;
    EXPECT_EQ(v.text("editor title"), "NEW SIZE");
    EXPECT_TRUE(v.shown("document none"));
    EXPECT_TRUE(v.shown("library none"));
    EXPECT_EQ(v.text("Thread"), "3");
    EXPECT_EQ(v.text("Pitch"), "0.5");
    EXPECT_EQ(v.text("C'bore \u2300"), "6.5");
    EXPECT_EQ(v.text("Insert \u2300"), "");
    EXPECT_EQ(v.text("problem"), " ");
    EXPECT_TRUE(v.shown("Add"));
    EXPECT_FALSE(v.shown("Cancel"));
    EXPECT_TRUE(v.d.isEnabled("Keep in"));
}

TEST(FastenerSizesSheetView, AddsEditsAndShowsRefusalsInTheBottomLine) {
    SheetView v;
    v.run("click Add");
    EXPECT_EQ(v.text("problem"), "A size needs a name");

    v.run("click Name");
    v.run("type  M3 tall ");
    v.run("click Thread");
    v.run("key A+ctrl");
    v.run("type nan");
    v.run("press Tab");
    EXPECT_EQ(v.text("Thread"), "3");  // not a number: the value stays
    v.run("click Add");
    EXPECT_EQ(v.text("problem"), " ");
    ASSERT_EQ(v.doc->customFastenerSizes->size(), 1u);
    EXPECT_EQ(v.doc->customFastenerSizes->front().name, "M3 tall");
    EXPECT_FALSE(v.shown("document none"));

    v.run("click document M3 tall");
    EXPECT_EQ(v.text("editor title"), "EDIT M3 TALL");
    EXPECT_FALSE(v.d.isEnabled("Keep in"));
    EXPECT_TRUE(v.shown("Cancel"));
    EXPECT_TRUE(v.shown("Save"));
    EXPECT_EQ(v.entry("Remove M3 tall")["help"], "Remove M3 tall");

    v.run("click Insert \u2300");
    v.run("type 4.5");
    v.run("press Tab");
    v.run("click Save");
    EXPECT_EQ(v.doc->customFastenerSizes->front().insertDiameterStored, 4.5);
    EXPECT_EQ(v.text("editor title"), "NEW SIZE");

    v.run("click Remove M3 tall");
    EXPECT_TRUE(v.doc->customFastenerSizes->empty());
    v.run("click Done");
    EXPECT_EQ(v.dismissed, 1);
}

TEST(FastenerSizesSheetView, ShowsWhileTheDocumentAsksAndClosingClearsTheFlag) {
    auto doc = test::syncDocument();
    doc->fastenerLibrary.set(std::make_shared<FastenerLibrary>());
    ui::UiDriver d{[doc] { return withFastenerSizesSheet(ui::EmptyView(), doc); }, {900, 640}};
    EXPECT_FALSE(ui::isSheetShown(d.window()));
    doc->view.showingFastenerSizes.set(true);
    d.settle();
    EXPECT_TRUE(ui::isSheetShown(d.window()));
    std::string error;
    EXPECT_TRUE(d.run("press Escape", &error)) << error;
    d.settle();
    EXPECT_FALSE(doc->view.showingFastenerSizes.get());
    EXPECT_FALSE(ui::isSheetShown(d.window()));

    // Reopened, it starts again from a blank new size.
    doc->view.showingFastenerSizes.set(true);
    d.settle();
    EXPECT_TRUE(d.run("click Done", &error)) << error;
    d.settle();
    EXPECT_FALSE(doc->view.showingFastenerSizes.get());
}

}  // namespace
}  // namespace morvo
