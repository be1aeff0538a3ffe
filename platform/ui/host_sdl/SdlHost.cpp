#include "platform/ui/host_sdl/SdlHost.h"

namespace morvo::ui {

std::unique_ptr<SdlWindowHost> SdlWindowHost::open(const std::string& title, Size points, std::function<View()> root,
                                                   std::string* error) {
    WindowOptions options;
    options.title = title;
    options.size = points;
    return open(options, std::move(root), error);
}

std::unique_ptr<SdlWindowHost> SdlWindowHost::open(const WindowOptions& options, std::function<View()> root,
                                                   std::string* error) {
    std::unique_ptr<SdlWindowHost> host(new SdlWindowHost());
    host->app_ = App::start(error);
    if (!host->app_) return nullptr;
    host->window_ = host->app_->openWindow(options, std::move(root), error);
    if (!host->window_) return nullptr;
    return host;
}

SdlWindowHost::~SdlWindowHost() = default;

Window& SdlWindowHost::window() { return window_->window(); }
uint32_t SdlWindowHost::windowId() const { return window_->id(); }
double SdlWindowHost::backingScale() const { return window_->backingScale(); }
int SdlWindowHost::drawCount() const { return window_->drawCount(); }
void SdlWindowHost::wake() { app_->wake(); }

bool SdlWindowHost::runOnce(double timeoutSeconds) {
    if (!open_) return false;
    open_ = app_->runOnce(timeoutSeconds);
    return open_;
}

void SdlWindowHost::run() {
    while (runOnce(1.0)) {}
}

void SdlWindowHost::postClick(Point p) {
    window_->post({.kind = RawEvent::Kind::motion, .location = p});
    window_->post({.kind = RawEvent::Kind::button, .location = p, .button = 1, .down = true});
    window_->post({.kind = RawEvent::Kind::button, .location = p, .button = 1, .down = false});
}

void SdlWindowHost::postText(const std::string& utf8) {
    window_->post({.kind = RawEvent::Kind::text, .text = utf8});
}

void SdlWindowHost::postKey(Key key) {
    static const std::pair<Key, const char*> names[] = {
        {Key::returnKey, "RETURN"}, {Key::keypadEnter, "KP_ENTER"}, {Key::escape, "ESCAPE"},
        {Key::backspace, "BACKSPACE"}, {Key::deleteForward, "DELETE"}, {Key::tab, "TAB"},
        {Key::left, "LEFT"}, {Key::right, "RIGHT"}, {Key::up, "UP"}, {Key::down, "DOWN"},
        {Key::home, "HOME"}, {Key::end, "END"}, {Key::pageUp, "PAGEUP"}, {Key::pageDown, "PAGEDOWN"}};
    std::string name;
    for (const auto& [k, n] : names)
        if (k == key) name = n;
    if (key >= Key::f1 && key <= Key::f12) name = keyName(key);
    if (!name.empty()) window_->post({.kind = RawEvent::Kind::key, .down = true, .keyName = name});
}

void SdlWindowHost::postClose() { window_->post({.kind = RawEvent::Kind::close}); }

}  // namespace morvo::ui
