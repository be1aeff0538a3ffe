// Sketching through the real input path: presses and releases handed to the
// hosted 3-D view in a borderless window draw a line and a rectangle, the
// view's centre unprojects onto the sketch plane, and clicks queued to a
// titled window that hosts the main window's content reach the sketch too.
#include "proofs/ModellingProofsC.h"

#include "platform/ui/core/Window.h"
#include "platform/ui/host_sdl/App.h"
#include "proofs/ChainSteps.h"
#include "proofs/FixedFacts.h"
#include "platform/defaults/UserDefaults.h"
#include "ui/viewport/HeadlessDocument.h"
#include "ui/viewport/ViewportView.h"
#include "ui/window/MainWindowContent.h"

namespace morvo {

using namespace chainsteps;

namespace {

inline constexpr const char* kRoutedClicks = "window-routed clicks through the full interface stack draw";

// Closes the windows it was given on every way out of the proof, and lets
// the loop take the closes.
struct WindowsClosed {
    ui::App& app;
    std::vector<ui::AppWindow*> windows;
    void close() {
        if (windows.empty()) return;
        for (ui::AppWindow* window : windows) window->close();
        windows.clear();
        app.runOnce(0);
    }
    ~WindowsClosed() { close(); }
};

std::int64_t lineCount(Document& document) {
    auto sketch = editedSketch(document);
    return sketch ? static_cast<std::int64_t>(sketch->lines.get().size()) : 0;
}

ui::InputEvent pointerEvent(ui::InputEvent::Kind kind, ui::Point at) {
    ui::InputEvent e;
    e.kind = kind;
    e.location = at;
    e.button = ui::PointerButton::left;
    e.buttonNumber = 1;
    e.clicks = 1;
    return e;
}

// A press and a release at the window point, handed straight to the view.
void clickView(ui::Window& window, ui::Node* view, ui::Point at) {
    window.deliver(view, pointerEvent(ui::InputEvent::Kind::down, at));
    window.deliver(view, pointerEvent(ui::InputEvent::Kind::up, at));
}

// A press and a release at the window point, queued as the desktop's own;
// false, with one failing check, when an event cannot be made.
bool clickWindow(ui::AppWindow& window, ui::Point at) {
    std::string error;
    for (const ui::RawEvent& e : {ui::RawEvent{.kind = ui::RawEvent::Kind::motion, .location = at},
                                  ui::RawEvent{.kind = ui::RawEvent::Kind::button, .location = at, .button = 1},
                                  ui::RawEvent{.kind = ui::RawEvent::Kind::button, .location = at, .button = 1,
                                               .down = false}})
        if (!window.post(e, &error)) {
            check(false, "event path: a click cannot be made — " + error);
            return false;
        }
    return true;
}

void viewPart(ui::App& app, const DocumentServices& services) {
    auto made = makeHeadlessDocument(makeHeadlessRenderer, services);
    Document& document = *made.document;
    if (!document.rebuildState.rebuildsSynchronously.get()) document.rebuildState.rebuildsSynchronously.set(true);

    ui::WindowOptions options;
    options.size = {800, 600};
    options.style = ui::WindowStyle::borderless;
    std::string error;
    ui::AppWindow* window = app.openWindow(
        options, [renderer = made.renderer, doc = made.document] { return ViewportView(renderer, doc); }, &error);
    if (!window) return check(false, "event path: no window can be made — " + error);
    WindowsClosed closed{app, {window}};
    app.runOnce(0);
    ui::Node* view =
        window->window().find([](const ui::Node& node) { return interactiveViewportOf(const_cast<ui::Node*>(&node)); });
    InteractiveViewport* interactive = interactiveViewportOf(view);
    if (!interactive) return check(false, "event path: the window hosts the 3-D view");

    document.addSketch(datum(SketchPlane::Base::xy));
    check(document.mode() == Document::Mode::sketching, "the new sketch enters sketch mode");
    check(document.controller().tool.get() == SketchTool::line, "with the line tool armed");

    ui::Window& content = window->window();
    const std::int64_t beforeLine = lineCount(document);
    clickView(content, view, {400, 300});
    clickView(content, view, {500, 300});
    checkEqual(lineCount(document), beforeLine + 1, "two clicks through the real event path draw a line");

    ui::KeyEvent escape;
    escape.key = ui::Key::escape;
    view->keyDown(escape);
    document.controller().setTool(SketchTool::rectangle);
    const std::int64_t beforeRectangle = lineCount(document);
    clickView(content, view, {300, 200});
    clickView(content, view, {450, 350});
    checkEqual(lineCount(document), beforeRectangle + 4, "two clicks with the rectangle tool draw four sides");

    const double scale = window->backingScale();
    const Float2 drawable = interactive->drawableSize();
    auto sketch = editedSketch(document);
    const bool unprojects =
        sketch && made.renderer->sketchPlanePoint({static_cast<float>(400 * scale), static_cast<float>(300 * scale)},
                                                  drawable.x, drawable.y, sketch->plane.get());
    check(unprojects, "the view centre unprojects onto the plane");
}

// The document window's whole content, on settings of its own so the proof
// never touches the user's.
ui::View mainWindowContent(std::shared_ptr<Document> document, std::shared_ptr<ViewportRenderer> renderer) {
    auto toast = std::make_shared<std::optional<std::string>>();
    ContentView content;
    content.renderer = std::move(renderer);
    content.document = std::move(document);
    content.toast = {[toast] { return *toast; }, [toast](const std::optional<std::string>& m) { *toast = m; }};
    content.settings = makeMemoryUserDefaults();
    return content.view();
}

void windowPart(ui::App& app, const DocumentServices& services) {
    auto made = makeHeadlessDocument(makeHeadlessRenderer, services);
    Document& document = *made.document;
    if (!document.rebuildState.rebuildsSynchronously.get()) document.rebuildState.rebuildsSynchronously.set(true);

    ui::WindowOptions options;
    options.title = "Morvo";
    options.size = {1200, 800};
    options.style = ui::WindowStyle::decorated;
    std::string error;
    ui::AppWindow* window = app.openWindow(
        options, [renderer = made.renderer, doc = made.document] { return mainWindowContent(doc, renderer); }, &error);
    if (!window) return check(false, "event path: no window can be made — " + error);
    WindowsClosed closed{app, {window}};
    window->show();
    window->raise();
    window->window().update();

    app.runFor(0.3);
    document.addSketch(datum(SketchPlane::Base::xy));
    app.runFor(0.2);
    if (!clickWindow(*window, {500, 300})) return;
    app.runFor(0.05);
    if (!clickWindow(*window, {700, 300})) return;
    app.runFor(0.05);
    checkEqual(lineCount(document), 1, kRoutedClicks);
}

}  // namespace

void sketchEventPathProof(const DocumentServices& services) {
    std::string error;
    auto app = ui::App::start(&error);
    if (!app) return check(false, "event path: no window can be made — " + error);
    viewPart(*app, services);
    windowPart(*app, services);
}

void sketchEntrySuite(Document*, const DocumentServices& services) { sketchEventPathProof(services); }

}  // namespace morvo
