#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/ribbon/Ribbon.h"

using namespace morvo;

namespace {

// A ribbon over a fresh document and settings kept in memory, recording its toasts.
struct Frame {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::vector<std::string> toasts;
    std::unique_ptr<Ribbon> ribbon;

    Frame() { make(); }
    void make() {
        ribbon = std::make_unique<Ribbon>(
            doc, [this](const std::string& t) { toasts.push_back(t); }, MorvoTheme::Appearance::light, nullptr,
            defaults.get());
    }
};

// Installs a recording panel for some flags for the length of a test.
struct InstalledSheets {
    std::vector<RibbonFlag> flags;
    explicit InstalledSheets(std::vector<RibbonFlag> installed) : flags(std::move(installed)) {
        for (RibbonFlag f : flags)
            installRibbonSheet(f, [](Ribbon&, ui::Binding<bool>) { return ui::View(); });
    }
    ~InstalledSheets() {
        for (RibbonFlag f : flags) installRibbonSheet(f, nullptr);
    }
};

}  // namespace

TEST(RibbonFrame, StartsWithEveryFlagDownAndTheViewStateAtItsDefaults) {
    Frame f;
    for (RibbonFlag flag : allRibbonFlags()) EXPECT_FALSE(f.ribbon->isShowing(flag)) << ribbonFlagName(flag);
    EXPECT_FALSE(f.ribbon->showingSkadis());
    EXPECT_FALSE(f.ribbon->dimensionKind.get());
    EXPECT_EQ(f.ribbon->dimensionValue.get(), 10);
    EXPECT_EQ(f.ribbon->drivingText, "");
    EXPECT_EQ(ribbonFlagName(RibbonFlag::showingShaft), "showingShaft");
    EXPECT_EQ(ribbonFlagName(RibbonFlag::showingDrill), "showingDrill");
}

TEST(RibbonFrame, StoredSettingsReadTheirDefaultsAndAreWrittenAtOnce) {
    Frame f;
    EXPECT_EQ(f.ribbon->planLineTypeRaw(), "continuous");
    EXPECT_EQ(f.ribbon->wallThickness(), 115);
    EXPECT_EQ(f.ribbon->exportDeflection(), 0.05);
    EXPECT_EQ(f.ribbon->cutKerf(), 0);
    EXPECT_EQ(f.ribbon->exportClearance(), 0);

    f.ribbon->setWallThickness(240);
    f.ribbon->setPlanLineTypeRaw("dashed");
    f.ribbon->setCutKerf(0.2);
    EXPECT_EQ(f.defaults->get<double>("wallThickness"), 240);
    EXPECT_EQ(f.defaults->get<std::string>("planLineType"), "dashed");
    // Another window's ribbon reads the same settings.
    f.make();
    EXPECT_EQ(f.ribbon->wallThickness(), 240);
    EXPECT_EQ(f.ribbon->cutKerf(), 0.2);
    // A hand-edited value of the wrong kind reads as the default.
    f.defaults->setValue("exportDeflection", Json("fine"));
    EXPECT_EQ(f.ribbon->exportDeflection(), 0.05);
}

TEST(RibbonFrame, AFlagWithoutItsPanelToastsAndFallsBack) {
    Frame f;
    f.ribbon->setShowing(RibbonFlag::showingExtrude, true);
    EXPECT_FALSE(f.ribbon->isShowing(RibbonFlag::showingExtrude));
    ASSERT_EQ(f.toasts.size(), 1u);
    EXPECT_EQ(f.toasts[0], "Extrude is not available in this build yet");

    f.ribbon->setShowingSkadis(SkadisKind::hook);
    EXPECT_FALSE(f.ribbon->showingSkadis());
    EXPECT_EQ(f.toasts.back(), "Skådis Generator is not available in this build yet");

    // With its panel installed the flag stays up until the panel writes false.
    InstalledSheets sheets({RibbonFlag::showingExtrude, RibbonFlag::showingSkadis});
    f.toasts.clear();
    auto binding = f.ribbon->flagBinding(RibbonFlag::showingExtrude);
    binding.set(true);
    EXPECT_TRUE(binding.get());
    binding.set(false);
    EXPECT_FALSE(f.ribbon->isShowing(RibbonFlag::showingExtrude));
    EXPECT_TRUE(f.toasts.empty());
}

TEST(RibbonFrame, TheSkadisBindingReadsTheKindAndOnlyClosesIt) {
    Frame f;
    InstalledSheets sheets({RibbonFlag::showingSkadis});
    auto binding = f.ribbon->flagBinding(RibbonFlag::showingSkadis);
    binding.set(true);  // no kind: nothing opens
    EXPECT_FALSE(binding.get());
    f.ribbon->setShowingSkadis(SkadisKind::clips);
    EXPECT_TRUE(binding.get());
    EXPECT_EQ(f.ribbon->showingSkadis(), SkadisKind::clips);
    binding.set(false);
    EXPECT_FALSE(f.ribbon->showingSkadis());
    // The same entry again opens it again.
    f.ribbon->setShowingSkadis(SkadisKind::clips);
    EXPECT_TRUE(binding.get());
}

TEST(RibbonFrame, EditRequestsOpenTheirPanelsAndClosingClearsThem) {
    InstalledSheets sheets({RibbonFlag::showingMoveBody, RibbonFlag::showingPattern, RibbonFlag::showingLattice,
                            RibbonFlag::showingMirrorBody, RibbonFlag::showingSplitBody, RibbonFlag::showingGear});
    Frame f;
    ToolState& t = f.doc->tools;
    const std::pair<ObservedProperty<std::optional<int>>*, RibbonFlag> pairs[] = {
        {&t.moveBodyToEdit, RibbonFlag::showingMoveBody},   {&t.patternToEdit, RibbonFlag::showingPattern},
        {&t.latticeToEdit, RibbonFlag::showingLattice},     {&t.mirrorBodyToEdit, RibbonFlag::showingMirrorBody},
        {&t.splitBodyToEdit, RibbonFlag::showingSplitBody}, {&t.gearToEdit, RibbonFlag::showingGear},
    };
    for (auto [request, flag] : pairs) {
        SCOPED_TRACE(std::string(ribbonFlagName(flag)));
        request->set(4);
        EXPECT_TRUE(f.ribbon->isShowing(flag));
        // Another feature while open keeps the panel open.
        request->set(7);
        EXPECT_TRUE(f.ribbon->isShowing(flag));
        // A request cleared elsewhere leaves the panel alone.
        request->set(std::nullopt);
        EXPECT_TRUE(f.ribbon->isShowing(flag));
        request->set(9);
        f.ribbon->setShowing(flag, false);
        EXPECT_FALSE(request->get());
        // Closing while the request is nil already publishes nothing.
        f.ribbon->setShowing(flag, true);
        auto told = request->notifications();
        f.ribbon->setShowing(flag, false);
        EXPECT_EQ(request->notifications(), told);
        EXPECT_FALSE(request->get());
    }
}

TEST(RibbonFrame, ARequestHeldBeforeTheRibbonOpensNothingUntilItChanges) {
    InstalledSheets sheets({RibbonFlag::showingPattern});
    Frame f;
    f.doc->tools.patternToEdit.set(3);
    f.make();
    EXPECT_FALSE(f.ribbon->isShowing(RibbonFlag::showingPattern));
    f.doc->tools.patternToEdit.set(5);
    EXPECT_TRUE(f.ribbon->isShowing(RibbonFlag::showingPattern));
}

TEST(RibbonFrame, ARequestWithoutItsPanelToastsAndIsCleared) {
    Frame f;
    f.doc->tools.latticeToEdit.set(2);
    EXPECT_FALSE(f.ribbon->isShowing(RibbonFlag::showingLattice));
    EXPECT_FALSE(f.doc->tools.latticeToEdit.get());
    ASSERT_EQ(f.toasts.size(), 1u);
    EXPECT_EQ(f.toasts[0], "Lattice is not available in this build yet");
}

TEST(RibbonFrame, TheGuideTargetIsTheCurrentStepsTarget) {
    auto doc = Document::make(nullptr);
    EXPECT_FALSE(Ribbon::guideTarget(*doc));
    auto never = [](const Document&) { return false; };
    doc->view.guide.set(std::make_shared<Guide>(
        std::vector<GuideStep>{{"Sketch", never, "New"}, {"Look", never}, {"Pull", never, "Extrude"}}, "First part"));
    EXPECT_EQ(Ribbon::guideTarget(*doc), "New");
    doc->view.guide.get()->index.set(1);
    EXPECT_FALSE(Ribbon::guideTarget(*doc));
    doc->view.guide.get()->index.set(2);
    EXPECT_EQ(Ribbon::guideTarget(*doc), "Extrude");
    doc->view.guide.get()->index.set(3);
    EXPECT_FALSE(Ribbon::guideTarget(*doc));
}
