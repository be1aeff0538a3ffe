#pragma once
// The application: its one FileCommands object, the canvas preference, the
// result of the start-up check, the menus, the About panel and the start-up
// failure view. Menu commands never act on a document: each sets the pending
// command, and the window's root view consumes it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/defaults/UserDefaults.h"
#include "platform/ui/core/View.h"
#include "platform/ui/present/Menu.h"
#include "ui/app/FileCommands.h"
#include "ui/app/RootView.h"
#include "ui/app/Startup.h"

namespace morvo::ui {
class Window;
}

namespace morvo {

inline constexpr const char* kCanvasKey = "morvoCanvas";

// Refusals for what the shell cannot open: the root view shows the first in
// place of the main window's content, the About panel the second.
inline const std::string kNoDocumentWindow = "The document window is not available in this build yet.";
inline const std::string kNoFolderChooser = "Choosing a script output folder is not available in this build yet.";

// One library this build links, for the About panel's credits.
struct LinkedLibrary {
    std::string name, version, licence;
};
// The libraries this build links that the credits name, from the build.
std::vector<LinkedLibrary> linkedLibraries();
// The About panel's credits text.
std::string aboutCredits();

class MorvoApp {
public:
    MorvoApp(UserDefaults& defaults, Startup startup);

    FileCommands& commands() { return commands_; }
    UserDefaults& defaults() { return defaults_; }
    const Startup& startup() const { return startup_; }
    // "auto", "day" or "night" as stored (any other stored string too).
    std::string canvasRaw() const;
    void setCanvasRaw(const std::string& value);

    // The menus: "Morvo", "File", "Edit", "View", "Help".
    std::vector<ui::TopMenu> menus();
    // The window's content: the failure view while start-up failed, else
    // what `windowContent` makes (the window's root view).
    ui::View content();
    std::function<ui::View()> windowContent;
    // Minimum content size: 520 × 300 for the failure view, 1000 × 660 for a document.
    ui::Size minimumSize() const;

    // The About panel on the window's modal layer.
    void showAbout(ui::Window& window);
    // A short notice with the same look, for a command this build cannot do.
    void showNotice(ui::Window& window, const std::string& sentence);

    // The window the About panel and notices appear in.
    std::function<ui::Window*()> keyWindow;
    // "Quit Morvo.Co": a quit request, which the quit guard answers.
    std::function<void()> onQuit;
    // Told after the canvas choice was stored.
    std::function<void()> onCanvasChanged;
    // A new root view for a window of a ready start-up, on the shared
    // renderer, with a new document and `rootHooks`.
    std::shared_ptr<RootView> makeRootView();
    RootView::Hooks rootHooks;
    // The document maker every window uses; the viewport's document maker
    // when empty.
    std::function<std::shared_ptr<Document>(std::shared_ptr<ViewportRenderer>)> makeDocument;
    // The root views still alive, oldest first.
    std::vector<std::shared_ptr<RootView>> rootViews() const;
    // The will-terminate step: each window's autosave is written, without
    // asking anything.
    void willTerminate();

    // Each change a command makes, as a line ("pending save", "about", …).
    std::function<void(const std::string&)> trace;

private:
    void post(FileCommands::Kind kind);
    void say(const std::string& line) const {
        if (trace) trace(line);
    }

    UserDefaults& defaults_;
    Startup startup_;
    FileCommands commands_;
    Subscription traceSubscription_;
    std::vector<std::weak_ptr<RootView>> rootViews_;
};

// The view shown in place of the window's content when start-up failed.
ui::View StartupFailureView(const std::string& reason);

}  // namespace morvo
