#include "platform/ui/host_sdl/App.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dispatch/Dispatch.h"
#include "platform/gfx/image/Image.h"
#include "platform/text/LocaleNumber.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Gestures.h"
#include "platform/ui/core/HeldModifiers.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/core/Clipboard.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/host_sdl/GLCompositor.h"

namespace morvo::ui {

namespace {
// How far apart two presses may be and still count as a double click: SDL's
// own setting, by which it counts the clicks it reports.
double doubleClickSeconds() {
    const char* hint = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
    char* end = nullptr;
    long ms = hint ? std::strtol(hint, &end, 10) : 0;
    return hint && end != hint && ms > 0 ? double(ms) / 1000 : 0.5;
}

SDL_Window* sdl(void* w) { return static_cast<SDL_Window*>(w); }

// The desktop's clipboard, through SDL.
class SdlClipboard final : public Clipboard {
public:
    std::string text() const override {
        if (!SDL_HasClipboardText()) return {};
        char* held = SDL_GetClipboardText();
        std::string out = held ? held : "";
        SDL_free(held);
        return out;
    }
    void setText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
};

std::shared_ptr<Clipboard> desktopClipboard() {
    static const auto board = std::make_shared<SdlClipboard>();
    return board;
}

// Semantic keys, the SDL key codes that carry them and the names scripted
// events use for them.
struct KeyCode {
    Key key;
    SDL_Keycode code;
    const char* name;
};
constexpr KeyCode kKeyCodes[] = {
    {Key::returnKey, SDLK_RETURN, "RETURN"},     {Key::keypadEnter, SDLK_KP_ENTER, "KP_ENTER"},
    {Key::escape, SDLK_ESCAPE, "ESCAPE"},        {Key::backspace, SDLK_BACKSPACE, "BACKSPACE"},
    {Key::deleteForward, SDLK_DELETE, "DELETE"}, {Key::tab, SDLK_TAB, "TAB"},
    {Key::left, SDLK_LEFT, "LEFT"},              {Key::right, SDLK_RIGHT, "RIGHT"},
    {Key::up, SDLK_UP, "UP"},                    {Key::down, SDLK_DOWN, "DOWN"},
    {Key::home, SDLK_HOME, "HOME"},              {Key::end, SDLK_END, "END"},
    {Key::pageUp, SDLK_PAGEUP, "PAGEUP"},        {Key::pageDown, SDLK_PAGEDOWN, "PAGEDOWN"},
    {Key::f1, SDLK_F1, "F1"},                    {Key::f2, SDLK_F2, "F2"},
    {Key::f3, SDLK_F3, "F3"},                    {Key::f4, SDLK_F4, "F4"},
    {Key::f5, SDLK_F5, "F5"},                    {Key::f6, SDLK_F6, "F6"},
    {Key::f7, SDLK_F7, "F7"},                    {Key::f8, SDLK_F8, "F8"},
    {Key::f9, SDLK_F9, "F9"},                    {Key::f10, SDLK_F10, "F10"},
    {Key::f11, SDLK_F11, "F11"},                 {Key::f12, SDLK_F12, "F12"},
    {Key::menu, SDLK_APPLICATION, "APPLICATION"}};

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

Modifiers modifiersOf(uint16_t mod) {
    return {(mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_GUI) != 0};
}

uint16_t sdlModifiers(const Modifiers& m) {
    return uint16_t((m.ctrl ? KMOD_LCTRL : 0) | (m.alt ? KMOD_LALT : 0) | (m.shift ? KMOD_LSHIFT : 0) |
                    (m.super ? KMOD_LGUI : 0));
}

bool isModifierKey(SDL_Keycode code) {
    switch (code) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE:
        return true;
    default:
        return false;
    }
}

// The toolkit's key for an SDL key event; false for a key that names nothing
// and types nothing (a modifier alone, F13).
bool keyFor(const SDL_KeyboardEvent& k, KeyEvent& out) {
    SDL_Keycode code = k.keysym.sym;
    out.modifiers = modifiersOf(k.keysym.mod);
    out.repeat = k.repeat != 0;
    bool printable = code > 0 && code < 0x110000 && !(code & SDLK_SCANCODE_MASK) && code >= 0x20 && code != 0x7F;
    if (printable) out.characters = utf8(char32_t(code));
    for (const auto& kc : kKeyCodes)
        if (kc.code == code) {
            out.key = kc.key;
            return true;
        }
    if (!printable || isModifierKey(code)) return false;
    // No semantic name: the key travels as its characters only.
    out.key = Key::character;
    out.character = char32_t(code);
    return true;
}

PointerButton buttonOf(uint8_t b) {
    switch (b) {
    case SDL_BUTTON_LEFT: return PointerButton::left;
    case SDL_BUTTON_RIGHT: return PointerButton::right;
    case SDL_BUTTON_MIDDLE: return PointerButton::middle;
    default: return PointerButton::other;
    }
}

SDL_Event blank(uint32_t type) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.common.timestamp = SDL_GetTicks();
    return e;
}

// An open hand drawn in 16 × 16: 1 bits are black where the mask is set,
// white elsewhere inside the mask.
SDL_Cursor* openHandCursor() {
    static const char* rows[16] = {"       XX       ", "   XX X..X XX   ", "  X..XX..XX..X  ", "  X..X X..X..X  ",
                                   "   X..X..X..X XX", "   X..X..X..XX..", " XX X.......X..X", "X..XX..........X",
                                   "X...X.........X ", " X............X ", "  X...........X ", "  X..........X  ",
                                   "   X.........X  ", "    X.......X   ", "     X......X   ", "     XXXXXXXX   "};
    Uint8 data[32] = {}, mask[32] = {};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            char c = rows[y][x];
            int byte = y * 2 + x / 8, bit = 7 - x % 8;
            if (c == 'X') data[byte] |= Uint8(1 << bit);
            if (c != ' ') mask[byte] |= Uint8(1 << bit);
        }
    return SDL_CreateCursor(data, mask, 16, 16, 8, 8);
}

App* g_current = nullptr;

// SDL's reasons come without a full stop; ours are sentences.
std::string sentence(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
    if (!text.empty() && text.back() != '.') text += '.';
    return text;
}

}  // namespace

// ---------------------------------------------------------------- AppWindow

AppWindow::AppWindow(App& app, WindowOptions options) : app_(app), options_(std::move(options)) {}

AppWindow::~AppWindow() {
    for (const auto& placement : collector_->placements) placement.content->onNeedsRedraw = nullptr;
    if (compositor_) {
        SDL_GL_MakeCurrent(sdl(sdlWindow_), app_.glContext_);
        compositor_.reset();
    }
    if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
    if (renderer_) SDL_DestroyRenderer(static_cast<SDL_Renderer*>(renderer_));
    if (sdlWindow_) SDL_DestroyWindow(sdl(sdlWindow_));
}

uint32_t AppWindow::id() const { return SDL_GetWindowID(sdl(sdlWindow_)); }
void AppWindow::setTitle(const std::string& title) { SDL_SetWindowTitle(sdl(sdlWindow_), title.c_str()); }
std::string AppWindow::title() const { return SDL_GetWindowTitle(sdl(sdlWindow_)); }
void AppWindow::setMinimumSize(Size p) {
    SDL_SetWindowMinimumSize(sdl(sdlWindow_), int(std::lround(p.width * pointScale_)),
                             int(std::lround(p.height * pointScale_)));
}
Point AppWindow::position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(sdl(sdlWindow_), &x, &y);
    return {double(x), double(y)};
}
void AppWindow::setPosition(Point p) { SDL_SetWindowPosition(sdl(sdlWindow_), int(std::lround(p.x)), int(std::lround(p.y))); }
Size AppWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl(sdlWindow_), &w, &h);
    return {w / pointScale_, h / pointScale_};
}
void AppWindow::setSize(Size p) {
    SDL_SetWindowSize(sdl(sdlWindow_), int(std::lround(p.width * pointScale_)),
                      int(std::lround(p.height * pointScale_)));
    window_->setSize(size());
    needsDraw_ = true;
}
void AppWindow::show() { SDL_ShowWindow(sdl(sdlWindow_)); }
void AppWindow::raise() { SDL_RaiseWindow(sdl(sdlWindow_)); }

double AppWindow::backingScale() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(sdl(sdlWindow_), &w, &h);
    if (w <= 0) return pointScale_;
    if (compositor_)
        SDL_GL_GetDrawableSize(sdl(sdlWindow_), &pw, &ph);
    else if (SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_), &pw, &ph) != 0)
        return pointScale_;
    return pw > 0 ? double(pw) / w * pointScale_ : pointScale_;
}

void AppWindow::close() {
    closing_ = true;
    app_.wake();
}

void AppWindow::requestClose() {
    if (onCloseRequest)
        onCloseRequest();
    else
        close();
}

void AppWindow::setDragRegions(std::vector<Rect> regions) { dragRegions_ = std::move(regions); }

WindowRegion AppWindow::regionAt(Point p) {
    if (options_.style != WindowStyle::borderless) return WindowRegion::normal;
    Size s = size();
    bool maximised = (SDL_GetWindowFlags(sdl(sdlWindow_)) & SDL_WINDOW_MAXIMIZED) != 0;
    if (!maximised) {
        // A band along the edges resizes, as the window manager's frame would.
        constexpr double band = 5;
        bool left = p.x < band, right = p.x >= s.width - band, top = p.y < band, bottom = p.y >= s.height - band;
        if (top && left) return WindowRegion::resizeTopLeft;
        if (top && right) return WindowRegion::resizeTopRight;
        if (bottom && left) return WindowRegion::resizeBottomLeft;
        if (bottom && right) return WindowRegion::resizeBottomRight;
        if (top) return WindowRegion::resizeTop;
        if (bottom) return WindowRegion::resizeBottom;
        if (left) return WindowRegion::resizeLeft;
        if (right) return WindowRegion::resizeRight;
    }
    if (p.x < options_.buttonsWidth && p.y < options_.buttonsHeight) return WindowRegion::normal;
    for (const Rect& r : dragRegions_)
        if (r.contains(p)) {
            window_->update();
            bool control = window_->root() && window_->root()->hitTest(p);
            return control ? WindowRegion::normal : WindowRegion::drag;
        }
    return WindowRegion::normal;
}

// The root, with the window's own buttons drawn over the room the app keeps
// for them.
View AppWindow::decorated(const std::function<View()>& root) {
    View content = root();
    if (options_.style != WindowStyle::borderless || options_.buttonsWidth <= 0) return content;
    auto light = [](const char* label, Color color, std::function<void()> action) {
        return Button(std::move(action), Fill(shapes::circle(), color).frame(12, 12))
            .accessibilityLabel(label)
            .help(label);
    };
    View buttons = HStack({light("Close", {255, 95, 87, 1}, [this] { requestClose(); }),
                           light("Minimise", {254, 188, 46, 1}, [this] { SDL_MinimizeWindow(sdl(sdlWindow_)); }),
                           light("Maximise", {40, 200, 64, 1},
                                 [this] {
                                     if (SDL_GetWindowFlags(sdl(sdlWindow_)) & SDL_WINDOW_MAXIMIZED)
                                         SDL_RestoreWindow(sdl(sdlWindow_));
                                     else
                                         SDL_MaximizeWindow(sdl(sdlWindow_));
                                 })},
                          8);
    return content.overlay(buttons.frame(options_.buttonsWidth, options_.buttonsHeight).testId("window.buttons"),
                           {HAlign::leading, VAlign::top});
}

void AppWindow::draw() {
    Size points = size();
    double s = backingScale();
    if (window_->environment().get(displayScaleKey) != s) {
        window_->environment().set(displayScaleKey, s);
        window_->setNeedsUpdate();
    }
    window_->update();
    int pw = int(std::lround(points.width * s)), ph = int(std::lround(points.height * s));
    const Color background{255, 255, 255, 1};
    if (compositor_ && drawWithGL(pw, ph, s, background)) return;
    auto image = gfx::Image::make(pw, ph, s);
    if (!image) return;
    collector_->punchHoles = false;
    collector_->placements.clear();
    image->clear(background);
    window_->render(*image);
    if (!renderer_ && !openRenderer()) return;
    auto* renderer = static_cast<SDL_Renderer*>(renderer_);
    if (!texture_ || textureW_ != pw || textureH_ != ph) {
        if (texture_) SDL_DestroyTexture(static_cast<SDL_Texture*>(texture_));
        // Cairo's ARGB32 is a native-endian 32-bit word: SDL's ARGB8888.
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
        textureW_ = pw;
        textureH_ = ph;
        if (!texture_) return;
    }
    auto* texture = static_cast<SDL_Texture*>(texture_);
    SDL_UpdateTexture(texture, nullptr, image->data(), image->bytesPerRow());
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    FrameStats stats;
    stats.uploaded.push_back({0, 0, double(pw), double(ph)});
    stats.presented = true;
    if (capture_) captured_ = std::move(image);
    needsDraw_ = viewportsNeedDraw_ = false;
    ++draws_;
    if (onFrame) onFrame(stats);
}

// The UI layer is painted only when it changed, and only the rectangles that
// differ from the last frame go up; viewports are drawn under it each time
// something is presented. False when the window had to drop to the CPU path
// (said once on stderr).
bool AppWindow::drawWithGL(int pw, int ph, double scale, Color background) {
    std::string reason;
    FrameStats stats;
    // SDL skips making current a context it believes is current already, but
    // an offscreen render between frames (a thumbnail, a checkpoint picture)
    // makes its own context current behind SDL's back. Releasing first makes
    // the window's context really current again.
    SDL_GL_MakeCurrent(sdl(sdlWindow_), nullptr);
    if (SDL_GL_MakeCurrent(sdl(sdlWindow_), app_.glContext_) != 0) {
        reason = sentence(std::string("The window could not draw with OpenGL: ") + SDL_GetError());
    } else {
        // A resize, a new scale or an exposed window repaints everything.
        bool whole = needsDraw_ || !layer_ || layer_->width() != pw || layer_->height() != ph ||
                     layer_->scale() != scale;
        bool paint = whole || window_->needsDisplay();
        bool uploaded = true;
        if (paint) {
            auto image = gfx::Image::make(pw, ph, scale);
            if (!image) {  // nothing to draw at this size
                needsDraw_ = viewportsNeedDraw_ = false;
                return true;
            }
            collector_->punchHoles = true;
            collector_->placements.clear();
            image->clear();
            window_->render(*image);
            if (whole)
                stats.uploaded.push_back({0, 0, double(pw), double(ph)});
            else
                stats.uploaded = changedRectangles(*layer_, *image);
            if (whole || !stats.uploaded.empty())
                uploaded = compositor_->upload(*image, whole ? std::vector<Rect>{} : stats.uploaded, &reason);
            layer_ = std::move(image);
        }
        if (uploaded) {
            bool viewports = false;
            for (const auto& placement : collector_->placements) {
                if (placement.content->redrawGeneration() != drawnGeneration(placement.content.get()))
                    viewports = true;
                // The window's to tell once its picture changes.
                placement.content->onNeedsRedraw = [this] {
                    viewportsNeedDraw_ = true;
                    app_.wake();
                };
            }
            stats.viewportsDrawn = viewports || !stats.uploaded.empty() || capture_;
            if (stats.viewportsDrawn) presentGL(pw, ph, background);
            stats.presented = stats.viewportsDrawn;
            needsDraw_ = viewportsNeedDraw_ = false;
            if (paint || stats.presented) ++draws_;
            if (onFrame) onFrame(stats);
            return true;
        }
    }
    std::fprintf(stderr, "%s It is drawn without the graphics card from now on.\n", reason.c_str());
    compositor_.reset();
    layer_.reset();
    needsDraw_ = true;
    return false;
}

void AppWindow::presentGL(int pw, int ph, Color background) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(sdl(sdlWindow_), &dw, &dh);
    if (dw <= 0 || dh <= 0) {
        dw = pw;
        dh = ph;
    }
    compositor_->begin(dw, dh, background);
    drawnGenerations_.clear();
    for (const auto& placement : collector_->placements) {
        Rect r = placement.pixels;
        int x0 = std::max(0, int(std::lround(r.minX()))), y0 = std::max(0, int(std::lround(r.minY())));
        int x1 = std::min(dw, int(std::lround(r.maxX()))), y1 = std::min(dh, int(std::lround(r.maxY())));
        if (x1 <= x0 || y1 <= y0) continue;
        ui::ViewportArea area{x0, y0, x1 - x0, y1 - y0, dh, layer_ ? layer_->scale() : 1};
        compositor_->enterViewport(area);
        std::string error;
        if (!placement.content->drawOnDevice(area, &error) && !error.empty() && error != lastViewportError_) {
            // Said once, not every frame.
            std::fprintf(stderr, "%s\n", error.c_str());
            lastViewportError_ = error;
        }
        compositor_->leaveViewport();
        drawnGenerations_.push_back({placement.content.get(), placement.content->redrawGeneration()});
    }
    compositor_->drawLayer(dw, dh);
    if (capture_) captured_ = gfx::Image::fromReadback(compositor_->readPixels(dw, dh), dw, dh, layer_->scale());
    SDL_GL_SwapWindow(sdl(sdlWindow_));
}

int AppWindow::drawnGeneration(const ViewportContent* content) const {
    for (const auto& [c, g] : drawnGenerations_)
        if (c == content) return g;
    return -1;
}

bool AppWindow::openRenderer() {
    SDL_Renderer* renderer = SDL_CreateRenderer(sdl(sdlWindow_), -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(sdl(sdlWindow_), -1, SDL_RENDERER_SOFTWARE);
    renderer_ = renderer;
    return renderer != nullptr;
}

std::optional<gfx::Image> AppWindow::screenshot() {
    capture_ = true;
    if (!compositor_) needsDraw_ = true;
    captured_.reset();
    draw();
    capture_ = false;
    return std::move(captured_);
}

bool AppWindow::post(const RawEvent& r, std::string* error) {
    uint32_t wid = id();
    SDL_Event e;
    int x = int(std::lround(r.location.x * pointScale_)), y = int(std::lround(r.location.y * pointScale_));
    switch (r.kind) {
    case RawEvent::Kind::button:
        e = blank(r.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP);
        e.button.windowID = wid;
        e.button.button = Uint8(std::clamp(r.button, 1, 255));
        e.button.state = r.down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = Uint8(std::clamp(r.clicks, 1, 255));
        e.button.x = x;
        e.button.y = y;
        break;
    case RawEvent::Kind::motion:
        e = blank(SDL_MOUSEMOTION);
        e.motion.windowID = wid;
        e.motion.x = x;
        e.motion.y = y;
        break;
    case RawEvent::Kind::wheel:
        e = blank(SDL_MOUSEWHEEL);
        e.wheel.windowID = wid;
        e.wheel.preciseX = float(r.delta.x);
        e.wheel.preciseY = float(r.delta.y);
        e.wheel.x = int(r.delta.x);
        e.wheel.y = int(r.delta.y);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        break;
    case RawEvent::Kind::key: {
        SDL_Keycode code = SDLK_UNKNOWN;
        std::string upper = r.keyName;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        for (const auto& kc : kKeyCodes)
            if (upper == kc.name) code = kc.code;
        if (code == SDLK_UNKNOWN && r.keyName.size() == 1)
            code = SDL_Keycode(std::tolower(static_cast<unsigned char>(r.keyName[0])));
        if (code == SDLK_UNKNOWN) code = SDL_GetKeyFromName(r.keyName.c_str());
        if (code == SDLK_UNKNOWN) {
            if (error) *error = "No key is called \"" + r.keyName + "\".";
            return false;
        }
        e = blank(r.down ? SDL_KEYDOWN : SDL_KEYUP);
        e.key.windowID = wid;
        e.key.state = r.down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = r.repeat ? 1 : 0;
        e.key.keysym.sym = code;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        e.key.keysym.mod = sdlModifiers(r.modifiers);
        break;
    }
    case RawEvent::Kind::text:
        // Scripted typing arrives whether or not the input method runs yet:
        // a stopped one would have SDL drop the event.
        SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
        e = blank(SDL_TEXTINPUT);
        e.text.windowID = wid;
        std::strncpy(e.text.text, r.text.c_str(), sizeof e.text.text - 1);
        break;
    case RawEvent::Kind::editing:
        SDL_EventState(SDL_TEXTEDITING, SDL_ENABLE);
        e = blank(SDL_TEXTEDITING);
        e.edit.windowID = wid;
        std::strncpy(e.edit.text, r.text.c_str(), sizeof e.edit.text - 1);
        e.edit.start = std::max(0, r.cursor);
        e.edit.length = 0;
        break;
    case RawEvent::Kind::pinch:
        e = blank(SDL_MULTIGESTURE);
        e.mgesture.numFingers = 2;
        e.mgesture.dDist = float(r.magnification);
        break;
    default: {
        e = blank(SDL_WINDOWEVENT);
        e.window.windowID = wid;
        e.window.event = Uint8(r.kind == RawEvent::Kind::focus ? (r.down ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                         : SDL_WINDOWEVENT_FOCUS_LOST)
                               : r.kind == RawEvent::Kind::close ? SDL_WINDOWEVENT_CLOSE
                               : r.kind == RawEvent::Kind::enter ? SDL_WINDOWEVENT_ENTER
                                                                 : SDL_WINDOWEVENT_LEAVE);
        break;
    }
    }
    if (SDL_PushEvent(&e) < 0) {
        if (error) *error = sentence(std::string("The event could not be queued: ") + SDL_GetError());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- App

App::App() = default;

std::unique_ptr<App> App::start(std::string* error) {
    // The first click into an inactive window acts.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = sentence(std::string("Could not start the display: ") + SDL_GetError());
        return nullptr;
    }
    // Windows draw through one OpenGL ES 3 context, asked for before the
    // first window is made.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::unique_ptr<App> app(new App());
    app->wakeEvent_ = SDL_RegisterEvents(1);
    // Work posted to the main queue from any thread wakes the loop through
    // one registered event that carries nothing.
    uint32_t wakeType = app->wakeEvent_;
    mainQueue().setWakeHandler([wakeType] {
        if (wakeType == uint32_t(-1)) return;
        SDL_Event e = blank(wakeType);
        SDL_PushEvent(&e);
    });
    g_current = app.get();
    heldModifiersSource() = [] { return modifiersOf(uint16_t(SDL_GetModState())); };
    // The input method runs only while a field has the focus (applyTextInput).
    SDL_StopTextInput();
    return app;
}

App::~App() {
    if (g_current == this) {
        mainQueue().setWakeHandler(nullptr);
        heldModifiersSource() = nullptr;
        g_current = nullptr;
    }
    windows_.clear();
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    for (void* c : cursors_)
        if (c) SDL_FreeCursor(static_cast<SDL_Cursor*>(c));
    if (pointerHidden_) SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

AppWindow* App::openWindow(const WindowOptions& options, std::function<View()> root, std::string* error) {
    std::unique_ptr<AppWindow> w(new AppWindow(*this, options));
    auto fail = [&](const char* what) -> AppWindow* {
        if (error) *error = sentence(std::string(what) + ": " + SDL_GetError());
        return nullptr;
    };
    uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.style == WindowStyle::borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (!glUnavailable_) flags |= SDL_WINDOW_OPENGL;
    // A desktop that reports no backing scale (X11) gives it in GDK_SCALE;
    // the window's units are then device pixels and a point is k of them.
    // Known before the window is made, so that its surface has that size.
    double k = options.fallbackScale;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (const char* gdk = std::getenv("GDK_SCALE"); k <= 0 && gdk && driver && std::strcmp(driver, "x11") == 0) {
        int n = std::atoi(gdk);
        if (n >= 1 && n <= 3) k = n;
    }
    if (!(k > 1 && k <= 8)) k = 1;
    w->pointScale_ = k;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          int(std::lround(options.size.width * k)),
                                          int(std::lround(options.size.height * k)), flags);
    if (!window) return fail("Could not open a window");
    w->sdlWindow_ = window;
    if (!glUnavailable_) {
        std::string reason;
        if (!glContext_) glContext_ = SDL_GL_CreateContext(window);
        if (!glContext_) {
            glUnavailable_ = true;
            reason = sentence(std::string("OpenGL ES 3 is not available: ") + SDL_GetError());
        } else if (SDL_GL_MakeCurrent(window, glContext_) != 0) {
            reason = sentence(std::string("The window could not draw with OpenGL: ") + SDL_GetError());
        } else {
            // No waiting for the display's refresh: the loop paces itself.
            SDL_GL_SetSwapInterval(0);
            w->compositor_ = GLCompositor::make(SDL_GL_GetProcAddress, &reason);
        }
        if (!w->compositor_) std::fprintf(stderr, "%s The window is drawn without the graphics card.\n", reason.c_str());
    }
    if (!w->compositor_ && !w->openRenderer()) return fail("Could not draw into the window");
    if (k > 1 && w->backingScale() > k) {
        // The desktop has a backing scale of its own after all: points are its units.
        w->pointScale_ = 1;
        SDL_SetWindowSize(window, int(std::lround(options.size.width)), int(std::lround(options.size.height)));
    }
    if (options.minimumSize.width > 0 || options.minimumSize.height > 0) w->setMinimumSize(options.minimumSize);
    if (options.style == WindowStyle::borderless) {
        // Not every video driver can hand dragging to the window manager;
        // the window then simply does not move, so the answer is not checked.
        SDL_SetWindowHitTest(
            window,
            [](SDL_Window*, const SDL_Point* p, void* data) -> SDL_HitTestResult {
                auto* w = static_cast<AppWindow*>(data);
                switch (w->regionAt({p->x / w->pointScale_, p->y / w->pointScale_})) {
                case WindowRegion::normal: return SDL_HITTEST_NORMAL;
                case WindowRegion::drag: return SDL_HITTEST_DRAGGABLE;
                case WindowRegion::resizeTopLeft: return SDL_HITTEST_RESIZE_TOPLEFT;
                case WindowRegion::resizeTop: return SDL_HITTEST_RESIZE_TOP;
                case WindowRegion::resizeTopRight: return SDL_HITTEST_RESIZE_TOPRIGHT;
                case WindowRegion::resizeRight: return SDL_HITTEST_RESIZE_RIGHT;
                case WindowRegion::resizeBottomRight: return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
                case WindowRegion::resizeBottom: return SDL_HITTEST_RESIZE_BOTTOM;
                case WindowRegion::resizeBottomLeft: return SDL_HITTEST_RESIZE_BOTTOMLEFT;
                case WindowRegion::resizeLeft: return SDL_HITTEST_RESIZE_LEFT;
                }
                return SDL_HITTEST_NORMAL;
            },
            w.get());
    }
    AppWindow* raw = w.get();
    w->window_ = std::make_unique<Window>([raw, root = std::move(root)] { return raw->decorated(root); });
    w->window_->onNeedsUpdate = [this] { wake(); };
    w->window_->addEventTap([this](const InputEvent& e) {
        auto taps = taps_;  // a tap may remove itself
        for (auto& [id, tap] : taps) tap(e);
    });
    w->window_->environment().set(viewportCollectorKey, w->collector_);
    w->window_->environment().set(doubleClickIntervalKey, doubleClickSeconds());
    w->window_->environment().set(clipboardKey, desktopClipboard());
    w->window_->environment().set(decimalSeparatorKey, userDecimalSeparator());
    w->window_->setSize(w->size());
    windows_.push_back(std::move(w));
    return raw;
}

std::vector<AppWindow*> App::windows() const {
    std::vector<AppWindow*> out;
    for (const auto& w : windows_)
        if (!w->closing_) out.push_back(w.get());
    return out;
}

AppWindow* App::windowWithId(uint32_t id) const {
    for (const auto& w : windows_)
        if (!w->closing_ && w->id() == id) return w.get();
    return nullptr;
}

int App::addEventTap(std::function<void(const InputEvent&)> tap) {
    taps_[++nextTap_] = std::move(tap);
    return nextTap_;
}

void App::removeEventTap(int tap) { taps_.erase(tap); }

void App::wake() {
    if (wakeEvent_ == uint32_t(-1)) return;
    SDL_Event e = blank(wakeEvent_);
    SDL_PushEvent(&e);
}

void App::handle(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    auto pointerModifiers = [&] { return modifiersOf(uint16_t(modifiers_ | SDL_GetModState())); };
    // Events for a window this app does not know (or no longer has) are dropped.
    auto target = [&](uint32_t id) -> Window* {
        AppWindow* w = windowWithId(id);
        return w ? &w->window() : nullptr;
    };
    // Desktop units to points, for desktops that report no backing scale.
    auto at = [&](uint32_t id, int x, int y) -> Point {
        AppWindow* w = windowWithId(id);
        double k = w ? w->pointScale_ : 1;
        return {x / k, y / k};
    };
    switch (e.type) {
    case SDL_QUIT:
        if (onQuitRequest)
            onQuitRequest();
        else
            quit_ = true;
        break;
    case SDL_WINDOWEVENT: {
        AppWindow* w = windowWithId(e.window.windowID);
        if (!w) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: w->requestClose(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            w->window().setSize(w->size());
            w->needsDraw_ = true;
            break;
        case SDL_WINDOWEVENT_LEAVE: w->window().pointerExit(); break;
        case SDL_WINDOWEVENT_EXPOSED: w->needsDraw_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            w->window().setFocused(true);
            if (w->onFocusGained) w->onFocusGained();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            w->window().setFocused(false);
            if (w->onFocusLost) w->onFocusLost();
            break;
        default: break;
        }
        break;
    }
    case SDL_MOUSEMOTION:
        pointerWindow_ = e.motion.windowID;
        if (Window* w = target(e.motion.windowID)) w->pointerMove(at(e.motion.windowID, e.motion.x, e.motion.y), pointerModifiers());
        break;
    case SDL_MOUSEBUTTONDOWN:
        pointerWindow_ = e.button.windowID;
        if (Window* w = target(e.button.windowID))
            w->pointerDown(at(e.button.windowID, e.button.x, e.button.y), buttonOf(e.button.button), e.button.clicks,
                           pointerModifiers(), e.button.button);
        break;
    case SDL_MOUSEBUTTONUP:
        if (Window* w = target(e.button.windowID))
            w->pointerUp(at(e.button.windowID, e.button.x, e.button.y), buttonOf(e.button.button), pointerModifiers(),
                         e.button.button);
        break;
    case SDL_MOUSEWHEEL:
        if (Window* w = target(e.wheel.windowID)) {
            double dx = e.wheel.preciseX, dy = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            // Whole steps come from a wheel; fractions only from a trackpad.
            bool precise = dx != std::floor(dx) || dy != std::floor(dy);
            w->scroll(at(e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY), {dx, dy}, precise, pointerModifiers());
        }
        break;
    case SDL_MULTIGESTURE:
        // A pinch has no window of its own: it goes to the one under the pointer.
        if (e.mgesture.numFingers >= 2) {
            SDL_Window* focus = SDL_GetMouseFocus();
            AppWindow* w = focus ? windowWithId(SDL_GetWindowID(focus)) : windowWithId(pointerWindow_);
            if (!w && (focus = SDL_GetKeyboardFocus())) w = windowWithId(SDL_GetWindowID(focus));
            if (!w && windows().size() == 1) w = windows().front();
            if (w) {
                Point p = w->window().pointerLocation();
                if (p.x < 0) p = Rect::fromSize(w->window().size()).center();
                w->window().magnify(p, e.mgesture.dDist, pointerModifiers());
            }
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        modifiers_ = e.key.keysym.mod;
        Window* w = target(e.key.windowID);
        KeyEvent k;
        if (!w || !keyFor(e.key, k)) break;
        if (e.type == SDL_KEYDOWN)
            w->keyDown(k);
        else
            w->keyUp(k);
        break;
    }
    case SDL_TEXTINPUT:
        if (Window* w = target(e.text.windowID)) w->textInput(e.text.text);
        break;
    case SDL_TEXTEDITING:
        if (Window* w = target(e.edit.windowID)) w->textEditing(e.edit.text, e.edit.start);
        break;
    default: break;
    }
}

// Shows the pointer shape the views under it ask for, and hides the pointer
// while a view of the focused window wants it hidden.
void App::applyPointer() {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    AppWindow* focused = focus ? windowWithId(SDL_GetWindowID(focus)) : nullptr;
    bool hide = focused && focused->window().isFocused() && focused->window().pointerHidden();
    if (hide != pointerHidden_) {
        SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
        pointerHidden_ = hide;
    }
    SDL_Window* over = SDL_GetMouseFocus();
    for (const auto& w : windows_) {
        Point p = w->window().pointerLocation();
        if (p.x < 0) continue;
        w->style_ = w->window().pointerStyleAt(p);
        if (!over || SDL_GetWindowID(over) != w->id()) continue;
        if (cursors_.empty()) cursors_.assign(6, nullptr);
        size_t i = size_t(w->style_);
        if (!cursors_[i]) {
            switch (w->style_) {
            case PointerStyle::iBeam: cursors_[i] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM); break;
            case PointerStyle::crosshair: cursors_[i] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR); break;
            case PointerStyle::pointingHand: cursors_[i] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND); break;
            case PointerStyle::openHand: cursors_[i] = openHandCursor(); break;
            default: cursors_[i] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW); break;
            }
        }
        // A shape that cannot be made falls back to the arrow.
        void* cursor = cursors_[i] ? cursors_[i] : cursors_[size_t(PointerStyle::arrow)];
        if (!cursor) cursor = cursors_[size_t(PointerStyle::arrow)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        if (cursor && cursor != appliedCursor_) {
            SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
            appliedCursor_ = cursor;
        }
    }
}

// Runs the input method while the keyboard's window has a view focused that
// takes typed text, and keeps its candidate window beside that view's caret.
void App::applyTextInput() {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    AppWindow* keyed = focus ? windowWithId(SDL_GetWindowID(focus)) : nullptr;
    if (!keyed && windows().size() == 1) keyed = windows().front();
    bool wants = keyed && keyed->window().wantsTextInput();
    if (wants != textInputOn_) {
        if (wants)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        textInputOn_ = wants;
        textInputRect_.reset();
    }
    if (!wants) return;
    std::optional<Rect> caret = keyed->window().textInputRect();
    if (!caret) return;
    double k = keyed->pointScale_;
    Rect r{caret->x * k, caret->y * k, std::max(1.0, caret->width * k), caret->height * k};
    if (textInputRect_ && textInputRect_->x == r.x && textInputRect_->y == r.y && textInputRect_->height == r.height)
        return;
    textInputRect_ = r;
    SDL_Rect sr{int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.width)), int(std::lround(r.height))};
    SDL_SetTextInputRect(&sr);
}

bool App::runOnce(double maxWaitSeconds) {
    double wait = std::max(0.0, maxWaitSeconds);
    for (const auto& w : windows_) {
        if (w->window().isAnimating()) wait = std::min(wait, 1.0 / 60);
        if (w->needsDraw_ || w->viewportsNeedDraw_ || w->window().needsDisplay() || w->closing_) wait = 0;
    }
    if (auto due = mainQueue().timeUntilNextDue())
        wait = std::min(wait, std::chrono::duration<double>(*due).count());
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, int(std::ceil(wait * 1000)))) {
        handle(&e);
        while (!quit_ && SDL_PollEvent(&e)) handle(&e);
    }
    mainQueue().drain();
    // Windows closed during this turn go now, outside their own handlers.
    std::erase_if(windows_, [](const auto& w) { return w->closing_; });
    for (const auto& w : windows_) {
        // While something moves, every turn draws a fresh frame from the clock.
        if (w->window().isAnimating()) w->window().setNeedsFrame();
        if (w->needsDraw_ || w->viewportsNeedDraw_ || w->window().needsDisplay()) w->draw();
    }
    applyPointer();
    applyTextInput();
    return !quit_ && !windows_.empty();
}

void App::run() {
    while (runOnce(1.0)) {}
}

void App::runFor(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, seconds));
    do {
        double left = std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (!runOnce(std::max(0.0, left))) return;
    } while (std::chrono::steady_clock::now() < end);
}

}  // namespace morvo::ui
