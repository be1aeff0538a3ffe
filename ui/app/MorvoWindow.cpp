#include "ui/app/MorvoWindow.h"

#include <csignal>
#include <cstdio>

#include "platform/desktop/MotionSetting.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/anim/TimelineView.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Alert.h"
#include "ui/app/QuitGuard.h"
#include "ui/app/SingleInstance.h"
#include "ui/look/MorvoTheme.h"
#include "ui/look/TooltipLayer.h"

namespace morvo {

namespace {

volatile std::sig_atomic_t gTerminateSignal = 0;

void onTerminateSignal(int) { gTerminateSignal = 1; }

void saveFrame(UserDefaults& defaults, ui::AppWindow& window) {
    const ui::Point at = window.position();
    const ui::Size size = window.size();
    try {
        defaults.setValue(kWindowFrameKey,
                          Json{{"x", at.x}, {"y", at.y}, {"width", size.width}, {"height", size.height}});
    } catch (const std::exception&) {
        // A frame that cannot be kept is not worth stopping the quit for.
    }
}

// The stored frame, when it reads as one with a usable size.
std::optional<std::pair<ui::Point, ui::Size>> storedFrame(const UserDefaults& defaults) {
    auto stored = defaults.value(kWindowFrameKey);
    if (!stored || !stored->is_object()) return std::nullopt;
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = stored->find(key);
        if (it == stored->end() || !it->is_number()) return std::nullopt;
        return it->get<double>();
    };
    auto x = number("x"), y = number("y"), w = number("width"), h = number("height");
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return std::nullopt;
    return std::pair{ui::Point{*x, *y}, ui::Size{*w, *h}};
}

}  // namespace

bool requestQuit(ui::App& host, MorvoApp& app) {
    if (!QuitGuard::shared().shouldTerminate()) return false;
    app.willTerminate();
    for (auto* w : host.windows()) {
        saveFrame(app.defaults(), *w);
        w->close();
    }
    host.quit();
    return true;
}

void installWindowCloseGuard(ui::AppWindow& window, ui::App& host, MorvoApp& app) {
    ui::App* hostPtr = &host;
    MorvoApp* appPtr = &app;
    window.onCloseRequest = [hostPtr, appPtr] { requestQuit(*hostPtr, *appPtr); };
}

void showMainWindow(ui::App& host) {
    for (auto* w : host.windows()) {
        w->show();
        w->raise();
    }
    ExternalOpens::shared().flush();
}

void openFiles(ui::App& host, const std::vector<std::filesystem::path>& files) {
    showMainWindow(host);
    ExternalOpens::shared().enqueue(files);
    ExternalOpens::shared().flush();
    ui::App* hostPtr = &host;
    mainQueue().post([hostPtr] { showMainWindow(*hostPtr); });
}

ui::AppWindow* openMorvoWindow(ui::App& host, MorvoApp& app, std::string* error) {
    ui::setApplicationMenus([&app] { return app.menus(); });
    ui::App* hostPtr = &host;
    MorvoApp* appPtr = &app;
    // The About panel and notices go to the window that has the keyboard.
    app.keyWindow = [hostPtr]() -> ui::Window* {
        auto windows = hostPtr->windows();
        for (auto* w : windows)
            if (w->window().isFocused()) return &w->window();
        return windows.empty() ? nullptr : &windows.front()->window();
    };
    // Alerts turn the host's loop until they are answered.
    ui::setModalLoop({app.keyWindow, [hostPtr] { return hostPtr->runOnce(0.05); }});
    app.onQuit = [hostPtr, appPtr] { requestQuit(*hostPtr, *appPtr); };
    host.onQuitRequest = [hostPtr, appPtr] { requestQuit(*hostPtr, *appPtr); };

    std::shared_ptr<RootView> root = app.makeRootView();
    if (root) app.windowContent = [root] { return root->view(); };
    app.onCanvasChanged = [appPtr] {
        for (const auto& r : appPtr->rootViews()) r->changed();
    };

    ui::Size minimum = app.minimumSize();
    ui::WindowOptions options;
    options.title = root ? root->windowTitle() : "Morvo.Co";
    options.size = app.startup().ready() ? ui::Size{1280, 800} : ui::Size{720, 420};
    options.minimumSize = minimum;
    const bool decorated = app.defaults().get<bool>(kWindowDecorationsKey, false);
    options.style = decorated ? ui::WindowStyle::decorated : ui::WindowStyle::borderless;
    options.buttonsWidth = decorated ? 0 : kWindowButtonsWidth;
    options.buttonsHeight = kTitleStripHeight;
    const auto frame = storedFrame(app.defaults());
    if (frame) options.size = {std::max(frame->second.width, minimum.width),
                               std::max(frame->second.height, minimum.height)};
    ui::AppWindow* window = host.openWindow(
        options,
        [appPtr] {
            // One tooltip host per window, its layer over the whole content;
            // the root view sets its own appearance below this light default.
            return withTooltips(appPtr->content())
                .background(ui::ColorFill(MorvoTheme::palette(MorvoTheme::Appearance::light).background))
                .environment(MorvoTheme::AppearanceKey, MorvoTheme::Appearance::light);
        },
        error);
    if (!window) return nullptr;
    if (frame) window->setPosition(frame->first);
    window->window().environment().set(ui::reduceMotionKey, desktopReduceMotion(&standardUserDefaults()));
    if (!decorated) window->setDragRegions({{0, 0, 100000, kTitleStripHeight}});
    installWindowCloseGuard(*window, host, app);
    if (root) {
        std::weak_ptr<RootView> weak = root;
        // The window is gone once the host no longer lists it.
        auto open = [hostPtr, window] {
            for (auto* w : hostPtr->windows())
                if (w == window) return true;
            return false;
        };
        root->windowOnScreen = open;
        root->setWindowTitle = [window, open](const std::string& title) {
            if (open() && window->title() != title) window->setTitle(title);
        };
        window->setTitle(root->windowTitle());
        // The window that has the keyboard owns the quit question and takes
        // files opened from outside.
        window->onFocusGained = [weak] {
            if (auto r = weak.lock()) r->registerWindow();
            ExternalOpens::shared().flush();
        };
    } else {
        window->onFocusGained = [] { ExternalOpens::shared().flush(); };
    }
    return window;
}

int runMorvoApplication(const std::vector<std::filesystem::path>& files, RootView::Hooks hooks) {
    // A second launch hands its files to the running application and ends.
    const auto socket = SingleInstance::defaultSocket();
    if (socket && SingleInstance::forward(*socket, files)) return 0;
    std::string error;
    auto host = ui::App::start(&error);
    if (!host) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    MorvoApp app(standardUserDefaults(), Startup::probe());
    app.rootHooks = std::move(hooks);
    if (!openMorvoWindow(*host, app, &error)) {
        std::printf("%s\n", error.c_str());
        ui::setApplicationMenus(nullptr);
        return 1;
    }
    // Files given at launch wait until the window registers and shows.
    if (files.empty()) {
        ui::App* hostPtr = host.get();
        mainQueue().post([hostPtr] { showMainWindow(*hostPtr); });
    } else {
        openFiles(*host, files);
    }
    // A logout or a kill ends the process without asking, but the autosave
    // of every window is written first.
    std::signal(SIGTERM, onTerminateSignal);
    std::signal(SIGHUP, onTerminateSignal);
    auto instance = socket ? SingleInstance::listen(*socket) : nullptr;
    while (host->runOnce(0.25)) {
        if (instance)
            for (const auto& launch : instance->take()) openFiles(*host, launch);
        if (gTerminateSignal) {
            app.willTerminate();
            break;
        }
    }
    ui::setApplicationMenus(nullptr);
    return 0;
}

}  // namespace morvo
