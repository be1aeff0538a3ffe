#include "ui/app/MorvoWindow.h"

#include <cstdio>

#include "platform/desktop/MotionSetting.h"
#include "platform/ui/anim/TimelineView.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Alert.h"
#include "ui/look/MorvoTheme.h"
#include "ui/look/TooltipLayer.h"

namespace morvo {

ui::AppWindow* openMorvoWindow(ui::App& host, MorvoApp& app, std::string* error) {
    ui::setApplicationMenus([&app] { return app.menus(); });
    ui::App* hostPtr = &host;
    // The About panel and notices go to the window that has the keyboard.
    app.keyWindow = [hostPtr]() -> ui::Window* {
        auto windows = hostPtr->windows();
        for (auto* w : windows)
            if (w->window().isFocused()) return &w->window();
        return windows.empty() ? nullptr : &windows.front()->window();
    };
    // Alerts turn the host's loop until they are answered.
    ui::setModalLoop({app.keyWindow, [hostPtr] { return hostPtr->runOnce(0.05); }});
    app.onQuit = [hostPtr] {
        // No documents exist yet, so nothing asks before the windows close.
        for (auto* w : hostPtr->windows()) w->close();
        hostPtr->quit();
    };
    ui::Size minimum = app.minimumSize();
    ui::WindowOptions options;
    options.title = "Morvo.Co";
    options.size = app.startup().ready() ? ui::Size{1280, 800} : ui::Size{720, 420};
    options.minimumSize = minimum;
    MorvoApp* appPtr = &app;
    ui::AppWindow* window = host.openWindow(
        options,
        [appPtr] {
            // One tooltip host per window, its layer over the whole content.
            return withTooltips(appPtr->content())
                .background(ui::ColorFill(MorvoTheme::palette(MorvoTheme::Appearance::light).background))
                .environment(MorvoTheme::AppearanceKey, MorvoTheme::Appearance::light);
        },
        error);
    if (window) window->window().environment().set(ui::reduceMotionKey, desktopReduceMotion(&standardUserDefaults()));
    return window;
}

int runMorvoApplication() {
    std::string error;
    auto host = ui::App::start(&error);
    if (!host) {
        std::printf("%s\n", error.c_str());
        return 1;
    }
    // The start-up check belongs to the document window, which this build
    // does not have: the window says so instead of showing a fake document.
    MorvoApp app(standardUserDefaults(), Startup{kNoDocumentWindow});
    if (!openMorvoWindow(*host, app, &error)) {
        std::printf("%s\n", error.c_str());
        ui::setApplicationMenus(nullptr);
        return 1;
    }
    host->run();
    ui::setApplicationMenus(nullptr);
    return 0;
}

}  // namespace morvo
