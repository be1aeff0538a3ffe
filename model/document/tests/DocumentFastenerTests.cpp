#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/tests/PrivateSupportFolder.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

using namespace morvo;
using test::holeFeature;

namespace {

FastenerSize named(std::string name, double clearance = 3.6) {
    return {std::move(name), 3, clearance, 3.4, 2.5, 0.5, 6.8, 3.4, 6.4, {}, {}, {}};
}

std::vector<std::string> titles(const std::vector<FastenerSizeGroup>& groups) {
    std::vector<std::string> out;
    for (const auto& g : groups) out.push_back(g.title);
    return out;
}

struct DocumentFasteners : ::testing::Test {
    int rebuilds = 0;
    std::shared_ptr<FastenerLibrary> library = std::make_shared<FastenerLibrary>();
    std::shared_ptr<Document> doc = make(true);

    // With the rebuild seam filled by a counter, or left empty.
    std::shared_ptr<Document> make(bool withRebuild) {
        DocumentServices services;
        if (withRebuild) services.window.rebuild = [this](Document&) { ++rebuilds; };
        auto d = Document::make(nullptr, std::move(services));
        d->fastenerLibrary.set(library);
        return d;
    }
    int undoSteps() const { return static_cast<int>(doc->history.undoStack->size()); }
};

}  // namespace

TEST(DocumentFastenerDefaults, ANewDocumentUsesTheSharedLibraryAndShippedSizes) {
    auto doc = Document::make(nullptr);
    EXPECT_EQ(doc->fastenerLibrary.get(), FastenerLibrary::shared());
    EXPECT_EQ(FastenerLibrary::shared()->url(), FastenerLibrary::defaultLocation());
    EXPECT_TRUE(doc->customFastenerSizes->empty());
    EXPECT_EQ(doc->fastenerSize("M3"), FastenerSize::shippedSize("M3"));
    EXPECT_EQ(doc->fastenerSize("M7"), std::nullopt);
}

TEST_F(DocumentFasteners, LookupPrefersTheDocumentThenTheLibrary) {
    EXPECT_EQ(titles(doc->fastenerSizeGroups()), (std::vector<std::string>{"Metric", "Inch"}));
    EXPECT_EQ(doc->fastenerSizeNames().size(), 16u);

    ASSERT_EQ(library->add(named("Shared")), std::nullopt);
    ASSERT_EQ(library->add(named("Other")), std::nullopt);
    EXPECT_EQ(doc->fastenerSize("Shared"), named("Shared"));
    EXPECT_EQ(titles(doc->fastenerSizeGroups()), (std::vector<std::string>{"Library", "Metric", "Inch"}));

    // As a file that carries its own copy with other numbers would open.
    doc->customFastenerSizes.set({named("Shared", 5)});
    EXPECT_EQ(doc->fastenerSize("Shared"), named("Shared", 5));
    auto groups = doc->fastenerSizeGroups();
    ASSERT_EQ(titles(groups), (std::vector<std::string>{"This Document", "Library", "Metric", "Inch"}));
    EXPECT_EQ(groups[0].sizes, (std::vector<FastenerSize>{named("Shared", 5)}));
    EXPECT_EQ(groups[1].sizes, (std::vector<FastenerSize>{named("Other")}));  // listed once, as the document's
    auto names = doc->fastenerSizeNames();
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names[0], "Shared");
    EXPECT_EQ(names[1], "Other");
    EXPECT_EQ(names[2], "M2");
    EXPECT_EQ(doc->allFastenerSizes().back(), *FastenerSize::shippedSize("3/8-16"));

    // The library alone is no heading when the document shadows all of it.
    library->remove("Other");
    EXPECT_EQ(titles(doc->fastenerSizeGroups()), (std::vector<std::string>{"This Document", "Metric", "Inch"}));
}

TEST_F(DocumentFasteners, AddingValidatesAgainstEveryKnownName) {
    ASSERT_EQ(library->add(named("Lib")), std::nullopt);
    EXPECT_EQ(doc->addFastenerSize(named("M3")), "“M3” is already a size");
    EXPECT_EQ(doc->addFastenerSize(named("Lib ")), "“Lib” is already a size");
    EXPECT_EQ(doc->addFastenerSize(named("Bad", 2)), "Clearance must be at least the thread, normal at least close");
    EXPECT_EQ(undoSteps(), 0);

    EXPECT_EQ(doc->addFastenerSize(named("\tMine ")), std::nullopt);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(rebuilds, 0);  // no hole uses it yet
    EXPECT_EQ(doc->customFastenerSizes.get(), (std::vector<FastenerSize>{named("Mine")}));
    EXPECT_EQ(doc->addFastenerSize(named("Mine")), "“Mine” is already a size");
    EXPECT_EQ(undoSteps(), 1);

    // The library does not know the document's names.
    EXPECT_EQ(library->add(named("Mine", 4)), std::nullopt);
    EXPECT_EQ(doc->fastenerSize("Mine"), named("Mine"));
}

TEST_F(DocumentFasteners, DeletingIsRefusedWhileHolesUseTheSize) {
    doc->customFastenerSizes.set({named("Used"), named("Once"), named("Free")});
    Feature notAHole = holeFeature(4, "Free");
    notAHole.kind = Feature::Kind::extrude;
    doc->part().features.set(
        {holeFeature(1, "Used"), holeFeature(2, "Used").suppress(), holeFeature(3, "Once"), notAHole});

    EXPECT_EQ(doc->deleteFastenerSize("Used"), "2 holes still use “Used”");
    EXPECT_EQ(doc->deleteFastenerSize("Once"), "1 hole still uses “Once”");
    // A shipped size is refused the same way, though the document cannot remove it.
    doc->part().features.edit([](auto& list) { list.push_back(holeFeature(5, "M3")); });
    EXPECT_EQ(doc->deleteFastenerSize("M3"), "1 hole still uses “M3”");
    EXPECT_EQ(doc->deleteFastenerSize("Nobody's"), std::nullopt);
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(doc->customFastenerSizes->size(), 3u);

    EXPECT_EQ(doc->deleteFastenerSize("Free"), std::nullopt);
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(doc->customFastenerSizes.get(), (std::vector<FastenerSize>{named("Used"), named("Once")}));
    EXPECT_EQ(doc->part().features->size(), 5u);  // holes are never removed here
}

TEST_F(DocumentFasteners, ReplacingRenamesItsHolesAndRebuilds) {
    doc->customFastenerSizes.set({named("Old"), named("Kept")});
    Feature thread;
    thread.id = 3;
    thread.kind = Feature::Kind::thread;
    thread.holeSize = "Old";
    doc->part().features.set({holeFeature(1, "Old"), holeFeature(2, "Kept"), thread});

    EXPECT_EQ(doc->replaceFastenerSize("Missing", named("X")), "No size called “Missing” in this document");
    EXPECT_EQ(doc->replaceFastenerSize("Old", named("Kept")), "“Kept” is already a size");
    EXPECT_EQ(doc->replaceFastenerSize("Old", named("Old", 3.3)),
              "Clearance must be at least the thread, normal at least close");
    EXPECT_EQ(undoSteps(), 0);
    EXPECT_EQ(rebuilds, 0);

    EXPECT_EQ(doc->replaceFastenerSize("Old", named("Old", 5)), std::nullopt);  // same name, wider bore
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(doc->fastenerSize("Old"), named("Old", 5));

    EXPECT_EQ(doc->replaceFastenerSize(doc->customFastenerSizes.get()[0].name, named(" New ", 5)), std::nullopt);
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(doc->customFastenerSizes.get(), (std::vector<FastenerSize>{named("New", 5), named("Kept")}));
    const auto& features = doc->part().features.get();
    EXPECT_EQ(features[0].holeSize, "New");
    EXPECT_EQ(features[1].holeSize, "Kept");
    EXPECT_EQ(features[2].holeSize, "New");  // any kind that names the size follows it
}

TEST_F(DocumentFasteners, AdoptingCopiesOnlyLibrarySizesOnce) {
    ASSERT_EQ(library->add(named("Lib")), std::nullopt);
    doc->adoptFastenerSize("M3");
    doc->adoptFastenerSize("Nowhere");
    EXPECT_TRUE(doc->customFastenerSizes->empty());

    doc->adoptFastenerSize("Lib");
    doc->adoptFastenerSize("Lib");
    EXPECT_EQ(doc->customFastenerSizes.get(), (std::vector<FastenerSize>{named("Lib")}));
    EXPECT_EQ(undoSteps(), 0);  // the hole verb's own step carries it

    // The document keeps its copy when the library loses the size, and the
    // copy survives its saved form.
    library->remove("Lib");
    EXPECT_EQ(doc->fastenerSize("Lib"), named("Lib"));
    auto saved = readJson(writeJson(fastenerSizesJson(doc->customFastenerSizes.get())));
    EXPECT_EQ(fastenerSizesFromJson(saved), doc->customFastenerSizes.get());
}

TEST_F(DocumentFasteners, ARefusedSizeVerbLeavesNoUndoStep) {
    doc->customFastenerSizes.set({named("Mine")});
    doc->part().features.set({holeFeature(1, "Mine")});
    EXPECT_EQ(doc->addFastenerSize(named("M3")), "“M3” is already a size");
    EXPECT_NE(doc->deleteFastenerSize("Mine"), std::nullopt);
    EXPECT_EQ(doc->customFastenerSizes.get(), (std::vector<FastenerSize>{named("Mine")}));
    EXPECT_EQ(undoSteps(), 0);
}

TEST_F(DocumentFasteners, SignatureFollowsTheNumbersOfAResolvedHoleSize) {
    EXPECT_EQ(doc->holeSizeSignature(holeFeature(1, "M3")), "3.4|3.2|2.5|6.5|3.4|6.0|0.5");
    EXPECT_EQ(doc->holeSizeSignature(holeFeature(1, "Unknown")), std::nullopt);
    Feature bare = holeFeature(1, "M3");
    bare.holeSize.reset();
    EXPECT_EQ(doc->holeSizeSignature(bare), std::nullopt);
    bare = holeFeature(1, "M3");
    bare.kind = Feature::Kind::thread;
    EXPECT_EQ(doc->holeSizeSignature(bare), std::nullopt);

    doc->customFastenerSizes.set({named("Mine")});
    auto before = doc->holeSizeSignature(holeFeature(1, "Mine"));
    EXPECT_EQ(before, "3.6|3.4|2.5|6.8|3.4|6.4|0.5");
    FastenerSize angled = named("Mine");
    angled.thread = 2.9;  // the thread, angle and insert are not part of it
    angled.cskAngleStored = 100;
    angled.insertDiameterStored = 4;
    doc->customFastenerSizes.set({angled});
    EXPECT_EQ(doc->holeSizeSignature(holeFeature(1, "Mine")), before);
    doc->customFastenerSizes.set({named("Mine", 3.7)});
    EXPECT_NE(doc->holeSizeSignature(holeFeature(1, "Mine")), before);
}
