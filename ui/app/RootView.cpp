#include "ui/app/RootView.h"

#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "ui/app/MorvoApp.h"
#include "ui/app/QuitGuard.h"
#include "ui/window/MainWindowContent.h"
#include "ui/commands/CommandRail.h"
#include "ui/look/MorvoInk.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/window/ShellTab.h"

namespace morvo {

namespace {

constexpr double kThumbnailWidth = 336, kThumbnailHeight = 240;
constexpr std::chrono::milliseconds kToastLife{3000};
const char* const kGuideOpenedKey = "guideOpened";

// A plain centred sentence where a later piece of the window will stand.
ui::View placeholder(const std::string& sentence, MorvoTheme::Appearance appearance, const std::string& id) {
    ui::Color secondary = MorvoInk{MorvoInk::Role::secondary}.resolve(appearance);
    return ui::WrappedText(sentence, {.font = ui::fontFor(ui::TextStyleName::body),
                                      .width = 420,
                                      .centred = true,
                                      .color = secondary})
        .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity})
        .testId(id);
}

// The menu item's name, for the sentence of a command this build cannot run.
std::string commandTitle(FileCommands::Kind kind) {
    using K = FileCommands::Kind;
    switch (kind) {
    case K::new_: return "New";
    case K::open: return "Open";
    case K::save: return "Save";
    case K::saveAs: return "Save As";
    case K::exportSTEP: return "Export STEP";
    case K::exportSTL: return "Export STL";
    case K::importSTEP: return "Import STEP";
    case K::importTerrain: return "Import Brenno Terrain";
    case K::undo: return "Undo";
    case K::redo: return "Redo";
    case K::settings: return "Settings";
    case K::reportProblem: return "Report a Problem";
    case K::revertToMilestone: return "Revert to the last milestone";
    case K::revertToCheckpoint: return "Revert to the last checkpoint";
    }
    return "This command";
}

}  // namespace

RootView::RootView(FileCommands& commands, std::shared_ptr<ViewportRenderer> renderer, UserDefaults& defaults,
                   std::shared_ptr<Document> document, Hooks hooks)
    : commands_(commands),
      renderer_(std::move(renderer)),
      defaults_(defaults),
      document_(std::move(document)),
      hooks_(std::move(hooks)),
      hostId_(newUuidText()),
      drafts_(Drafts::list()) {
    // Taken on the main queue, after the event that chose it: a command
    // chosen twice before then is one change of `pending`, so it runs once.
    pendingSubscription_ = commands_.pending.observe([this] {
        if (!commands_.pending.get()) return;
        std::weak_ptr<RootView> weak = weak_from_this();
        mainQueue().post([weak] {
            if (auto self = weak.lock()) self->takePendingCommand();
        });
    });
}

RootView::~RootView() { unregisterWindow(); }

void RootView::changed() {
    changed_.notify();
    if (window_) ui::markNeedsUpdate(window_);
}

void RootView::setShowingStart(bool showing) {
    if (showingStart_ == showing) return;
    showingStart_ = showing;
    if (!showing) hasOpenWork_ = true;
    changed();
}

std::string RootView::appearanceRaw() const { return defaults_.get<std::string>(kAppearanceKey, "light"); }

MorvoTheme::Appearance RootView::appearance() const {
    return appearanceRaw() == "light" ? MorvoTheme::Appearance::light : MorvoTheme::Appearance::dark;
}

bool RootView::canvasDay() const {
    const std::string raw = defaults_.get<std::string>(kCanvasKey, "auto");
    if (raw == "day") return true;
    if (raw == "auto") return appearance() == MorvoTheme::Appearance::light;
    return false;
}

bool RootView::railExpanded() const { return defaults_.get<bool>(kRailExpandedKey, true); }

std::string RootView::windowTitle() const {
    if (showingStart_) return "Morvo";
    std::string title = document_->displayName();
    if (document_->files.hasUnsavedChanges.get()) title += " — Edited";
    return title;
}

bool RootView::showsRail() const { return hasOpenWork_ && appearance() != MorvoTheme::Appearance::light; }

void RootView::applyCanvas() {
    const bool day = canvasDay();
    if (appliedCanvas_ == day) return;
    appliedCanvas_ = day;
    // The renderer asks for its own redraw on a real change.
    if (renderer_) renderer_->setCanvasDay(day);
}

// ---- callbacks

void RootView::onGoHome() {
    if (hooks_.reloadRecents) hooks_.reloadRecents();
    // The draft on disk is made current before Home lists it.
    document_->files.autoSaver.flush();
    drafts_ = Drafts::list();
    if (hasOpenWork_) {
        const std::string current = document_->files.draftId.get();
        std::erase_if(drafts_, [&](const Drafts::Draft& d) { return d.id == current; });
    }
    showingStart_ = true;
    changed();
}

void RootView::onToggleAppearance() {
    const std::string next = appearance() == MorvoTheme::Appearance::light ? "dark" : "light";
    auto store = [&] {
        try {
            defaults_.set(kAppearanceKey, next);
        } catch (const std::exception& e) {
            showToast(e.what());
        }
    };
    if (window_)
        ui::withAnimation(window_, ui::Animation::standard(), store);
    else
        store();
    changed();
}

void RootView::onSave() {
    if (hooks_.saveDocument)
        hooks_.saveDocument(*this);
    else
        showToast(notAvailableIs("Saving") + ".");
}

// ---- menu commands

void RootView::takePendingCommand() {
    const auto kind = commands_.pending.get();
    if (!kind) return;
    // Cleared first: the same command chosen again is a change again.
    commands_.pending.set(std::nullopt);
    taken_.push_back(*kind);
    if (hooks_.performFileCommand)
        hooks_.performFileCommand(*this, *kind);
    else
        showToast(notAvailableIs(commandTitle(*kind)) + ".");
}

// ---- registration

void RootView::registerWindow() {
    std::weak_ptr<RootView> weak = weak_from_this();
    QuitGuard::shared().install(hostId_, [weak] {
        auto self = weak.lock();
        return !self || self->decideQuit();
    });
    ExternalOpens::shared().registerHandler(
        hostId_,
        [weak] {
            auto self = weak.lock();
            return self && self->windowOnScreen && self->windowOnScreen();
        },
        [weak](const std::filesystem::path& file) {
            auto self = weak.lock();
            if (!self) return;
            if (self->hooks_.receiveExternalOpen)
                self->hooks_.receiveExternalOpen(*self, file);
            else
                self->showToast(notAvailableIs("Opening files from outside") + ".");
        });
}

void RootView::unregisterWindow() {
    ExternalOpens::shared().unregister(hostId_);
    QuitGuard::shared().release(hostId_);
    if (hooks_.endRecentAccess) hooks_.endRecentAccess();
}

bool RootView::decideQuit() {
    if (hooks_.decideQuit) return hooks_.decideQuit(*this);
    if (!hasOpenWork_) return true;
    showToast(kNoUnsavedWorkQuestion);
    return false;
}

void RootView::flushOnTerminate() {
    if (!discardedOnQuit) document_->files.autoSaver.flush();
}

// ---- small services

void RootView::showToast(const std::string& message) {
    toast_ = message;
    const std::uint64_t serial = ++toastSerial_;
    std::weak_ptr<RootView> weak = weak_from_this();
    // Only the toast posted last clears itself; a newer one keeps its time.
    mainQueue().postAfter(kToastLife, [weak, serial] {
        auto self = weak.lock();
        if (!self || self->toastSerial_ != serial) return;
        self->toast_.reset();
        self->changed();
    });
    changed();
}

std::optional<gfx::Image> RootView::thumbnailImage() {
    if (document_->hasBoard()) {
        // A board has its own picture or none, never the 3D render instead.
        if (!hooks_.boardThumbnail) return std::nullopt;
        return hooks_.boardThumbnail(*document_, kThumbnailWidth, kThumbnailHeight);
    }
    if (!document_->hasShape() || !renderer_) return std::nullopt;
    return renderer_->renderImage(kThumbnailWidth, kThumbnailHeight);
}

std::optional<std::vector<std::uint8_t>> RootView::thumbnailPNG() {
    auto image = thumbnailImage();
    if (!image) return std::nullopt;
    auto png = image->encodePng();
    if (png.empty()) return std::nullopt;
    return png;
}

void RootView::expireMilestoneNote(int milestoneId) {
    auto& pending = document_->files.pendingNoteMilestoneId;
    if (pending.get() == milestoneId) pending.set(std::nullopt);
}

void RootView::refreshRememberedExports() {
    // Only the exports marked for refresh whose content went stale.
    if (auto message = document_->refreshExports(false)) showToast(*message);
}

// ---- the view

ui::View RootView::railView() {
    Document& doc = *document_;
    const MorvoTheme::Side side = morvo::side(doc);
    const auto& tabs = ShellTab::tabs(side);
    ShellTab current = tabs.empty() ? ShellTab{} : tabs.front();
    for (const auto& tab : tabs)
        if (tab.mode && *tab.mode == doc.mode()) {
            current = tab;
            break;
        }
    const MorvoTheme::Appearance look = appearance();
    std::weak_ptr<RootView> weak = weak_from_this();
    CommandRail rail;
    rail.side = side;
    rail.current = current;
    rail.appearance = look;
    rail.expanded = {[weak] {
                         auto self = weak.lock();
                         return !self || self->railExpanded();
                     },
                     [weak](const bool& expanded) {
                         auto self = weak.lock();
                         if (!self) return;
                         try {
                             self->defaults_.set(kRailExpandedKey, expanded);
                         } catch (const std::exception& e) {
                             self->showToast(e.what());
                         }
                         self->changed();
                     }};
    rail.browserShown = ui::Binding<bool>::constant(false);
    rail.onGoHome = [] {};
    rail.isEnabled = [weak](const ShellTab& tab) {
        auto self = weak.lock();
        return self && tab.isAvailable(*self->document_);
    };
    rail.onPick = [weak](const ShellTab& tab) {
        auto self = weak.lock();
        if (!self) return;
        self->setShowingStart(false);
        if (!tab.mode || !tab.isAvailable(*self->document_)) return;
        const Document::Mode mode = *tab.mode;
        auto enter = [self, mode] { self->document_->enterWorkspace(mode); };
        if (self->window_)
            ui::withAnimation(self->window_, ui::Animation::standard(), enter);
        else
            enter();
    };
    rail.atHome = true;
    const auto& palette = MorvoTheme::palette(look);
    return rail.view()
        .padding(ui::Insets{.top = 44})
        .frame({.maxHeight = gfx::infinity, .alignment = ui::Alignment::top()})
        .background(ui::ColorFill(palette.background))
        .environment(MorvoTheme::AccentKey, workspaceAccent(doc, look))
        .testId("CommandRail");
}

ui::View RootView::homeView() {
    const MorvoTheme::Appearance look = appearance();
    std::weak_ptr<RootView> weak = weak_from_this();
    ui::View start;
    if (hooks_.startScreen) {
        HomeContent home;
        if (hasOpenWork_)
            home.onResume = [weak] {
                if (auto self = weak.lock()) self->onResume();
            };
        home.resumeTitle = document_->displayName();
        home.drafts = drafts_;
        home.guideIsNew = !defaults_.get<bool>(kGuideOpenedKey, false);
        home.onWhatsNew = [weak] {
            if (auto self = weak.lock()) self->document_->view.showingWhatsNew.set(true);
        };
        home.onGuides = [weak] {
            if (auto self = weak.lock()) self->document_->view.showingGuides.set(true);
        };
        home.appearance = look;
        home.showToast = [weak](const std::string& message) {
            if (auto self = weak.lock()) self->showToast(message);
        };
        start = hooks_.startScreen(home);
    } else {
        std::vector<ui::View> rows{placeholder(kNoStartScreen, look, "startScreen.placeholder")};
        // Resume stays reachable while the start screen is missing.
        if (hasOpenWork_)
            rows.push_back(ui::Button([weak] {
                               if (auto self = weak.lock()) self->onResume();
                           },
                                      ui::Text("Resume " + document_->displayName()))
                               .testId("Resume"));
        start = ui::VStack(std::move(rows), 16).frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity});
    }
    std::vector<ui::View> row;
    if (showsRail()) row.push_back(railView());
    row.push_back(start.frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity}));
    return ui::HStack(std::move(row), 0, ui::VAlign::top).testId("Home");
}

ui::View RootView::documentView() {
    std::weak_ptr<RootView> weak = weak_from_this();
    if (!hooks_.contentView)
        return placeholder(kNoDocumentWindow, appearance(), "documentWindow.placeholder").testId("DocumentSide");
    DocumentContent content;
    content.renderer = renderer_;
    content.document = document_;
    content.toast = {[weak] {
                         auto self = weak.lock();
                         return self ? self->toast_ : std::nullopt;
                     },
                     [weak](const std::optional<std::string>& value) {
                         auto self = weak.lock();
                         if (!self) return;
                         self->toast_ = value;
                         self->changed();
                     }};
    content.onGoHome = [weak] {
        if (auto self = weak.lock()) self->onGoHome();
    };
    content.appearance = appearance();
    content.onToggleAppearance = [weak] {
        if (auto self = weak.lock()) self->onToggleAppearance();
    };
    content.onSave = [weak] {
        if (auto self = weak.lock()) self->onSave();
    };
    content.onRename = [weak](const std::string& name) -> std::optional<std::string> {
        auto self = weak.lock();
        if (!self) return std::nullopt;
        if (self->hooks_.renameDocument) return self->hooks_.renameDocument(*self, name);
        return notAvailableIs("Renaming") + ".";
    };
    return ui::ZStack({hooks_.contentView(content)}).testId("DocumentSide");
}

ui::View RootView::view() {
    std::weak_ptr<RootView> weak = weak_from_this();
    return ui::Component([weak](ui::BuildContext& bc) -> ui::View {
        auto self = weak.lock();
        if (!self) return ui::EmptyView();
        self->window_ = bc.window();
        bc.observe(self->changed_);
        Document& doc = *self->document_;
        bc.observeProperty(doc.files.hasUnsavedChanges);
        bc.observeProperty(doc.files.fileURL);
        bc.observeProperty(doc.files.draftName);
        bc.observeWith(&doc, [&doc](std::function<void()> tell) { return doc.observeMode(std::move(tell)); });

        self->applyCanvas();
        if (self->setWindowTitle) self->setWindowTitle(self->windowTitle());

        const MorvoTheme::Appearance look = self->appearance();
        const bool home = self->showingStart_;
        ui::View content = (home ? self->homeView() : self->documentView())
                               .id(home ? "home" : "document")
                               .transition(ui::Transition::opacity());
        ui::View body = ui::ZStack({content}).animation(ui::Animation::easeInOut(0.18), home ? "home" : "document");
        // The document's content shows its own toast; Home shows it here.
        if (self->toast_ && (home || !self->hooks_.contentView)) {
            const auto& palette = MorvoTheme::palette(look);
            body = body.overlay(ui::Text(*self->toast_)
                                    .padding(ui::Insets{.top = 8, .leading = 14, .bottom = 8, .trailing = 14})
                                    .background(ui::Fill(ui::shapes::roundedRect(10), palette.panelRaised))
                                    .padding(24)
                                    .accessibilityLabel(*self->toast_)
                                    .testId("toast"),
                                ui::Alignment::bottom());
        }
        return body.background(ui::ColorFill(MorvoTheme::palette(look).background))
            .environment(MorvoTheme::AppearanceKey, look)
            .onAppear([weak] {
                if (auto s = weak.lock()) s->registerWindow();
            })
            .onDisappear([weak] {
                if (auto s = weak.lock()) s->unregisterWindow();
            })
            .testId("RootView");
    });
}

}  // namespace morvo
