#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/document/Document.h"
#include "model/fasteners/FastenerLibrary.h"
#include "model/testing/Builders.h"
#include "ui/fasteners/FastenerSizesSheet.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names(const std::vector<FastenerSize>& sizes) {
    std::vector<std::string> out;
    for (const FastenerSize& s : sizes) out.push_back(s.name);
    return out;
}

struct Sheet : ::testing::Test {
    std::shared_ptr<Document> doc = test::syncDocument();
    std::shared_ptr<FastenerLibrary> library = std::make_shared<FastenerLibrary>();
    FastenerSizesSheet sheet;

    Sheet() {
        doc->fastenerLibrary.set(library);
        sheet.document = doc;
    }

    FastenerSize sized(std::string name) {
        FastenerSize size = FastenerSizesSheet::blankDraft();
        size.name = std::move(name);
        return size;
    }
};

TEST_F(Sheet, OpensOnANewSizeForTheDocumentWithTheShippedM3Numbers) {
    EXPECT_EQ(sheet.editorTitle(), "NEW SIZE");
    EXPECT_EQ(sheet.saveTitle(), "Add");
    EXPECT_EQ(sheet.home, FastenerHome::document);
    EXPECT_FALSE(sheet.problem);
    FastenerSize m3 = *FastenerSize::shippedSize("M3");
    m3.name.clear();
    m3.cskAngleStored.reset();
    m3.insertDiameterStored.reset();
    m3.insertLengthStored.reset();
    EXPECT_EQ(sheet.draft, m3);
    EXPECT_EQ(fastenerHomeTitle(FastenerHome::library), "Library");
    EXPECT_EQ(fastenerHomeNote(FastenerHome::library), "on this computer, in every document's hole menu");
}

TEST_F(Sheet, ARefusedAddKeepsTheTypingAndAnAcceptedOneStartsAgainInTheSameHome) {
    sheet.draft.thread = 3.5;
    sheet.draft.clearanceNormal = 4;
    sheet.draft.clearanceClose = 3.8;
    const std::size_t steps = doc->undoDepth();
    sheet.save();
    EXPECT_EQ(sheet.problem, "A size needs a name");
    EXPECT_EQ(sheet.draft.thread, 3.5);
    EXPECT_EQ(doc->undoDepth(), steps);
    EXPECT_TRUE(doc->customFastenerSizes->empty());

    sheet.draft.name = "M3";
    sheet.save();
    EXPECT_EQ(sheet.problem, "\u201cM3\u201d is already a size");

    sheet.draft.name = " M3 tall ";
    sheet.save();
    EXPECT_FALSE(sheet.problem);
    EXPECT_EQ(names(doc->customFastenerSizes.get()), std::vector<std::string>{"M3 tall"});
    EXPECT_EQ(sheet.draft, FastenerSizesSheet::blankDraft());
    EXPECT_EQ(sheet.editorTitle(), "NEW SIZE");

    sheet.home = FastenerHome::library;
    sheet.draft.name = "lib one";
    sheet.save();
    EXPECT_EQ(names(library->sizes()), std::vector<std::string>{"lib one"});
    EXPECT_EQ(sheet.home, FastenerHome::library);
}

TEST_F(Sheet, ALoadedLibrarySizeIsSavedBackInPlaceUnderItsNewName) {
    for (const char* name : {"a", "b", "c"}) ASSERT_FALSE(library->add(sized(name)));
    sheet.problem = "old";
    sheet.load(*library->size("b"), FastenerHome::library);
    EXPECT_EQ(sheet.editorTitle(), "EDIT B");
    EXPECT_EQ(sheet.saveTitle(), "Save");
    EXPECT_EQ(sheet.home, FastenerHome::library);
    EXPECT_FALSE(sheet.problem);
    EXPECT_TRUE(sheet.isLoaded(FastenerHome::library, "b"));
    EXPECT_FALSE(sheet.isLoaded(FastenerHome::document, "b"));

    sheet.draft.name = "a";
    sheet.save();
    EXPECT_EQ(sheet.problem, "\u201ca\u201d is already a size");
    EXPECT_EQ(sheet.editorTitle(), "EDIT B");

    sheet.draft.name = "bee";
    sheet.save();
    EXPECT_FALSE(sheet.problem);
    EXPECT_EQ(names(library->sizes()), (std::vector<std::string>{"a", "bee", "c"}));
    EXPECT_EQ(sheet.editorTitle(), "NEW SIZE");
}

TEST_F(Sheet, RemovingASizeInUseIsRefusedAndALoadedLibrarySizeGoesBackToNew) {
    test::addBlock(*doc, 10);
    ASSERT_FALSE(doc->addFastenerSize(sized("tall")));
    // Two hole features, each from a sketch of its own.
    for (double at : {3.0, 7.0}) {
        doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10))->addPoint(at, at);
        doc->holesFromActiveSketch("tall", HoleStyle::clearance);
    }

    sheet.load(doc->customFastenerSizes->front(), FastenerHome::document);
    sheet.remove("tall", FastenerHome::document);
    EXPECT_EQ(sheet.problem, "2 holes still use \u201ctall\u201d");
    EXPECT_EQ(names(doc->customFastenerSizes.get()), std::vector<std::string>{"tall"});
    EXPECT_EQ(sheet.editorTitle(), "EDIT TALL");

    ASSERT_FALSE(library->add(sized("lib")));
    sheet.load(*library->size("lib"), FastenerHome::library);
    sheet.remove("lib", FastenerHome::library);
    EXPECT_FALSE(sheet.problem);
    EXPECT_TRUE(library->sizes().empty());
    EXPECT_EQ(sheet.editorTitle(), "NEW SIZE");
    EXPECT_EQ(sheet.home, FastenerHome::library);
}

TEST_F(Sheet, TheLibrarysNoticeOfAnUnreadableFileGoesToTheNoteLineOnce) {
    const fs::path folder = fs::temp_directory_path() / ("sheet-library-" + newUuidText());
    fs::create_directories(folder);
    const fs::path file = folder / "fasteners.json";
    std::ofstream(file) << "not a list";
    doc->fastenerLibrary.set(std::make_shared<FastenerLibrary>(file));

    sheet.home = FastenerHome::library;
    sheet.draft.name = "first";
    sheet.save();
    EXPECT_FALSE(sheet.problem);
    ASSERT_TRUE(doc->messages.noteMessage.get());
    EXPECT_EQ(doc->messages.noteMessage.get()->rfind("Your fastener library file could not be read, so it was kept as", 0), 0u)
        << *doc->messages.noteMessage.get();

    doc->messages.noteMessage.set(std::nullopt);
    sheet.draft.name = "second";
    sheet.save();
    EXPECT_FALSE(doc->messages.noteMessage.get());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace morvo
