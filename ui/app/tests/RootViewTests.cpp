#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/script/ScriptRunner.h"
#include "platform/gl/GLDevice.h"
#include "platform/tests/Scratch.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/app/MorvoApp.h"
#include "ui/app/QuitGuard.h"
#include "ui/app/RootView.h"
#include "ui/viewport/HeadlessDocument.h"

using namespace morvo;

namespace {

// One window's root view on a headless document, shown in a driver window.
struct Fixture {
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    FileCommands commands;
    HeadlessDocument made = *tryMakeHeadlessDocument();
    std::shared_ptr<RootView> root;
    std::unique_ptr<ui::UiDriver> driver;

    explicit Fixture(RootView::Hooks hooks = {}, std::function<void(UserDefaults&)> settings = {}) {
        if (settings) settings(*defaults);
        root = std::make_shared<RootView>(commands, made.renderer, *defaults, made.document, std::move(hooks));
        root->windowOnScreen = [] { return true; };
        driver = std::make_unique<ui::UiDriver>([r = root] { return r->view(); }, ui::Size{1000, 660});
        driver->window().update();
    }
    ~Fixture() {
        driver.reset();
        root->unregisterWindow();
    }
    void settle() { driver->advance(0.5); }
};

}  // namespace

TEST(RootView, AMenuCommandChosenTwiceBeforeTheWindowReactsIsTakenOnce) {
    std::vector<FileCommands::Kind> ran;
    RootView::Hooks hooks;
    hooks.performFileCommand = [&](RootView&, FileCommands::Kind kind) { ran.push_back(kind); };
    Fixture f(hooks);
    f.commands.pending.set(FileCommands::Kind::save);
    f.commands.pending.set(FileCommands::Kind::save);
    f.settle();
    EXPECT_EQ(ran, (std::vector<FileCommands::Kind>{FileCommands::Kind::save}));
    EXPECT_FALSE(f.commands.pending.get());
    f.commands.pending.set(FileCommands::Kind::save);
    f.settle();
    EXPECT_EQ(ran.size(), 2u);
}

TEST(RootView, WithoutItsHandlerAMenuCommandIsTakenAndSaysSo) {
    Fixture f;
    f.commands.pending.set(FileCommands::Kind::open);
    f.settle();
    EXPECT_EQ(f.root->takenCommands(), (std::vector<FileCommands::Kind>{FileCommands::Kind::open}));
    EXPECT_EQ(f.root->toast(), "Open is not available in this build yet.");
    EXPECT_TRUE(f.driver->find("Open is not available in this build yet."));
    f.driver->advance(3.1);
    EXPECT_FALSE(f.root->toast());
}

TEST(RootView, TheTitleFollowsHomeTheNameAndTheUnsavedMark) {
    Fixture f;
    EXPECT_EQ(f.root->windowTitle(), "Morvo");
    std::string told;
    f.root->setWindowTitle = [&](const std::string& title) { told = title; };
    f.root->onResume();
    f.settle();
    const std::string name = f.made.document->displayName();
    EXPECT_EQ(told, name);
    f.made.document->files.hasUnsavedChanges.set(true);
    f.settle();
    EXPECT_EQ(told, name + " — Edited");
    f.root->onGoHome();
    f.settle();
    EXPECT_EQ(told, "Morvo");
}

TEST(RootView, TheAppearanceAndTheCanvasAreDerivedFromTheStoredTexts) {
    struct Case {
        std::optional<std::string> appearance, canvas;
        bool dark, day;
    } cases[] = {
        {std::nullopt, std::nullopt, false, true}, {"purple", std::nullopt, true, false},
        {"dark", "auto", true, false},             {"dark", "day", true, true},
        {"light", "night", false, false},          {"light", "mauve", false, false},
    };
    for (const auto& c : cases) {
        Fixture f({}, [&](UserDefaults& d) {
            if (c.appearance) d.set(kAppearanceKey, *c.appearance);
            if (c.canvas) d.set(kCanvasKey, *c.canvas);
        });
        const std::string label = c.appearance.value_or("-") + "/" + c.canvas.value_or("-");
        EXPECT_EQ(f.root->appearance() == MorvoTheme::Appearance::dark, c.dark) << label;
        EXPECT_EQ(f.root->canvasDay(), c.day) << label;
        // The shared renderer draws the derived canvas once the window shows.
        EXPECT_EQ(f.made.renderer->canvasDay(), c.day) << label;
    }
    // Any text but "light" is dark, so the toggle stores "light".
    Fixture f({}, [](UserDefaults& d) { d.set(kAppearanceKey, std::string("purple")); });
    f.root->onToggleAppearance();
    EXPECT_EQ(f.defaults->get<std::string>(kAppearanceKey), "light");
    f.settle();
    EXPECT_TRUE(f.made.renderer->canvasDay());
    f.root->onToggleAppearance();
    EXPECT_EQ(f.defaults->get<std::string>(kAppearanceKey), "dark");
}

TEST(RootView, HomeShowsTheRailOnlyAfterOpenWorkInTheDarkAppearance) {
    for (bool dark : {false, true}) {
        Fixture f({}, [&](UserDefaults& d) { d.set(kAppearanceKey, std::string(dark ? "dark" : "light")); });
        EXPECT_TRUE(f.driver->find(kNoStartScreen));
        EXPECT_FALSE(f.driver->find("CommandRail"));
        EXPECT_FALSE(f.driver->find(kNoDocumentWindow));
        f.root->onResume();
        f.settle();
        EXPECT_TRUE(f.root->hasOpenWork());
        EXPECT_TRUE(f.driver->find(kNoDocumentWindow));
        f.root->onGoHome();
        f.settle();
        EXPECT_TRUE(f.driver->find(kNoStartScreen));
        EXPECT_EQ(bool(f.driver->find("CommandRail")), dark) << dark;
        ASSERT_TRUE(f.driver->click("Resume"));
        f.settle();
        EXPECT_FALSE(f.root->showingStart());
    }
}

TEST(RootView, TheDocumentSideIsTheContentViewWithTheRootViewsCallbacks) {
    std::optional<DocumentContent> given;
    int saves = 0;
    RootView::Hooks hooks;
    hooks.contentView = [&](const DocumentContent& content) -> ui::View {
        given = content;
        return ui::Button(content.onGoHome, ui::Text("Go Home")).testId("Go Home");
    };
    hooks.saveDocument = [&](RootView&) { ++saves; };
    Fixture f(hooks);
    f.root->onResume();
    f.settle();
    ASSERT_TRUE(given);
    EXPECT_EQ(given->document, f.made.document);
    EXPECT_EQ(given->renderer, f.made.renderer);
    given->onSave();
    EXPECT_EQ(saves, 1);
    given->toast.set(std::string("Saved"));
    EXPECT_EQ(f.root->toast(), "Saved");
    EXPECT_EQ(given->onRename("Bracket"), "Renaming is not available in this build yet.");
    ASSERT_TRUE(f.driver->click("Go Home"));
    f.settle();
    EXPECT_TRUE(f.root->showingStart());
}

TEST(RootView, TheKeyWindowOwnsTheQuitQuestionAndItsFiles) {
    std::vector<std::string> opened;
    RootView::Hooks hooks;
    hooks.receiveExternalOpen = [&](RootView&, const std::filesystem::path& file) { opened.push_back(file); };
    Fixture a(hooks);
    EXPECT_EQ(QuitGuard::shared().owner(), a.root->hostId());  // registered on appear
    Fixture b(hooks);
    EXPECT_EQ(QuitGuard::shared().owner(), b.root->hostId());
    a.root->unregisterWindow();
    EXPECT_EQ(QuitGuard::shared().owner(), b.root->hostId());

    ExternalOpens::shared().enqueue({"x.morvodoc", "y.morvo"});
    ExternalOpens::shared().flush();
    EXPECT_EQ(opened, (std::vector<std::string>{"x.morvodoc", "y.morvo"}));

    // Until the unsaved-work question exists, a window with open work stays.
    EXPECT_TRUE(QuitGuard::shared().shouldTerminate());
    b.root->onResume();
    EXPECT_FALSE(QuitGuard::shared().shouldTerminate());
    EXPECT_EQ(b.root->toast(), kNoUnsavedWorkQuestion);
}

TEST(RootView, MilestoneNotesExpireOnlyForTheirOwnMilestone) {
    Fixture f;
    auto& pending = f.made.document->files.pendingNoteMilestoneId;
    pending.set(3);
    f.root->expireMilestoneNote(4);
    EXPECT_EQ(pending.get(), 3);
    f.root->expireMilestoneNote(3);
    EXPECT_FALSE(pending.get());
}

TEST(RootView, RefreshingRememberedExportsRewritesStaleOnesAndSaysSo) {
    Fixture f;
    f.root->refreshRememberedExports();
    EXPECT_FALSE(f.root->toast());  // nothing remembered: nothing posted

    test::ScratchFolder folder;
    Document& doc = *f.made.document;
    ASSERT_FALSE(ScriptRunner::run("sample bracket", &doc).failure);
    // Exports are remembered in the document's package.
    ASSERT_TRUE(doc.save(folder / "Part.morvodoc").starts_with("Saved"));
    ASSERT_TRUE(doc.exportSTL(folder / "part.stl", true, 0.05, 0).starts_with("Exported"));
    f.root->refreshRememberedExports();
    EXPECT_FALSE(f.root->toast());  // still current
    doc.setPartMaterial(std::string("pla"));
    f.root->refreshRememberedExports();
    EXPECT_EQ(f.root->toast(), "Refreshed 1 export");
}

TEST(RootView, TheThumbnailIsTheBoardPictureElseTheRenderElseNone) {
    std::optional<gfx::Image> boardPicture =
        gfx::Image::fromReadback(std::vector<std::uint8_t>(336 * 240 * 4, 255), 336, 240);
    RootView::Hooks hooks;
    std::vector<std::pair<double, double>> asked;
    hooks.boardThumbnail = [&](Document&, double w, double h) {
        asked.push_back({w, h});
        return boardPicture;
    };
    Fixture f(hooks);
    EXPECT_FALSE(f.root->thumbnailImage());  // nothing built yet
    EXPECT_FALSE(f.root->thumbnailPNG());

    ASSERT_TRUE(f.made.document->shape() == nullptr);
    f.made.document->board.set(Json::object());
    ASSERT_TRUE(f.root->thumbnailImage());
    EXPECT_EQ(asked, (std::vector<std::pair<double, double>>{{336, 240}}));
    const auto png = f.root->thumbnailPNG();
    ASSERT_TRUE(png);
    EXPECT_EQ((std::vector<std::uint8_t>(png->begin(), png->begin() + 4)),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));

    // A part with a shape is rendered; a board without its picture has none,
    // never the 3D render in its place.
    Fixture bare;
    ASSERT_FALSE(ScriptRunner::run("sample bracket", bare.made.document.get()).failure);
    ASSERT_TRUE(bare.made.document->hasShape());
    const auto render = bare.root->thumbnailImage();
    ASSERT_TRUE(render);
    EXPECT_EQ(render->width(), 336);
    EXPECT_EQ(render->height(), 240);
    bare.made.document->board.set(Json::object());
    EXPECT_FALSE(bare.root->thumbnailImage());
}

TEST(StartupProbe, ADeviceAndItsRendererMakeItReadyElseItSaysWhy) {
    const Startup none = Startup::probe([](std::string*) { return nullptr; });
    EXPECT_FALSE(none.ready());
    EXPECT_EQ(none.failure, kNoGraphicsDevice);
    EXPECT_EQ(*none.failure,
              "This computer has no OpenGL ES 3 graphics device, which Morvo.Co needs to draw the viewport.");

    // A device without the viewport's shader programs cannot host the renderer.
    const Startup bare = Startup::probe([](std::string* error) { return GLDevice::makeHeadless(nullptr, error); });
    ASSERT_TRUE(bare.failure);
    EXPECT_FALSE(bare.renderer);
    EXPECT_EQ(*bare.failure, "The viewport could not start on this computer. Graphics setup failed. If this build "
                             "was copied or modified, its shader files may be missing.");

    const Startup ready = Startup::probe();
    EXPECT_TRUE(ready.ready()) << ready.failure.value_or("");
    EXPECT_TRUE(ready.renderer);
}

TEST(RootView, GoingHomeWritesTheDraftAndListsEveryDraftButTheOpenDocuments) {
    Fixture other;
    ASSERT_FALSE(ScriptRunner::run("sample bracket", other.made.document.get()).failure);  // a draft holds content
    other.made.document->files.autoSaver.noteChange();
    other.made.document->files.autoSaver.flush();
    ASSERT_GE(other.made.document->files.autoSaver.writes, 1);

    Fixture f;
    f.root->onResume();
    ASSERT_FALSE(ScriptRunner::run("sample bracket", f.made.document.get()).failure);
    f.made.document->files.autoSaver.noteChange();
    const int before = f.made.document->files.autoSaver.writes;
    f.root->onGoHome();
    EXPECT_EQ(f.made.document->files.autoSaver.writes, before + 1);
    auto ids = [](const std::vector<Drafts::Draft>& drafts) {
        std::vector<std::string> out;
        for (const auto& d : drafts) out.push_back(d.id);
        return out;
    };
    const auto onDisk = ids(Drafts::list());
    const std::string mine = f.made.document->files.draftId.get(), theirs = other.made.document->files.draftId.get();
    EXPECT_NE(std::find(onDisk.begin(), onDisk.end(), mine), onDisk.end());
    const auto listed = ids(f.root->drafts());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), mine), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), theirs), listed.end());
    Drafts::remove(mine);
    Drafts::remove(theirs);
}

TEST(RootView, TheWillTerminateStepWritesTheAutosaveUnlessTheWorkWasDiscarded) {
    for (bool discarded : {false, true}) {
        Fixture f;
        ASSERT_FALSE(ScriptRunner::run("sample bracket", f.made.document.get()).failure);
        f.made.document->files.autoSaver.noteChange();
        const int before = f.made.document->files.autoSaver.writes;
        f.root->discardedOnQuit = discarded;
        f.root->flushOnTerminate();
        EXPECT_EQ(f.made.document->files.autoSaver.writes - before, discarded ? 0 : 1) << discarded;
        Drafts::remove(f.made.document->files.draftId.get());
    }
}

TEST(RootView, HomeIsTheStartScreenWithResumeOnlyOnceThereIsOpenWork) {
    std::vector<HomeContent> given;
    RootView::Hooks hooks;
    hooks.startScreen = [&](const HomeContent& home) -> ui::View {
        given.push_back(home);
        return ui::Text("Start").testId("start");
    };
    Fixture f(hooks);
    ASSERT_FALSE(given.empty());
    EXPECT_TRUE(f.driver->find("start"));
    EXPECT_FALSE(f.driver->find(kNoStartScreen));
    EXPECT_FALSE(given.back().onResume);
    given.back().showToast("Opening documents is not available in this build yet.");
    EXPECT_EQ(f.root->toast(), "Opening documents is not available in this build yet.");

    f.root->onResume();
    f.settle();
    f.root->onGoHome();
    f.settle();
    ASSERT_TRUE(given.back().onResume);
    EXPECT_EQ(given.back().resumeTitle, f.made.document->displayName());
    given.back().onResume();
    EXPECT_FALSE(f.root->showingStart());
}
