#include "platform/ui/host_sdl/SdlHost.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "platform/dispatch/Dispatch.h"
#include "platform/gfx/image/Image.h"

namespace morvo::ui {

namespace {
// Semantic keys and the SDL key codes that carry them.
constexpr std::pair<Key, SDL_Keycode> kKeyCodes[] = {{Key::returnKey, SDLK_RETURN},
                                                     {Key::keypadEnter, SDLK_KP_ENTER},
                                                     {Key::escape, SDLK_ESCAPE},
                                                     {Key::backspace, SDLK_BACKSPACE},
                                                     {Key::deleteForward, SDLK_DELETE},
                                                     {Key::tab, SDLK_TAB},
                                                     {Key::left, SDLK_LEFT},
                                                     {Key::right, SDLK_RIGHT},
                                                     {Key::up, SDLK_UP},
                                                     {Key::down, SDLK_DOWN},
                                                     {Key::home, SDLK_HOME},
                                                     {Key::end, SDLK_END}};
}  // namespace

struct SdlWindowHost::Impl {
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    std::unique_ptr<Window> window;
    uint32_t wakeEvent = 0;
    bool open = true;
    bool needsDraw = true;
    int draws = 0;

    ~Impl() {
        mainQueue().setWakeHandler(nullptr);
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (sdlWindow) SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void syncSize() {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdlWindow, &w, &h);
        window->setSize({double(w), double(h)});
        needsDraw = true;
    }

    double scale() const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(sdlWindow, &w, &h);
        if (SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0 || w <= 0) return 1;
        return double(pw) / w;
    }

    void draw() {
        window->update();
        int w = 0, h = 0;
        SDL_GetWindowSize(sdlWindow, &w, &h);
        double s = scale();
        int pw = int(std::lround(w * s)), ph = int(std::lround(h * s));
        auto image = gfx::Image::make(pw, ph, s);
        if (!image) return;
        image->clear({255, 255, 255, 1});
        window->render(*image);
        if (!texture || textureW != pw || textureH != ph) {
            if (texture) SDL_DestroyTexture(texture);
            // Cairo's ARGB32 is a native-endian 32-bit word: SDL's ARGB8888.
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
            textureW = pw;
            textureH = ph;
            if (!texture) return;
        }
        SDL_UpdateTexture(texture, nullptr, image->data(), image->bytesPerRow());
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        needsDraw = false;
        ++draws;
    }

    static bool keyFor(const SDL_KeyboardEvent& k, KeyEvent& out) {
        SDL_Keycode code = k.keysym.sym;
        uint16_t mod = k.keysym.mod;
        out.modifiers = {(mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0};
        for (const auto& [key, sdl] : kKeyCodes)
            if (sdl == code) {
                out.key = key;
                return true;
            }
        if (code <= 0 || code >= 0x110000 || (code & SDLK_SCANCODE_MASK)) return false;
        out.key = Key::character;
        out.character = char32_t(code);
        return true;
    }

    void handle(const SDL_Event& e) {
        uint32_t id = SDL_GetWindowID(sdlWindow);
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                open = false;
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                syncSize();
            else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                window->pointerExit();
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                needsDraw = true;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.windowID == id) window->pointerMove({double(e.motion.x), double(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                window->pointerDown({double(e.button.x), double(e.button.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                window->pointerUp({double(e.button.x), double(e.button.y)});
            break;
        case SDL_KEYDOWN: {
            KeyEvent k;
            if (e.key.windowID == id && keyFor(e.key, k)) window->keyDown(k);
            break;
        }
        case SDL_TEXTINPUT:
            if (e.text.windowID == id) window->textInput(e.text.text);
            break;
        default:
            break;
        }
    }
};

SdlWindowHost::SdlWindowHost() : impl_(std::make_unique<Impl>()) {}
SdlWindowHost::~SdlWindowHost() = default;

std::unique_ptr<SdlWindowHost> SdlWindowHost::open(const std::string& title, Size points, std::function<View()> root,
                                                   std::string* error) {
    auto fail = [&](const char* what) -> std::unique_ptr<SdlWindowHost> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    // The first click into an inactive window acts.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("Could not start the display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindowHost> host(new SdlWindowHost());
    Impl& m = *host->impl_;
    m.sdlWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   int(std::lround(points.width)), int(std::lround(points.height)),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.sdlWindow) return fail("Could not open a window");
    m.renderer = SDL_CreateRenderer(m.sdlWindow, -1, 0);
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!m.renderer) return fail("Could not draw into the window");
    m.wakeEvent = SDL_RegisterEvents(1);
    m.window = std::make_unique<Window>(std::move(root));
    m.window->onNeedsUpdate = [h = host.get()] { h->wake(); };
    // Work posted to the main queue from any thread wakes the event loop.
    uint32_t wakeType = m.wakeEvent;
    mainQueue().setWakeHandler([wakeType] {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = wakeType;
        SDL_PushEvent(&e);
    });
    SDL_StartTextInput();
    m.syncSize();
    return host;
}

Window& SdlWindowHost::window() { return *impl_->window; }
uint32_t SdlWindowHost::windowId() const { return SDL_GetWindowID(impl_->sdlWindow); }
double SdlWindowHost::backingScale() const { return impl_->scale(); }
int SdlWindowHost::drawCount() const { return impl_->draws; }

void SdlWindowHost::wake() {
    if (impl_->wakeEvent == uint32_t(-1)) return;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = impl_->wakeEvent;
    SDL_PushEvent(&e);
}

namespace {
void post(SDL_Event& e) { SDL_PushEvent(&e); }
SDL_Event blank(uint32_t type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    return e;
}
}  // namespace

void SdlWindowHost::postClick(Point p) {
    uint32_t id = windowId();
    SDL_Event m = blank(SDL_MOUSEMOTION);
    m.motion.windowID = id;
    m.motion.x = int(std::lround(p.x));
    m.motion.y = int(std::lround(p.y));
    post(m);
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event b = blank(type);
        b.button.windowID = id;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.x = m.motion.x;
        b.button.y = m.motion.y;
        post(b);
    }
}

void SdlWindowHost::postText(const std::string& utf8) {
    SDL_Event e = blank(SDL_TEXTINPUT);
    e.text.windowID = windowId();
    std::strncpy(e.text.text, utf8.c_str(), sizeof e.text.text - 1);
    post(e);
}

void SdlWindowHost::postKey(Key key) {
    for (const auto& [k, code] : kKeyCodes)
        if (k == key) {
            SDL_Event e = blank(SDL_KEYDOWN);
            e.key.windowID = windowId();
            e.key.keysym.sym = code;
            post(e);
        }
}

void SdlWindowHost::postClose() {
    SDL_Event e = blank(SDL_WINDOWEVENT);
    e.window.windowID = windowId();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    post(e);
}

bool SdlWindowHost::runOnce(double timeoutSeconds) {
    Impl& m = *impl_;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(std::max(0.0, timeoutSeconds) * 1000))) {
        m.handle(e);
        while (m.open && SDL_PollEvent(&e)) m.handle(e);
    }
    if (!m.open) return false;
    mainQueue().drain();
    // While something moves, every turn draws a fresh frame from the clock.
    if (m.window->isAnimating()) m.window->setNeedsFrame();
    if (m.needsDraw || m.window->needsDisplay()) m.draw();
    return true;
}

void SdlWindowHost::run() {
    // Short waits, so delayed main-queue tasks run close to when they are due;
    // about 60 frames a second only while an animation runs.
    while (runOnce(impl_->window->isAnimating() ? 1.0 / 60 : 0.05)) {}
}

}  // namespace morvo::ui
