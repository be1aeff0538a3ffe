#pragma once
// The application's windows on the desktop through SDL2, and the one event
// loop that serves them all. Each window's view tree is a ui::Window; input
// is routed to it by SDL's window id and turned into toolkit events in view
// points. Everything runs on the main thread; work posted to the main queue
// from any thread wakes the loop.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/image/Image.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/ViewportHost.h"

namespace morvo::ui {

// Borderless is the application window's look: the toolkit draws the
// window's own buttons and the app names where the window can be dragged.
// Decorated leaves the frame to the window manager.
enum class WindowStyle { borderless, decorated };

struct WindowOptions {
    std::string title = {};
    Size size{800, 600};
    Size minimumSize{0, 0};
    WindowStyle style = WindowStyle::decorated;
    // Borderless only: the room at the leading end of the top strip where the
    // close, minimise and maximise buttons are drawn (0: none), and the height
    // of that strip.
    double buttonsWidth = 0;
    double buttonsHeight = 44;
    // The backing scale where the desktop reports none and GDK_SCALE gives
    // none either (0: 1).
    double fallbackScale = 0;
};

// What a point of a borderless window does when pressed.
enum class WindowRegion {
    normal,
    drag,
    resizeTopLeft,
    resizeTop,
    resizeTopRight,
    resizeRight,
    resizeBottomRight,
    resizeBottom,
    resizeBottomLeft,
    resizeLeft
};

// A desktop event as SDL delivers it, for tests and scripted runs: it goes
// through SDL's queue and the whole dispatch like a real one.
struct RawEvent {
    enum class Kind { button, motion, wheel, key, text, focus, close, enter, leave, pinch, editing };
    Kind kind = Kind::motion;
    Point location = {};  // button, motion, wheel
    int button = 1;       // 1 left, 2 middle, 3 right, 4 and up others
    bool down = true;     // button, key; focus: gained
    int clicks = 1;       // button
    Point delta = {};     // wheel: whole or fractional steps (y up is away from the user)
    std::string keyName = {};  // key: "BACKSPACE", "DELETE", "RETURN", "KP_ENTER", "PAGEUP", "F5", "a", …
    Modifiers modifiers = {};  // key
    bool repeat = false;  // key
    std::string text = {};     // text; editing: the text being composed
    double magnification = 0;  // pinch
    int cursor = 0;            // editing: the cursor, in characters into the text
};

class App;
class GLCompositor;

class AppWindow {
public:
    Window& window() { return *window_; }
    uint32_t id() const;
    WindowStyle style() const { return options_.style; }

    void setTitle(const std::string& title);
    std::string title() const;
    void setMinimumSize(Size points);
    // Frame in desktop points, for saving and restoring a window's place.
    Point position() const;
    void setPosition(Point p);
    Size size() const;
    void setSize(Size points);
    void show();
    void raise();
    double backingScale() const;

    // A close (the window manager's, or the drawn close button) asks this;
    // without it the window closes.
    std::function<void()> onCloseRequest;
    std::function<void()> onFocusGained, onFocusLost;
    // Closes the window at the end of the current turn of the loop.
    void close();

    // Borderless: where the window can be dragged by its content (points).
    // A point over a control is never a drag point.
    void setDragRegions(std::vector<Rect> regions);
    WindowRegion regionAt(Point p);

    // Queues `e` for this window; false with `error` set to a sentence when
    // it cannot be made (an unknown key name).
    bool post(const RawEvent& e, std::string* error = nullptr);

    // The pointer shape last set for this window.
    PointerStyle pointerStyle() const { return style_; }
    int drawCount() const { return draws_; }
    // Whether the window is put on screen through OpenGL ES (else through
    // the CPU path: a streaming texture of the drawn layer).
    bool composesWithGL() const { return compositor_ != nullptr; }
    // The window's pixels as they go on screen, drawn afresh; none when
    // the window cannot be drawn.
    std::optional<gfx::Image> screenshot();
    // What a frame put on screen: the rectangles of the UI layer that went up
    // (device pixels), and whether viewports were drawn and the frame shown.
    struct FrameStats {
        std::vector<Rect> uploaded;
        bool viewportsDrawn = false;
        bool presented = false;
    };
    std::function<void(const FrameStats&)> onFrame;

    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

private:
    friend class App;
    AppWindow(App& app, WindowOptions options);
    View decorated(const std::function<View()>& root);
    void draw();
    bool drawWithGL(int pixelWidth, int pixelHeight, double scale, Color background);
    void presentGL(int pixelWidth, int pixelHeight, Color background);
    int drawnGeneration(const ViewportContent* content) const;
    bool openRenderer();
    void requestClose();

    App& app_;
    WindowOptions options_;
    void* sdlWindow_ = nullptr;  // SDL_Window
    void* renderer_ = nullptr;   // SDL_Renderer
    void* texture_ = nullptr;    // SDL_Texture
    std::unique_ptr<GLCompositor> compositor_;
    bool capture_ = false;
    std::optional<gfx::Image> captured_;
    std::optional<gfx::Image> layer_;  // the UI layer last uploaded
    std::shared_ptr<ViewportCollector> collector_ = std::make_shared<ViewportCollector>();
    std::vector<std::pair<const ViewportContent*, int>> drawnGenerations_;
    bool viewportsNeedDraw_ = false;
    double pointScale_ = 1;  // desktop units per point where the desktop has no backing scale
    std::string lastViewportError_;
    int textureW_ = 0, textureH_ = 0;
    std::unique_ptr<Window> window_;
    std::vector<Rect> dragRegions_;
    bool needsDraw_ = true;
    bool closing_ = false;
    int draws_ = 0;
    PointerStyle style_ = PointerStyle::arrow;
};

class App {
public:
    // None (and `error` set to one sentence) when the display cannot start.
    static std::unique_ptr<App> start(std::string* error);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // None (and `error` set to one sentence with SDL's reason) when the
    // window cannot be made.
    AppWindow* openWindow(const WindowOptions& options, std::function<View()> root, std::string* error);
    std::vector<AppWindow*> windows() const;
    AppWindow* windowWithId(uint32_t id) const;

    // One turn: waits for events at most `maxWaitSeconds` (less when the main
    // queue has work due sooner or something moves), handles them, runs the
    // main queue's ready work and draws each window that changed, once.
    // False once the app quits or its last window has closed.
    bool runOnce(double maxWaitSeconds);
    void run();
    // Turns the loop for this long (for tests and scripted runs).
    void runFor(double seconds);
    void quit() { quit_ = true; }
    // The desktop asked the app to quit; without it the app quits.
    std::function<void()> onQuitRequest;
    // Safe from any thread.
    void wake();
    // Taps that see every press, key press and scroll in any window, before
    // it is dispatched (a tooltip card closes on any of them). The answer removes it.
    int addEventTap(std::function<void(const InputEvent&)> tap);
    void removeEventTap(int tap);
    // Whether the pointer is hidden now (a view of the focused window asked).
    bool pointerHidden() const { return pointerHidden_; }
    // Whether the input method runs: while a view that takes typed text
    // holds the focus of the window that has the keyboard.
    bool textInputActive() const { return textInputOn_; }

private:
    App();
    void handle(const void* sdlEvent);
    void applyPointer();
    void applyTextInput();
    friend class AppWindow;

    std::vector<std::unique_ptr<AppWindow>> windows_;
    uint32_t wakeEvent_ = 0;
    bool quit_ = false;
    bool pointerHidden_ = false;
    bool textInputOn_ = false;
    std::optional<Rect> textInputRect_;  // desktop units, as last told to SDL
    // The one GL context of the process (SDL_GLContext), made on the first
    // window and made current on each window's surface in turn.
    void* glContext_ = nullptr;
    bool glUnavailable_ = false;
    uint32_t pointerWindow_ = 0;  // the window the pointer was last seen in
    uint16_t modifiers_ = 0;      // SDL's key modifier state from the last key event
    std::vector<void*> cursors_;  // SDL_Cursor by PointerStyle
    void* appliedCursor_ = nullptr;
    int nextTap_ = 0;
    std::map<int, std::function<void(const InputEvent&)>> taps_;
};

}  // namespace morvo::ui
