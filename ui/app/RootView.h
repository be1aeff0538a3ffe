#pragma once
// The content of an application window once start-up succeeded: it owns the
// window's document, shows Home or the document's workspace, keeps the
// appearance and canvas choices, takes the pending menu command, and
// registers the window with the quit guard and the queue of files opened
// from outside. The other flows (saving, opening, the unsaved-work question, the
// start screen, the main window's content) plug in through `Hooks`; an
// empty hook answers with that flow's not-available sentence.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/part/NotAvailable.h"
#include "model/persistence/drafts/Drafts.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/gfx/image/Image.h"
#include "platform/observe/Observable.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "ui/app/FileCommands.h"
#include "ui/app/Startup.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

class Document;
class UserDefaults;
class ViewportRenderer;

inline constexpr const char* kAppearanceKey = "morvoAppearance";

inline const std::string kNoStartScreen = notAvailableIs("The start screen") + ".";
inline const std::string kNoUnsavedWorkQuestion = notAvailableIs("Asking about unsaved work") + ".";

// What the document side of the window is given.
struct DocumentContent {
    std::shared_ptr<ViewportRenderer> renderer;
    std::shared_ptr<Document> document;
    ui::Binding<std::optional<std::string>> toast;
    std::function<void()> onGoHome;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    std::function<void()> onToggleAppearance;
    std::function<void()> onSave;
    // Answers the refusal to show, none when renamed.
    std::function<std::optional<std::string>(const std::string&)> onRename;
};

// What Home is given.
struct HomeContent {
    std::function<void()> onResume;  // only once the window has open work
    std::string resumeTitle;
    std::vector<Drafts::Draft> drafts;
    bool guideIsNew = true;
    std::function<void()> onWhatsNew, onGuides;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    // The window's toast, for what Home cannot do yet.
    std::function<void(const std::string&)> showToast;
};

class RootView : public std::enable_shared_from_this<RootView> {
public:
    // The application's one start-up check (Startup::probe).
    using Startup = morvo::Startup;

    struct Hooks {
        // The main window's content for the document.
        std::function<ui::View(const DocumentContent&)> contentView;
        // The start screen.
        std::function<ui::View(const HomeContent&)> startScreen;
        // The recent documents and projects: reloaded on going Home, their
        // folder access ended when the window goes.
        std::function<void()> reloadRecents, endRecentAccess;
        // A menu command taken for this window.
        std::function<void(RootView&, FileCommands::Kind)> performFileCommand;
        // The question about unsaved work before quitting: true to quit.
        std::function<bool(RootView&)> decideQuit;
        // A file handed to this window from outside.
        std::function<void(RootView&, const std::filesystem::path&)> receiveExternalOpen;
        // Saving and renaming the document.
        std::function<void(RootView&)> saveDocument;
        std::function<std::optional<std::string>(RootView&, const std::string&)> renameDocument;
        // A board's picture at the given size; none when it cannot be drawn.
        std::function<std::optional<gfx::Image>(Document&, double width, double height)> boardThumbnail;
    };

    RootView(FileCommands& commands, std::shared_ptr<ViewportRenderer> renderer, UserDefaults& defaults,
             std::shared_ptr<Document> document, Hooks hooks = {});
    ~RootView();
    RootView(const RootView&) = delete;
    RootView& operator=(const RootView&) = delete;

    // The window's content: Home or the document, faded over 0.18 s.
    ui::View view();

    // ---- the window's identity towards the quit guard and external opens
    const std::string& hostId() const { return hostId_; }
    // Whether the window exists and is visible now.
    std::function<bool()> windowOnScreen;
    // Told the window's title whenever it is built.
    std::function<void(const std::string&)> setWindowTitle;

    // ---- state
    const std::shared_ptr<Document>& document() const { return document_; }
    const std::shared_ptr<ViewportRenderer>& renderer() const { return renderer_; }
    bool showingStart() const { return showingStart_; }
    // Leaving Home marks the window as having open work for good.
    void setShowingStart(bool showing);
    bool hasOpenWork() const { return hasOpenWork_; }
    const std::optional<std::string>& toast() const { return toast_; }
    const std::vector<Drafts::Draft>& drafts() const { return drafts_; }
    bool discardedOnQuit = false;

    MorvoTheme::Appearance appearance() const;
    bool canvasDay() const;
    bool railExpanded() const;
    std::string windowTitle() const;
    // Whether the command rail stands beside Home.
    bool showsRail() const;

    // ---- callbacks of the main window and Home
    void onGoHome();
    void onToggleAppearance();
    void onSave();
    void onResume() { setShowingStart(false); }

    // ---- menu commands
    // Takes the pending command, if any, and runs it for this window.
    void takePendingCommand();
    // Every command taken, in order (what a window did with the menus).
    const std::vector<FileCommands::Kind>& takenCommands() const { return taken_; }

    // ---- registration with the application
    void registerWindow();
    void unregisterWindow();
    bool decideQuit();
    // Before the application ends: the document's pending autosave is written
    // unless the user discarded this window's work.
    void flushOnTerminate();

    // ---- small services
    // One line that clears itself three seconds after it was posted.
    void showToast(const std::string& message);
    // 336 × 240: the board's picture, else the render of the shape, else none.
    std::optional<gfx::Image> thumbnailImage();
    std::optional<std::vector<std::uint8_t>> thumbnailPNG();
    void expireMilestoneNote(int milestoneId);
    void refreshRememberedExports();

    // Something the view shows changed outside the view.
    void changed();

private:
    ui::View homeView();
    ui::View documentView();
    ui::View railView();
    void applyCanvas();
    std::string appearanceRaw() const;

    FileCommands& commands_;
    std::shared_ptr<ViewportRenderer> renderer_;
    UserDefaults& defaults_;
    std::shared_ptr<Document> document_;
    Hooks hooks_;
    std::string hostId_;
    bool showingStart_ = true;
    bool hasOpenWork_ = false;
    std::optional<std::string> toast_;
    std::uint64_t toastSerial_ = 0;
    std::vector<Drafts::Draft> drafts_;
    std::vector<FileCommands::Kind> taken_;
    ui::Window* window_ = nullptr;
    ChangeSignal changed_;
    Subscription pendingSubscription_;
    std::optional<bool> appliedCanvas_;
};

}  // namespace morvo
