#include <gtest/gtest.h>

#include <functional>

#include "model/part/NotAvailable.h"
#include "model/persistence/DocumentFile.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using test::featureRecord;
using test::fileWith;

Drawing drawing(int dimensions, int views, std::string title, std::string paper = "A4") {
    Drawing drawing;
    drawing.dimensions.resize(static_cast<std::size_t>(dimensions));
    drawing.views.resize(static_cast<std::size_t>(views));
    drawing.title.partName = title;
    drawing.sheet = paper == "A4" ? Drawing::SheetSize::a4 : Drawing::SheetSize::a3;
    return drawing;
}

}  // namespace

TEST(ChangeLabel, TheFirstRuleThatFindsADifferenceNamesTheChange) {
    const DocumentFile base = fileWith({featureRecord(1, "sketch"), featureRecord(2, "extrude", 5)});
    struct Case {
        const char* what;
        std::function<void(DocumentFile& before, DocumentFile& after)> change;
        std::string label;
    };
    const Case cases[] = {
        {"added", [](auto&, auto& a) { a.features.push_back(featureRecord(3, "mirrorBody")); }, "Add Mirrorbody"},
        {"camera", [](auto&, auto& a) { a.features.push_back(featureRecord(3, "camContour")); }, "Add Camcontour"},
        // Deleting the first feature moves the other, but the deletion names it.
        {"deleted", [](auto&, auto& a) { a.features.erase(a.features.begin()); }, "Delete Sketch"},
        {"edited", [](auto&, auto& a) { a.features[1].value = 6; }, "Edit Extrude"},
        {"moved", [](auto&, auto& a) { std::swap(a.features[0], a.features[1]); }, "Edit Extrude"},
        {"sketch", [](auto&, auto& a) { a.sketches.emplace_back(); }, "Edit sketch"},
        {"dimension",
         [](auto& b, auto& a) {
             b.drawing = drawing(1, 2, "Bracket");
             a.drawing = drawing(2, 2, "Bracket");
         },
         "Add dimension"},
        {"dimension gone",
         [](auto& b, auto& a) {
             b.drawing = drawing(2, 2, "Bracket");
             a.drawing = drawing(1, 2, "Bracket");
         },
         "Delete dimension"},
        {"views",
         [](auto& b, auto& a) {
             b.drawing = drawing(1, 2, "Bracket");
             a.drawing = drawing(1, 3, "Bracket");
         },
         "Change views"},
        {"title",
         [](auto& b, auto& a) {
             b.drawing = drawing(1, 2, "Bracket");
             a.drawing = drawing(1, 2, "Bracket B");
         },
         "Edit title block"},
        {"paper",
         [](auto& b, auto& a) {
             b.drawing = drawing(1, 2, "Bracket");
             a.drawing = drawing(1, 2, "Bracket", "A3");
         },
         "Edit drawing"},
        // A drawing on one side only is no drawing change; nothing else is either.
        {"one drawing", [](auto&, auto& a) { a.drawing = drawing(1, 2, "Bracket"); }, "Edit"},
        {"board removed", [](auto& b, auto&) { b.board = Json::object(); }, "Edit board"},
        {"plan",
         [](auto& b, auto& a) {
             b.plan = Json{{"walls", 1}};
             a.plan = Json{{"walls", 2}};
         },
         "Edit plan"},
        {"first variable", [](auto&, auto& a) { a.variables = std::vector<DocumentFile::VariableFile>{{}}; },
         "Edit variables"},
        {"colour",
         [](auto&, auto& a) {
             a.bodyColours = std::map<std::string, std::string>{{"1", "#ff0000"}};
         },
         "Edit"},
    };
    for (const Case& c : cases) {
        DocumentFile before = base;
        DocumentFile after = base;
        c.change(before, after);
        EXPECT_EQ(DocumentFile::changeLabel(before, after), c.label) << c.what;
    }
}

TEST(ChangeLabel, ASheetSetChangeIsNamedByTheSheets) {
    DocumentFile before;
    DocumentFile after;
    before.sheetSet = SheetSet::init(PaperSize::ansiB);
    after.sheetSet = SheetSet::init(PaperSize::a3);
    auto& label = sheetSetChangeLabel();
    const auto saved = label;
    label = nullptr;
    EXPECT_EQ(DocumentFile::changeLabel(before, after), notAvailableAre("Drawing sheets"));
    label = [](const SheetSet&, const SheetSet& to) { return "Resize to " + shortName(to.sheets[0].size); };
    EXPECT_EQ(DocumentFile::changeLabel(before, after), "Resize to A3");
    // Only one side with sheets: not a sheet change.
    before.sheetSet.reset();
    EXPECT_EQ(DocumentFile::changeLabel(before, after), "Edit");
    label = saved;
}

}  // namespace morvo
