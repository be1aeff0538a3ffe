// ui_demo: shows the toolkit's pieces on their own.
//   ui_demo SCENE [--png FILE] [--dark] [--width W] [--height H] [--scale S]
//                 [--layout FILE] [--events FILE] [--at S] [--trace] [--window]
//   scenes: titlebar; timeline [--features KIND[:failed|:suppressed|:editing],…]
//                              [--rollback N] [--reason TEXT];
//           strip --groups NAME:FULL/COMPACT,… (stand-in groups whose whole
//                 width is FULL points at full density and COMPACT at the compact one)
//           rail [--side S] [--current TAB] [--collapsed] [--home] (the workspace rail
//                 standing in a 600-point window; "hover"/"click" its rows),
//           card [--title T] (a command card with its header in the card slot),
//           symbols [--names NAME,…] (every registry name, or those; the layout tells
//                 for each whether it drew the placeholder),
//           ribbon-label --title T --symbol S [--density full|tight|icons|dense] [--disabled],
//           units-label --unit U [--density D], anchors --names NAME,… (prints where
//                 each name's anchor resolved; a later publisher of a name wins)
//   text --font F --text T prints how many glyphs no face could draw.
//   cube --azimuth A --elevation E (the view cube in its 104-point square; --trace
//         prints "view NAME" for a clicked face or the home button)
//   axis --azimuth A --elevation E (the axis indicator in its 66-point square; the
//         host's camera rule applied to a camera; --trace prints "snap X" and
//         "orbit DX DY"; the event "drag X Y DX1,DY1 …" makes one drag)
//   timeline-view [--interval S] [--date ISO] [--reduce-motion] [-UIProof] (a drawing
//         on a timeline; the layout's "updates" counts its updates, "time" the
//         seconds since it started and "date" its date)
//   taps (a canvas choosing between a single and a double tap: --trace prints
//         "single tap" and "double tap", the layout counts them)
//   collections: cards [--light] [--lift] [--count N] [--title T] [--no-image] (picture
//                  cards in their adaptive grid; --trace prints "action TITLE" on a click),
//                grid --columns N|adaptive --min W [--max W] --spacing S --count N,
//                fits --height H --child-heights A,B (ViewThatFits), list --count N (a lazy
//                list; the event "scroll-to I" brings row I into view)
//   text inputs: textfield [--secure] [--number MIN-MAX] [--separator C] (a focused field; with
//                  --number a number field showing MIN to MAX fraction digits with the decimal
//                  separator C; the report prints "value …", a secure field only whether it
//                  holds a secret), notes-sheet [--notes A|B] (the general notes sheet over
//                  those notes), make-block-sheet [--selection none|some]; with --trace the
//                  sheets print their document calls, "close" and "toast TEXT". The events
//                  "compose TEXT CURSOR", "commit TEXT" and "clipboard TEXT" drive the input
//                  method and the clipboard.
//   start scenes: start [--drafts N] [--draft-source] [--projects NAME:SUMMARY,…] [--recents FILE,…]
//                  [--resume TITLE] [--no-upgrade] [--guide-new] [--app-version TEXT] [--light] (the
//                  dark start page, or with --light the light one, from a made-up record; --trace prints each action and its argument; a
//                  recent FILE starting with "!" is removed after it is noted, so it needs
//                  permission; --app-version stands in for the build's version text),
//                 project-sheet --folder F [--no-new-part] [--add-current] (the project sheet over
//                  the project in F; --trace prints "onOpen PATH", "onNewPart", "onAddCurrent", "onClose")
//   image --source P --frame WxH --fit|--fill [--source-scale S] (a PNG drawn
//         resizable in a frame of W × H points; S defaults to 2)
//   window scenes: input-probe (a view that prints every event it receives),
//                  chrome [--decorated] (title bar, a viewport host in the middle, timeline;
//                  also with --png; its model knows "model viewport-redraw"),
//                  two-windows (a probe in each of two windows)
//   app scenes: app-menus (the application's content and menus; F10 shows the bar),
//               menu --items FILE (a menu tree from JSON, opened under its button),
//               startup-failure [--reason TEXT]
//   modal scenes: beta-sheet (the pre-release notice as the window's sheet while it is
//                   due; --trace prints "onDismiss" and the settings written),
//                 alert --title T [--message M] [--info I]
//                 settings [--unit U] (the settings sheet over a stand-in window; --trace
//                   prints "onClose", "unit U", "fastener sizes" and the settings written),
//                 controls (a form of every control; --trace prints each value chosen)
//                   --button TITLE[:default|:cancel|:destructive][:key=K]… [--field PLACEHOLDER]
//                   (run modally; the events are its loop's turns, and it prints
//                   "ANSWER TITLE" ("NO ANSWER" when no button answered) and
//                   "FIELD TEXT"; a --layout or --png is taken when the events run out)
//   --responder cancel|answer=TITLE|path=P answers alerts and file panels at once
//   (with --trace it prints "asked alert TITLE" and "asked panel TITLE").
//   --defaults JSON seeds an in-memory settings store; with --trace each write
//   prints "default KEY VALUE", and the app scenes print "pending KIND", "about",
//   "notice TEXT" and "chose TITLE [PAYLOAD]".
// Without --png and --layout a window opens. Events run through the test
// driver on a virtual clock before the render: the driver's lines (click,
// hover, type, press, wait) and the scene's "model …" lines.
// --inject FILE pushes raw desktop events into the window's queue, through
// the whole dispatch, then ends the run:
//   sdl-button B down|up X Y [clicks=N]   sdl-motion X Y   sdl-wheel DX DY
//   sdl-key NAME down|up [ctrl+alt+shift+super] [repeat]   sdl-text TEXT
//   sdl-focus lost|gained   sdl-close   sdl-pinch M   window N   wait S
//   hover LABEL (a motion to it)   frame (a turn with no event)   model WORDS (the scene's model)
// --screenshot FILE writes the composed window after the events; --stats
// prints what each frame uploaded ("frame N: uploaded X Y W H …|nothing").
// where "@LABEL" may stand for X Y: the centre of the view of that label or id.

#include <algorithm>
#include <cctype>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/gl/GLDevice.h"
#include "platform/gl/GLRenderPass.h"
#include "platform/ui/draw/ImageView.h"
#include "platform/ui/draw/ViewportHost.h"
#include "platform/json/Json.h"
#include "platform/text/NumberText.h"
#include "platform/ui/controls/SystemLook.h"
#include "platform/ui/core/RunFlags.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/host_sdl/App.h"
#include "platform/ui/testing/UiDriver.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/panels/FilePanel.h"
#include "platform/ui/present/Alert.h"
#include "platform/ui/present/Sheet.h"
#include "ui/app/BetaNotice.h"
#include "ui/app/BetaSheet.h"
#include "ui/app/SettingsSheet.h"
#include "ui/window/demo/FormScenes.h"
#include "ui/app/MorvoApp.h"
#include "ui/app/MorvoWindow.h"
#include "ui/window/FakeTimelineDocument.h"
#include "ui/window/FakeTitleBarDocument.h"
#include "ui/window/MorvoTitleBar.h"
#include "ui/window/TimelineBar.h"
#include "ui/window/demo/CollectionScenes.h"
#include "ui/window/demo/StartScenes.h"
#include "ui/viewport/AxisIndicator.h"
#include "ui/viewport/ViewCube.h"
#include "platform/json/IsoDate.h"
#include "platform/ui/anim/TimelineView.h"
#include "platform/ui/core/Gestures.h"
#include "platform/ui/draw/CanvasView.h"
#include "ui/commands/CommandCard.h"
#include "ui/commands/CommandHeader.h"
#include "ui/commands/CommandRail.h"
#include "ui/commands/CommandStrip.h"
#include "ui/commands/FixtureStripGroups.h"
#include "ui/ribbon/RibbonLabel.h"
#include "ui/sheets/FakeTextSheetsDocument.h"
#include "ui/sheets/TextSheets.h"
#include "ui/look/MorvoInk.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/controls/Controls.h"
#include "platform/gfx/text/TextLayout.h"
#include "platform/ui/symbols/Symbols.h"

using namespace morvo;

namespace {

constexpr double kStartTime = 1'800'000'000;

int usage() {
    std::fprintf(stderr,
                 "usage: ui_demo titlebar|timeline|strip|rail|card [--png FILE] [--dark] [--width W] [--height H]"
                 " [--scale S]\n"
                 "               [--layout FILE] [--events FILE] [--at S] [--trace] [--window] [--inject FILE]\n"
                 "       ui_demo input-probe|chrome|two-windows --window [--inject FILE] [--trace] [--decorated]\n"
                 "               timeline: [--features KIND[:failed|:suppressed|:editing],...] [--rollback N]"
                 " [--reason TEXT]\n"
                 "               strip: [--groups NAME:FULL/COMPACT,...]\n"
                 "               rail: [--side S] [--current TAB] [--collapsed] [--home]   card: [--title T]\n"
                 "       ui_demo symbols [--names NAME,...] | ribbon-label --title T --symbol S [--density D]"
                 " [--disabled]\n"
                 "               | units-label --unit U [--density D] | anchors --names NAME,... [the options above]\n"
                 "       ui_demo text --font FAMILY --text TEXT\n"
                 "       ui_demo axis|cube [--azimuth A] [--elevation E] | timeline-view [--interval S] [--date ISO]"
                 " [--reduce-motion] | taps [the options above]\n"
                 "       ui_demo textfield [--secure] [--number MIN-MAX] [--separator C] | notes-sheet [--notes A|B]\n"
                 "               | make-block-sheet [--selection none|some] [the options above]\n"
                 "       ui_demo app-menus|menu --items FILE|startup-failure [--reason TEXT] [--defaults JSON]"
                 " [--trace] …\n"
                 "       ui_demo beta-sheet [--dark] | alert --title T [--message M] [--info I]"
                 " --button TITLE[:default|:cancel|:destructive][:key=K]… [--field PLACEHOLDER]\n"
                 "               [--responder cancel|answer=TITLE|path=P] [the options above]\n"
                 "       ui_demo settings [--unit U] | controls [the options above]\n"
                 "       ui_demo start [--drafts N] [--draft-source] [--projects NAME:SUMMARY,...] [--recents FILE,...]"
                 " [--resume TITLE] [--no-upgrade] [--guide-new] [--app-version TEXT] [--light]\n"
                 "               | project-sheet --folder F [--no-new-part] [--add-current] [the options above]\n");
    return 2;
}

int fail(const std::string& sentence) {
    std::fprintf(stderr, "ui_demo: %s\n", sentence.c_str());
    return 1;
}

void say(bool on, const std::string& line) {
    if (on) std::printf("%s\n", line.c_str());
}

std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) out.push_back(part);
    return out;
}

// A whole number from `text` within [low, high], or none.
std::optional<long long> wholeNumber(const std::string& text, long long low, long long high) {
    auto v = readNumber(text);
    if (!v || *v != std::floor(*v) || *v < double(low) || *v > double(high)) return std::nullopt;
    return static_cast<long long>(*v);
}

struct Scene {
    std::function<ui::View()> root;
    double height = 44;
    // Runs a "model …" event; false with a sentence when it cannot.
    std::function<bool(const std::vector<std::string>& words, double now, std::string* error)> model;
    // Prints what the scene learnt from its layout, after the events.
    std::function<void()> report;
};

// Parses "ctrl+shift"-style modifier words; false on an unknown word.
bool readModifiers(const std::string& text, ui::Modifiers& m) {
    for (const auto& word : split(text, '+')) {
        if (word == "ctrl")
            m.ctrl = true;
        else if (word == "alt")
            m.alt = true;
        else if (word == "shift")
            m.shift = true;
        else if (word == "super")
            m.super = true;
        else
            return false;
    }
    return true;
}

// Runs the raw events of `file` through the windows' queues, one line at a
// time; false with a sentence naming the line when one cannot run.
bool inject(ui::App& app, const std::vector<ui::AppWindow*>& windows, const std::string& file, std::string* error,
            const std::function<bool(const std::vector<std::string>&, std::string*)>& model) {
    std::string text;
    try {
        text = readFile(file, settingsReadLimit);
    } catch (const std::exception& e) {
        *error = std::string("Could not read the injected events: ") + e.what();
        return false;
    }
    ui::AppWindow* target = windows.front();
    int lineNumber = 0;
    app.runOnce(0);
    for (std::string line : split(text, '\n')) {
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        auto w = split(line, ' ');
        auto bad = [&](const std::string& why) {
            *error = cformat("inject line %d: %s", lineNumber, why.c_str());
            return false;
        };
        // X Y, or "@LABEL": the centre of that view in the target window.
        auto location = [&](size_t at, gfx::Point& p) {
            if (at < w.size() && !w[at].empty() && w[at][0] == '@') {
                std::string key = line.substr(line.find('@') + 1);
                if (auto clicks = key.find(" clicks="); clicks != std::string::npos) key.resize(clicks);
                target->window().update();
                ui::Node* n = target->window().find(
                    [&](const ui::Node& n) { return n.accessibilityLabel == key || n.testId == key; });
                if (!n) return false;
                p = n->frame.center();
                return true;
            }
            auto x = at + 1 < w.size() ? readNumber(w[at]) : std::nullopt;
            auto y = at + 1 < w.size() ? readNumber(w[at + 1]) : std::nullopt;
            if (!x || !y) return false;
            p = {*x, *y};
            return true;
        };
        ui::RawEvent e;
        std::string verb = w[0];
        if (verb == "sdl-button") {
            e.kind = ui::RawEvent::Kind::button;
            auto b = w.size() > 2 ? wholeNumber(w[1], 1, 255) : std::nullopt;
            if (!b || (w[2] != "down" && w[2] != "up") || !location(3, e.location))
                return bad("a button is \"sdl-button B down|up X Y [clicks=N]\" or \"… @LABEL\".");
            e.button = int(*b);
            e.down = w[2] == "down";
            if (auto c = line.find("clicks="); c != std::string::npos) {
                auto n = wholeNumber(line.substr(c + 7), 1, 255);
                if (!n) return bad("clicks= needs a whole number from 1 to 255.");
                e.clicks = int(*n);
            }
        } else if (verb == "sdl-motion") {
            e.kind = ui::RawEvent::Kind::motion;
            if (!location(1, e.location)) return bad("a motion is \"sdl-motion X Y\" or \"sdl-motion @LABEL\".");
        } else if (verb == "sdl-wheel") {
            e.kind = ui::RawEvent::Kind::wheel;
            auto dx = w.size() == 3 ? readNumber(w[1]) : std::nullopt;
            auto dy = w.size() == 3 ? readNumber(w[2]) : std::nullopt;
            if (!dx || !dy) return bad("a wheel is \"sdl-wheel DX DY\".");
            e.delta = {*dx, *dy};
            e.location = target->window().pointerLocation().x < 0 ? gfx::Point{1, 1}
                                                                   : target->window().pointerLocation();
        } else if (verb == "sdl-key") {
            e.kind = ui::RawEvent::Kind::key;
            if (w.size() < 3 || (w[2] != "down" && w[2] != "up"))
                return bad("a key is \"sdl-key NAME down|up [ctrl+alt+shift+super] [repeat]\".");
            e.keyName = w[1];
            e.down = w[2] == "down";
            for (size_t i = 3; i < w.size(); ++i) {
                if (w[i] == "repeat")
                    e.repeat = true;
                else if (!readModifiers(w[i], e.modifiers))
                    return bad("\"" + w[i] + "\" is not a modifier (ctrl, alt, shift, super).");
            }
        } else if (verb == "sdl-text" && w.size() > 1) {
            e.kind = ui::RawEvent::Kind::text;
            e.text = line.substr(9);
        } else if (verb == "sdl-focus" && w.size() == 2 && (w[1] == "lost" || w[1] == "gained")) {
            e.kind = ui::RawEvent::Kind::focus;
            e.down = w[1] == "gained";
        } else if (verb == "sdl-close" && w.size() == 1) {
            e.kind = ui::RawEvent::Kind::close;
        } else if (verb == "sdl-pinch" && w.size() == 2 && readNumber(w[1])) {
            e.kind = ui::RawEvent::Kind::pinch;
            e.magnification = *readNumber(w[1]);
        } else if (verb == "window" && w.size() == 2) {
            auto n = wholeNumber(w[1], 1, static_cast<long long>(windows.size()));
            if (!n) return bad(cformat("there are windows 1 to %zu.", windows.size()));
            target = windows[size_t(*n - 1)];
            continue;
        } else if (verb == "hover" && w.size() > 1) {
            e.kind = ui::RawEvent::Kind::motion;
            line = "hover @" + line.substr(6);
            w = split(line, ' ');
            if (!location(1, e.location)) return bad("nothing is labelled \"" + line.substr(7) + "\".");
        } else if (verb == "frame" && w.size() == 1) {
            app.runOnce(0);
            continue;
        } else if (verb == "model") {
            std::string why;
            if (!model || !model(w, &why)) return bad(model ? why : "this scene has no model.");
            app.runOnce(0);
            continue;
        } else if (verb == "wait" && w.size() == 2) {
            auto sec = readNumber(w[1]);
            if (!sec || !(*sec >= 0) || *sec > 600) return bad("a wait needs 0 to 600 seconds.");
            app.runFor(*sec);
            continue;
        } else {
            return bad("unknown event \"" + line + "\".");
        }
        std::string why;
        if (!target->post(e, &why)) return bad(why);
        app.runOnce(0);
    }
    app.runFor(0.05);
    return true;
}

// Stands in for the model's picture until the renderer draws there: the
// viewport's clear colour with one coloured square in its lower left.
class DemoViewport final : public ui::ViewportContent {
public:
    static constexpr std::array<float, 4> clearColour{14 / 255.f, 15 / 255.f, 19 / 255.f, 1};
    static constexpr std::array<float, 4> squareColour{10 / 255.f, 132 / 255.f, 1, 1};

    bool drawOnDevice(const ui::ViewportArea& area, std::string* error) override {
        if (!device_) device_ = GLDevice::adoptCurrent(nullptr, error);
        if (!device_) return false;
        paint(*device_, area.x, area.drawableHeight - area.y - area.height, area.width, area.height);
        return true;
    }
    // Drawn once on the headless device, at the size of a 1440 × 900 picture.
    std::shared_ptr<const gfx::Image> lastPicture() const override {
        if (picture_ || tried_) return picture_;
        tried_ = true;
        auto device = GLDevice::makeHeadless(nullptr);
        auto target = device ? GLRenderTarget::make(*device, 1440, 900) : nullptr;
        if (!target) return nullptr;
        {
            GLRenderPass pass(*target, clearColour);
            paint(*device, 0, 0, 1440, 900);
        }
        // The target reads top row first.
        std::vector<uint8_t> rows = target->readPixels();
        std::vector<uint8_t> flipped(rows.size());
        for (int y = 0; y < 900; ++y)
            std::copy_n(rows.begin() + ptrdiff_t(y) * 1440 * 4, 1440 * 4, flipped.begin() + ptrdiff_t(899 - y) * 1440 * 4);
        if (auto img = gfx::Image::fromReadback(flipped, 1440, 900, 2))
            picture_ = std::make_shared<gfx::Image>(std::move(*img));
        return picture_;
    }

private:
    // x, y: the lower left corner, rows counted from the bottom.
    static void paint(GLDevice& device, int x, int y, int w, int h) {
        device.clearPixels(x, y, w, h, clearColour);
        int side = std::min(w, h) / 4;
        device.clearPixels(x + w / 8, y + h / 8, side, side, squareColour);
    }
    std::shared_ptr<GLDevice> device_;
    mutable std::shared_ptr<const gfx::Image> picture_;
    mutable bool tried_ = false;
};

// The chrome scene's model: the viewport asks to be drawn again.
bool chromeModel(ui::ViewportContent& viewport, const std::vector<std::string>& w, std::string* error) {
    if (w.size() == 2 && w[1] == "viewport-redraw") {
        viewport.setNeedsRedraw();
        return true;
    }
    *error = "The chrome's model knows \"model viewport-redraw\".";
    return false;
}

std::string describeFrame(int n, const ui::AppWindow::FrameStats& f) {
    std::string line = cformat("frame %d: uploaded", n);
    for (const auto& r : f.uploaded)
        line += cformat(" %ld %ld %ld %ld", std::lround(r.x), std::lround(r.y), std::lround(r.width),
                        std::lround(r.height));
    if (f.uploaded.empty()) line += " nothing";
    if (f.viewportsDrawn) line += ", viewport drawn";
    if (!f.presented) line += ", not shown";
    return line;
}

// A full-window view that prints every event it receives.
ui::View inputProbe(std::string prefix) {
    return ui::EventCatcher([prefix](const ui::InputEvent& e) {
               std::printf("%s%s\n", prefix.c_str(), ui::describe(e).c_str());
               std::fflush(stdout);
               return true;
           })
        .testId("probe");
}

// Settings in memory that print each write when traced.
class TracedDefaults final : public UserDefaults {
public:
    TracedDefaults(std::shared_ptr<UserDefaults> inner, bool trace) : inner_(std::move(inner)), trace_(trace) {}
    std::optional<Json> value(const std::string& key) const override { return inner_->value(key); }
    void setValue(const std::string& key, Json value) override {
        std::string shown = value.is_string() ? value.get<std::string>() : writeCompactJson(value);
        inner_->setValue(key, std::move(value));
        say(trace_, "default " + key + " " + shown);
    }
    void remove(const std::string& key) override { inner_->remove(key); }

private:
    std::shared_ptr<UserDefaults> inner_;
    bool trace_;
};

// "ctrl+d" or "Return" as a key chord; none when it names no key.
std::optional<ui::KeyChord> readKeyChord(const std::string& text) {
    auto words = split(text, '+');
    std::string chord;
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        std::string w = words[i];
        std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (w == "ctrl" || w == "alt" || w == "shift" || w == "super")
            chord += std::string(1, char(std::toupper(w[0]))) + w.substr(1) + "+";
        else
            return std::nullopt;
    }
    std::string key = words.empty() ? std::string() : words.back();
    if (!key.empty()) key[0] = char(std::toupper(static_cast<unsigned char>(key[0])));
    return ui::parseKeyChord(chord + key);
}

// "TITLE[:default|:cancel|:destructive][:key=K]"; false with a sentence when a suffix is wrong.
bool readAlertButton(const std::string& text, ui::AlertButton& button, std::string* error) {
    auto parts = split(text, ':');
    while (parts.size() > 1) {
        const std::string& last = parts.back();
        if (last == "default")
            button.role = ui::ButtonRole::defaultAction;
        else if (last == "cancel")
            button.role = ui::ButtonRole::cancel;
        else if (last == "destructive")
            button.role = ui::ButtonRole::destructive;
        else if (last.rfind("key=", 0) == 0) {
            button.key = readKeyChord(last.substr(4));
            if (!button.key) {
                *error = "The key " + last.substr(4) + " names no key (as ctrl+d).";
                return false;
            }
        } else
            break;
        parts.pop_back();
    }
    for (size_t i = 0; i < parts.size(); ++i) button.title += (i ? ":" : "") + parts[i];
    if (button.title.empty()) {
        *error = "A button needs a title.";
        return false;
    }
    return true;
}

// A menu tree from JSON: an array of items, each an object with "title" and
// optionally "kind" (action, header, text, separator, submenu), "subtitle",
// "shortcut", "enabled", "checked", "destructive", "help", "icon", "payload"
// and "items".
ui::Menu menuFromJson(const Json& items, const std::string& path, bool trace) {
    if (!items.is_array()) throw std::runtime_error(path + " must be an array of menu items.");
    ui::Menu out;
    for (size_t i = 0; i < items.size(); ++i) {
        const Json& j = items[i];
        std::string at = cformat("%s[%zu]", path.c_str(), i);
        requireJsonObject(j, at);
        auto text = [&](const char* key) {
            const Json* v = jsonMember(j, key);
            return v ? readJsonText(*v, at + "." + key) : std::string();
        };
        auto flag = [&](const char* key, bool fallback) {
            const Json* v = jsonMember(j, key);
            return v ? readJsonBool(*v, at + "." + key) : fallback;
        };
        ui::MenuItem item;
        std::string kind = text("kind");
        if (kind.empty() || kind == "action")
            item.kind = ui::MenuItem::Kind::action;
        else if (kind == "header")
            item.kind = ui::MenuItem::Kind::header;
        else if (kind == "text")
            item.kind = ui::MenuItem::Kind::text;
        else if (kind == "separator")
            item.kind = ui::MenuItem::Kind::separator;
        else if (kind == "submenu")
            item.kind = ui::MenuItem::Kind::submenu;
        else
            throw std::runtime_error(at + ".kind must be action, header, text, separator or submenu.");
        item.title = text("title");
        item.subtitle = text("subtitle");
        item.shortcut = text("shortcut");
        item.help = text("help");
        item.icon = text("icon");
        item.payload = text("payload");
        item.enabled = flag("enabled", true);
        item.checked = flag("checked", false);
        if (flag("destructive", false)) item.role = ui::MenuItem::Role::destructive;
        if (const Json* sub = jsonMember(j, "items")) item.items = menuFromJson(*sub, at + ".items", trace);
        std::string title = item.title;
        item.action = [trace, title](const std::string& payload) {
            say(trace, "chose " + title + (payload.empty() ? "" : " " + payload));
        };
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

// Runs the alert modally; each turn of its loop runs the next events line.
// When they run out the layout and picture are taken and the loop ends.
int runAlert(ui::UiDriver& driver, const ui::Alert& alert, const std::string& eventsFile,
             const std::string& layoutFile, const std::string& png, double scale) {
    std::vector<std::string> lines;
    if (!eventsFile.empty()) {
        try {
            lines = split(readFile(eventsFile, settingsReadLimit), '\n');
        } catch (const std::exception& e) {
            return fail(std::string("Could not read the events: ") + e.what());
        }
    }
    size_t next = 0;
    bool taken = false;
    std::string failed;
    auto take = [&] {
        if (taken) return;
        taken = true;
        driver.settle(60);
        try {
            if (!layoutFile.empty()) writeFileAtomically(layoutFile, writeJson(driver.layout()));
            if (!png.empty()) {
                auto image = driver.render(scale);
                std::string error;
                if (!image)
                    failed = "The alert did not render.";
                else if (!image->writePng(png, &error))
                    failed = error;
                else
                    std::printf("%s: %d × %d pixels\n", png.c_str(), image->width(), image->height());
            }
        } catch (const std::exception& e) {
            failed = std::string("Could not write the layout: ") + e.what();
        }
    };
    ui::ModalLoop previous = ui::setModalLoop({[&driver] { return &driver.window(); }, [&]() -> bool {
        while (next < lines.size()) {
            std::string line = lines[next++];
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::string error;
            if (!driver.run(line, &error)) {
                failed = cformat("events line %zu: %s", next, error.c_str());
                return false;
            }
            return true;
        }
        take();
        return false;
    }});
    ui::AlertAnswer answer = alert.runModal(&driver.window());
    ui::setModalLoop(previous);
    take();
    if (!failed.empty()) return fail(failed);
    std::printf("%s\n", answer.answered() ? ("ANSWER " + answer.button).c_str() : "NO ANSWER");
    if (alert.field) std::printf("FIELD %s\n", answer.field.c_str());
    return 0;
}

int main(int argc, char** argv) {
    ui::RunFlags::setCurrent(ui::RunFlags::parse(argc, argv));
    if (argc < 2) return usage();
    std::string sceneName = argv[1];
    bool windowScene = sceneName == "input-probe" || sceneName == "chrome" || sceneName == "two-windows";
    bool imageScene = sceneName == "image";
    bool textScene = sceneName == "textfield" || sceneName == "notes-sheet" || sceneName == "make-block-sheet";
    bool appScene = sceneName == "app-menus" || sceneName == "menu" || sceneName == "startup-failure";
    bool ribbonScene = sceneName == "symbols" || sceneName == "ribbon-label" || sceneName == "units-label" ||
                       sceneName == "anchors";
    bool canvasScene =
        sceneName == "axis" || sceneName == "cube" || sceneName == "timeline-view" || sceneName == "taps";
    bool collectionScene = demo::isCollectionScene(sceneName);
    bool startScene = demo::isStartScene(sceneName);
    bool modalScene = sceneName == "beta-sheet" || sceneName == "alert" || sceneName == "settings" ||
                      sceneName == "controls";
    if (!canvasScene && !collectionScene && !startScene && sceneName != "titlebar" && sceneName != "timeline" && sceneName != "strip" && sceneName != "text" &&
        sceneName != "rail" && sceneName != "card" && !windowScene && !appScene && !ribbonScene && !imageScene &&
        !textScene && !modalScene)
        return usage();

    std::vector<std::string> collectionOptions, startOptions;
    std::string png, layoutFile, eventsFile, injectFile, features, reason = "This feature did not build.";
    std::string defaultsJson, itemsFile, groupsText = "SKETCH:160/110,CREATE:260/170,MODIFY:220/150";
    bool reasonGiven = false;
    std::string names, title, symbol, unitName, fontFamily, sampleText;
    bool namesGiven = false, disabled = false, railCollapsed = false, railAtHome = false;
    std::string railSide = "parts", railCurrent;
    RibbonDensity density = RibbonDensity::full;
    bool dark = false, trace = false, window = false, decorated = false, stats = false;
    std::string screenshot, sourceFile;
    std::optional<gfx::Size> imageFrame;
    std::optional<ui::ContentMode> imageMode;
    double sourceScale = 2;
    bool secure = false, selectionSome = false;
    std::optional<std::pair<int, int>> fractionDigits;
    std::string separator = ".", notesText;
    double width = 1440, scale = 2;
    std::optional<double> height, at;
    std::optional<long long> rollback;
    double azimuth = -0.7853981634, elevation = 0.4487989505, interval = 1.0 / 30, startDate = kStartTime;
    bool reduceMotion = false;
    std::string responder, alertError;
    ui::Alert alert;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        auto number = [&](double low, double high, const char* sentence, double& out) {
            auto v = readNumber(argv[++i]);
            if (!v || !(*v >= low) || !(*v <= high)) return false;
            out = *v;
            (void)sentence;
            return true;
        };
        if (a == "--png" && hasValue)
            png = argv[++i];
        else if (a == "--layout" && hasValue)
            layoutFile = argv[++i];
        else if (a == "--events" && hasValue)
            eventsFile = argv[++i];
        else if (a == "--dark")
            dark = true;
        else if (a == "--trace")
            trace = true;
        else if (a == "--window")
            window = true;
        else if (a == "--inject" && hasValue)
            injectFile = argv[++i];
        else if (a == "--decorated")
            decorated = true;
        else if (a == "--stats")
            stats = true;
        else if (a == "--screenshot" && hasValue)
            screenshot = argv[++i];
        else if (imageScene && a == "--source" && hasValue)
            sourceFile = argv[++i];
        else if (imageScene && (a == "--fit" || a == "--fill"))
            imageMode = a == "--fit" ? ui::ContentMode::fit : ui::ContentMode::fill;
        else if (imageScene && a == "--source-scale" && hasValue) {
            if (!number(0.25, 8, "", sourceScale)) return fail("The source scale must be a number from 0.25 to 8.");
        } else if (imageScene && a == "--frame" && hasValue) {
            auto parts = split(argv[++i], 'x');
            auto fw = parts.size() == 2 ? readNumber(parts[0]) : std::nullopt;
            auto fh = parts.size() == 2 ? readNumber(parts[1]) : std::nullopt;
            if (!fw || !fh || !(*fw >= 1 && *fw <= 16000) || !(*fh >= 1 && *fh <= 16000))
                return fail("The frame is W x H points, as 700x300, each 1 to 16000.");
            imageFrame = gfx::Size{*fw, *fh};
        }
        else if (a.rfind("-UIProof", 0) == 0)
            continue;  // the run flags decide what it means
        else if ((sceneName == "axis" || sceneName == "cube") && (a == "--azimuth" || a == "--elevation") && hasValue) {
            if (!number(-1000, 1000, "", a == "--azimuth" ? azimuth : elevation))
                return fail("An angle is a number of radians.");
        } else if (sceneName == "timeline-view" && a == "--interval" && hasValue) {
            if (!number(0.001, 60, "", interval)) return fail("The interval must be a number of seconds from 0.001 to 60.");
        } else if (sceneName == "timeline-view" && a == "--date" && hasValue) {
            auto date = readIsoDate(argv[++i]);
            if (!date) return fail("The date must read like 2026-12-18T10:00:00Z.");
            startDate = double(date->time_since_epoch().count());
        } else if (sceneName == "timeline-view" && a == "--reduce-motion")
            reduceMotion = true;
        else if (a == "--width" && hasValue) {
            if (!number(1, 16000, "", width)) return fail("The width must be a number of points from 1 to 16000.");
        } else if (a == "--height" && hasValue) {
            double h = 0;
            if (!number(1, 16000, "", h)) return fail("The height must be a number of points from 1 to 16000.");
            height = h;
        } else if (a == "--scale" && hasValue) {
            if (!number(0.25, 8, "", scale)) return fail("The scale must be a number from 0.25 to 8.");
        } else if (a == "--at" && hasValue) {
            double s = 0;
            if (!number(0, 600, "", s)) return fail("The time after the last event must be 0 to 600 seconds.");
            at = s;
        } else if (sceneName == "strip" && a == "--groups" && hasValue)
            groupsText = argv[++i];
        else if (sceneName == "timeline" && a == "--features" && hasValue)
            features = argv[++i];
        else if (sceneName == "timeline" && a == "--rollback" && hasValue) {
            rollback = wholeNumber(argv[++i], 0, 1'000'000);
            if (!rollback) return fail("The rollback index must be a whole number of 0 or more.");
        } else if ((sceneName == "timeline" || sceneName == "startup-failure") && a == "--reason" && hasValue) {
            reason = argv[++i];
            reasonGiven = true;
        } else if (a == "--defaults" && hasValue)
            defaultsJson = argv[++i];
        else if (a == "--responder" && hasValue)
            responder = argv[++i];
        else if (sceneName == "alert" && a == "--title" && hasValue)
            alert.title = argv[++i];
        else if (sceneName == "alert" && a == "--message" && hasValue)
            alert.message = argv[++i];
        else if (sceneName == "alert" && a == "--info" && hasValue)
            alert.informativeText = argv[++i];
        else if (sceneName == "alert" && a == "--field" && hasValue)
            alert.field = ui::AlertField{argv[++i], ""};
        else if (sceneName == "alert" && a == "--button" && hasValue) {
            ui::AlertButton button;
            if (!readAlertButton(argv[++i], button, &alertError)) return fail(alertError);
            alert.buttons.push_back(std::move(button));
        }
        else if (sceneName == "menu" && a == "--items" && hasValue)
            itemsFile = argv[++i];
        else if ((sceneName == "symbols" || sceneName == "anchors") && a == "--names" && hasValue) {
            names = argv[++i];
            namesGiven = true;
        } else if (sceneName == "rail" && a == "--side" && hasValue)
            railSide = argv[++i];
        else if (sceneName == "rail" && a == "--current" && hasValue)
            railCurrent = argv[++i];
        else if (sceneName == "rail" && a == "--collapsed")
            railCollapsed = true;
        else if (sceneName == "rail" && a == "--home")
            railAtHome = true;
        else if ((sceneName == "ribbon-label" || sceneName == "card") && a == "--title" && hasValue)
            title = argv[++i];
        else if (sceneName == "ribbon-label" && a == "--symbol" && hasValue)
            symbol = argv[++i];
        else if (sceneName == "ribbon-label" && a == "--disabled")
            disabled = true;
        else if ((sceneName == "units-label" || sceneName == "settings") && a == "--unit" && hasValue)
            unitName = argv[++i];
        else if ((sceneName == "ribbon-label" || sceneName == "units-label") && a == "--density" && hasValue) {
            auto d = ribbonDensityNamed(argv[++i]);
            if (!d) return fail("The density is full, tight, icons or dense.");
            density = *d;
        } else if (sceneName == "textfield" && a == "--secure")
            secure = true;
        else if (sceneName == "textfield" && a == "--number" && hasValue) {
            auto parts = split(argv[++i], '-');
            auto low = parts.size() == 2 ? wholeNumber(parts[0], 0, 15) : std::nullopt;
            auto high = parts.size() == 2 ? wholeNumber(parts[1], 0, 15) : std::nullopt;
            if (!low || !high || *low > *high)
                return fail("--number takes MIN-MAX fraction digits, as 0-2, each 0 to 15.");
            fractionDigits = std::pair{int(*low), int(*high)};
        } else if (sceneName == "textfield" && a == "--separator" && hasValue) {
            separator = argv[++i];
            if (separator.empty() || separator.size() > 4 || std::isdigit(static_cast<unsigned char>(separator[0])) ||
                separator[0] == '-' || separator[0] == '+')
                return fail("The separator is one character that is not a digit or a sign.");
        } else if (sceneName == "notes-sheet" && a == "--notes" && hasValue)
            notesText = argv[++i];
        else if (sceneName == "make-block-sheet" && a == "--selection" && hasValue) {
            std::string v = argv[++i];
            if (v != "none" && v != "some") return fail("The selection is none or some.");
            selectionSome = v == "some";
        } else if (sceneName == "text" && a == "--font" && hasValue)
            fontFamily = argv[++i];
        else if (sceneName == "text" && a == "--text" && hasValue)
            sampleText = argv[++i];
        else if (bool takesValue = false; collectionScene && demo::collectionOption(sceneName, a, &takesValue) &&
                                          (!takesValue || hasValue)) {
            collectionOptions.push_back(a);
            if (takesValue) collectionOptions.push_back(argv[++i]);
        } else if (bool takesValue = false; startScene && demo::startOption(sceneName, a, &takesValue) &&
                                            (!takesValue || hasValue)) {
            startOptions.push_back(a);
            if (takesValue) startOptions.push_back(argv[++i]);
        } else
            return usage();
    }

    // Answers alerts and file panels at once, and says what they asked.
    std::optional<ui::ScopedAlertResponder> alertResponder;
    std::optional<ui::ScopedFilePanelResponder> panelResponder;
    if (!responder.empty()) {
        std::string answer, path;
        if (responder.rfind("answer=", 0) == 0)
            answer = responder.substr(7);
        else if (responder.rfind("path=", 0) == 0)
            path = responder.substr(5);
        else if (responder != "cancel")
            return fail("The responder is cancel, answer=TITLE or path=P.");
        alertResponder.emplace([trace, answer](const ui::Alert& asked) {
            say(trace, "asked alert " + asked.title);
            ui::AlertAnswer chosen = asked.answerTitled(answer);
            return chosen.answered() ? chosen : asked.cancelAnswer();
        });
        panelResponder.emplace([trace, path](const ui::FilePanelRequest& asked) -> std::optional<std::filesystem::path> {
            say(trace, "asked panel " + asked.title);
            if (path.empty()) return std::nullopt;
            return std::filesystem::path(path);
        });
    }

    // The chrome renders offscreen too.
    if (sceneName == "chrome" && !window && !png.empty()) windowScene = false;
    auto viewport = std::make_shared<DemoViewport>();

    if (sceneName == "text") {
        if (fontFamily.empty() || sampleText.empty()) return fail("The text scene needs --font FAMILY and --text TEXT.");
        gfx::TextLayout layout(sampleText, gfx::TextStyle{{fontFamily, 13}});
        std::printf("unknown glyphs: %d\n", layout.unknownGlyphCount());
        for (const auto& file : gfx::FontRegistry::shared().missingFiles())
            std::printf("missing font file: %s\n", file.c_str());
        return 0;
    }

    auto appearance =
        std::make_shared<MorvoTheme::Appearance>(dark ? MorvoTheme::Appearance::dark : MorvoTheme::Appearance::light);
    auto withLook = [appearance, reduceMotion](ui::View v) {
        return v.background(ui::ColorFill(MorvoTheme::palette(*appearance).background))
            .environment(ui::reduceMotionKey, reduceMotion)
            .environment(MorvoTheme::AppearanceKey, *appearance)
            .environment(MorvoTheme::AccentKey, MorvoTheme::accent(MorvoTheme::Side::parts, 0, *appearance));
    };
    // Opens the windows, then either runs the injected events or waits for the user.
    auto runWindows = [&](ui::App& app, const std::vector<ui::AppWindow*>& windows) {
        auto frames = std::make_shared<int>(0);
        if (stats)
            for (ui::AppWindow* w : windows)
                w->onFrame = [frames](const ui::AppWindow::FrameStats& f) {
                    std::printf("%s\n", describeFrame(++*frames, f).c_str());
                    std::fflush(stdout);
                };
        if (injectFile.empty() && screenshot.empty()) {
            app.run();
            return 0;
        }
        std::string error;
        auto model = [&](const std::vector<std::string>& w, std::string* why) {
            if (sceneName != "chrome") {
                *why = "this scene has no model.";
                return false;
            }
            return chromeModel(*viewport, w, why);
        };
        if (!injectFile.empty() && !inject(app, windows, injectFile, &error, model)) return fail(error);
        if (!screenshot.empty()) {
            app.runOnce(0);
            auto shot = windows.front()->screenshot();
            if (!shot) return fail("The window could not be read back.");
            if (!shot->writePng(screenshot, &error)) return fail(error);
            std::printf("%s: %d × %d pixels\n", screenshot.c_str(), shot->width(), shot->height());
        }
        return 0;
    };

    if (windowScene) {
        std::string error;
        auto app = ui::App::start(&error);
        if (!app) return fail(error);
        // The chrome's window is 720 × 450 points: 1440 × 900 pixels at scale 2.
        double w = width == 1440 ? (sceneName == "chrome" ? 720 : 900) : width;
        double h = height.value_or(sceneName == "chrome" ? 450 : 300);
        std::vector<ui::AppWindow*> windows;
        if (sceneName == "chrome") {
            auto titleDoc = std::make_shared<FakeTitleBarDocument>();
            titleDoc->draft = "Wall bracket";
            titleDoc->savedAt = kStartTime - 30;
            titleDoc->undoDepth = 3;
            auto timelineDoc = std::make_shared<FakeTimelineDocument>();
            for (auto kind : {"sketch", "extrude", "fillet"}) timelineDoc->add(*featureKindNamed(kind));
            if (trace) {
                titleDoc->trace = [](const std::string& line) { say(true, line); };
                timelineDoc->trace = [](const std::string& line) { say(true, line); };
            }
            ui::WindowOptions options;
            options.title = "Morvo — chrome";
            options.size = {std::max(w, kTitleBarMinimumWidth), h};
            options.minimumSize = {kTitleBarMinimumWidth, kTitleBarHeight + kTimelineBarHeight};
            options.style = decorated ? ui::WindowStyle::decorated : ui::WindowStyle::borderless;
            // As the offscreen render: scale 2 where the desktop says nothing.
            options.fallbackScale = scale;
            MorvoTitleBar prototype;
            options.buttonsWidth = decorated ? 0 : prototype.windowButtonsWidth;
            options.buttonsHeight = kTitleBarHeight;
            ui::AppWindow* win = app->openWindow(
                options,
                [=] {
                    MorvoTitleBar bar;
                    bar.document = titleDoc;
                    bar.appearance = *appearance;
                    // A decorated window has its buttons in the window manager's frame.
                    if (decorated) bar.windowButtonsWidth = 0;
                    bar.onGoHome = [trace] { say(trace, "onGoHome"); };
                    bar.onOpenPalette = [trace] { say(trace, "onOpenPalette"); };
                    bar.onToggleAppearance = [trace] { say(trace, "onToggleAppearance"); };
                    bar.onSave = [trace] { say(trace, "onSave"); };
                    bar.onRename = [trace](const std::string& name) -> std::optional<std::string> {
                        say(trace, "onRename " + name);
                        return std::nullopt;
                    };
                    return withLook(ui::VStack({bar.view().frame(std::nullopt, kTitleBarHeight),
                                                ui::ViewportHost(viewport).frame({.maxWidth = gfx::infinity,
                                                                                  .maxHeight = gfx::infinity}),
                                                TimelineBar{timelineDoc, *appearance}.view().frame(
                                                    std::nullopt, kTimelineBarHeight)},
                                               0));
                },
                &error);
            if (!win) return fail(error);
            win->onCloseRequest = [trace] { say(trace, "close request"); };
            // The whole title bar drags the window; its controls stay clickable.
            win->setDragRegions({{0, 0, 100000, kTitleBarHeight}});
            windows.push_back(win);
        } else {
            int count = sceneName == "two-windows" ? 2 : 1;
            for (int i = 1; i <= count; ++i) {
                std::string prefix = count > 1 ? cformat("window %d: ", i) : std::string();
                ui::AppWindow* win = app->openWindow(
                    {.title = count > 1 ? cformat("Morvo — input probe %d", i) : "Morvo — input probe",
                     .size = {w, h}},
                    [prefix] { return inputProbe(prefix); }, &error);
                if (!win) return fail(error);
                win->window().update();
                // The probe hears keys before anything is clicked.
                win->window().makeFocused(win->window().findKind("EventCatcher"));
                windows.push_back(win);
            }
        }
        return runWindows(*app, windows);
    }

    std::shared_ptr<UserDefaults> memory = makeMemoryUserDefaults();
    if (!defaultsJson.empty()) {
        try {
            Json seed = readJson(defaultsJson);
            if (!seed.is_object()) return fail("--defaults needs a JSON object of settings.");
            for (auto it = seed.begin(); it != seed.end(); ++it) memory->setValue(it.key(), it.value());
        } catch (const std::exception& e) {
            return fail(std::string("--defaults is not JSON: ") + e.what());
        }
    }
    auto defaults = std::make_shared<TracedDefaults>(memory, trace);
    std::unique_ptr<MorvoApp> morvoApp;
    if (sceneName == "app-menus") {
        morvoApp = std::make_unique<MorvoApp>(*defaults, Startup{kNoDocumentWindow});
        morvoApp->trace = [trace](const std::string& line) { say(trace, line); };
        if (window || (png.empty() && layoutFile.empty())) {
            std::string error;
            auto app = ui::App::start(&error);
            if (!app) return fail(error);
            ui::AppWindow* win = openMorvoWindow(*app, *morvoApp, &error);
            if (!win) return fail(error);
            return runWindows(*app, {win});
        }
    }

    Scene scene;
    std::function<bool(const std::vector<std::string>&, std::string*)> sceneEvent;
    if (collectionScene) {
        std::string error;
        // The fits scene's --height is the window's as well.
        if (height) collectionOptions.insert(collectionOptions.end(), {"--height", shortestText(*height)});
        auto made = demo::makeCollectionScene(sceneName, collectionOptions, trace, &error);
        if (!made) return fail(error);
        if (width == 1440) width = made->width;
        scene.height = made->height;
        scene.root = made->root;
        sceneEvent = made->event;
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
    } else if (startScene) {
        std::string error;
        auto made = demo::makeStartScene(sceneName, startOptions, trace, startDate, &error);
        if (!made) return fail(error);
        if (width == 1440) width = made->width;
        scene.height = height.value_or(made->height);
        scene.root = made->root;
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
    } else if (textScene) {
        if (width == 1440) width = 360;
        scene.height = 300;
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
        auto look = [appearance](ui::View v) {
            return v.background(ui::ColorFill(MorvoTheme::palette(*appearance).background))
                .foreground(MorvoTheme::palette(*appearance).fg1)
                .environment(ui::colorSchemeKey, colorScheme(*appearance));
        };
        if (sceneName == "textfield") {
            auto text = std::make_shared<std::string>();
            auto number = std::make_shared<double>(0);
            auto focused = std::make_shared<bool>(true);
            ui::Binding<bool> focus{[focused] { return *focused; }, [focused](const bool& v) { *focused = v; }};
            ui::Binding<std::string> bound{[text] { return *text; }, [text](const std::string& v) { *text = v; }};
            scene.height = 60;
            scene.root = [=] {
                ui::View field;
                if (fractionDigits)
                    field = ui::NumberField({[number] { return *number; }, [number](const double& v) { *number = v; }},
                                            {.minFractionDigits = fractionDigits->first,
                                             .maxFractionDigits = fractionDigits->second,
                                             .focused = focus,
                                             .expands = true});
                else if (secure)
                    field = ui::SecureField(bound, {.placeholder = "Key", .focused = focus, .expands = true});
                else
                    field = ui::TextField(bound, {.placeholder = "Text", .focused = focus, .expands = true});
                return look(morvoField(field.font(13).testId("field"))
                                .frame(300, std::nullopt)
                                .padding(14)
                                .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity,
                                        .alignment = ui::Alignment::top()})
                                .environment(ui::decimalSeparatorKey, separator));
            };
            scene.report = [=] {
                if (fractionDigits)
                    std::printf("value %s\n", formatPlainNumber(*number).c_str());
                else if (secure)  // never the secret itself
                    std::printf("secret %s\n", text->empty() ? "empty" : "set");
                else
                    std::printf("value %s\n", text->c_str());
            };
        } else {
            auto doc = std::make_shared<FakeTextSheetsDocument>();
            if (trace) doc->trace = [](const std::string& line) { say(true, line); };
            if (!notesText.empty()) doc->notes = split(notesText, '|');
            if (selectionSome) {
                doc->selection.fixtureIds = {3};
                doc->selection.lineIds = {5, 6};
            }
            auto presented = std::make_shared<bool>(true);
            ui::Binding<bool> flag{[presented] { return *presented; },
                                   [presented, trace](const bool& v) {
                                       if (*presented && !v) say(trace, "close");
                                       *presented = v;
                                   }};
            bool notes = sceneName == "notes-sheet";
            scene.height = notes ? 300 : 260;
            scene.root = [=] {
                if (!*presented)
                    return look(ui::EmptyView().frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity}));
                ui::View sheet = notes ? GeneralNotesSheet{doc, flag}.view()
                                       : MakeBlockSheet{doc, flag, [trace](const std::string& t) {
                                             say(trace, "toast " + t);
                                         }}.view();
                return look(sheet.frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity,
                                         .alignment = ui::Alignment::top()}));
            };
        }
    } else if (modalScene) {
        scene.height = 600;
        if (width == 1440) width = 800;
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
        auto backdrop = [appearance] {
            return ui::ColorFill(MorvoTheme::palette(*appearance).background)
                .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity});
        };
        if (sceneName == "beta-sheet") {
            auto presented = std::make_shared<bool>(betaNoticeDue(*defaults));
            say(trace, *presented ? "notice due" : "notice not due");
            scene.root = [=] {
                ui::Binding<bool> flag{[presented] { return *presented; },
                                       [presented](const bool& v) { *presented = v; }};
                return ui::sheet(backdrop(), flag, [=] {
                    return BetaSheet{*appearance, [=] {
                                         say(trace, "onDismiss");
                                         acknowledgeBetaNotice(*defaults);
                                         *presented = false;
                                     }}
                        .view();
                });
            };
        } else if (sceneName == "settings") {
            std::optional<LengthUnit> unit = LengthUnit::millimetres;
            if (!unitName.empty()) unit = LengthUnit::fromRawValue(unitName);
            if (!unit) return fail("--unit is one of millimetres, centimetres, metres, inches, feetInches.");
            scene.height = 720;
            auto host = std::make_shared<demo::TracedSettingsHost>(*unit, *defaults, trace);
            auto presented = std::make_shared<bool>(true);
            scene.root = [=] {
                ui::Binding<bool> flag{[presented] { return *presented; },
                                       [presented](const bool& v) { *presented = v; }};
                return ui::sheet(backdrop(), flag, [=] {
                    return SettingsSheet{host.get(), defaults.get(), [=] {
                                             say(trace, "onClose");
                                             *presented = false;
                                         }}
                        .view();
                });
            };
        } else if (sceneName == "controls") {
            auto form = std::make_shared<demo::ControlsForm>(trace);
            scene.root = [=] { return backdrop().overlay(form->view(), ui::Alignment::top()); };
        } else {
            if (alert.title.empty()) return fail("The alert needs --title T.");
            scene.root = backdrop;
        }
    } else if (appScene) {
        scene.height = 600;
        width = width == 1440 ? 900 : width;
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
        if (sceneName == "app-menus") {
            ui::setApplicationMenus([app = morvoApp.get()] { return app->menus(); });
            scene.root = [app = morvoApp.get()] { return app->content(); };
        } else if (sceneName == "startup-failure") {
            std::string why = reasonGiven ? reason : kNoDocumentWindow;
            scene.root = [why] { return StartupFailureView(why); };
        } else {
            if (itemsFile.empty()) return fail("The menu scene needs --items FILE.");
            ui::Menu items;
            try {
                items = menuFromJson(readJson(readFile(itemsFile, settingsReadLimit)), "items", trace);
            } catch (const std::exception& e) {
                return fail(std::string("Could not read the menu items: ") + e.what());
            }
            scene.root = [items] {
                return ui::MenuButton("Menu", [items] { return items; })
                    .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity,
                            .alignment = {ui::HAlign::leading, ui::VAlign::top}})
                    .padding(8);
            };
        }
    } else if (ribbonScene) {
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
        width = width == 1440 ? 200 : width;
        scene.height = 100;
        if (sceneName == "symbols") {
            std::vector<std::string> shown = namesGiven ? split(names, ',') : ui::symbolNames();
            const size_t perRow = 16;
            width = 16 * 32;
            scene.height = double((shown.size() + perRow - 1) / perRow) * 32;
            scene.root = [shown, perRow, appearance] {
                std::vector<ui::View> rows;
                for (size_t at = 0; at < shown.size(); at += perRow) {
                    std::vector<ui::View> cells;
                    for (size_t i = at; i < std::min(shown.size(), at + perRow); ++i)
                        cells.push_back(ui::Symbol(shown[i]).testId(shown[i]).font(20).frame(32, 32));
                    rows.push_back(ui::HStack(cells, 0));
                }
                return ui::VStack(rows, 0, ui::HAlign::leading)
                    .foreground(MorvoTheme::palette(*appearance).fg1)
                    .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity,
                            .alignment = {ui::HAlign::leading, ui::VAlign::top}});
            };
        } else if (sceneName == "ribbon-label") {
            if (title.empty() || symbol.empty()) return fail("The ribbon label needs --title and --symbol.");
            scene.root = [title, symbol, disabled, density] {
                return ui::Button([] {}, RibbonLabel{title, symbol}.view())
                    .disabled(disabled)
                    .environment(RibbonDensityKey, density);
            };
        } else if (sceneName == "units-label") {
            auto unit = LengthUnit::fromRawValue(unitName);
            if (!unit) return fail("The unit is millimetres, centimetres, metres, inches or feetInches.");
            scene.root = [unit = *unit, density] {
                return UnitsRibbonLabel{unit}.view().environment(RibbonDensityKey, density);
            };
        } else {
            if (!namesGiven) return fail("The anchors scene needs --names NAME,….");
            auto published = std::make_shared<ui::Anchors>();
            std::vector<std::string> list = split(names, ',');
            scene.root = [list, published] {
                std::vector<ui::View> boxes;
                for (size_t i = 0; i < list.size(); ++i)
                    boxes.push_back(ui::anchorPreference(
                        ui::Text(list[i]).padding(4).testId(cformat("%zu %s", i + 1, list[i].c_str())),
                        RibbonAnchorKey, list[i]));
                return ui::onPreferenceChange<ui::Anchors>(ui::HStack(boxes, 8), RibbonAnchorKey,
                                                           [published](const ui::Anchors& a) { *published = a; });
            };
            scene.report = [published] {
                for (const auto& [name, r] : *published)
                    std::printf("anchor %s %s %s %s %s\n", name.c_str(), shortestText(r.x).c_str(),
                                shortestText(r.y).c_str(), shortestText(r.width).c_str(),
                                shortestText(r.height).c_str());
            };
        }
    } else if (sceneName == "rail") {
        auto side = MorvoTheme::sideFromRaw(railSide);
        if (!side) return fail("The side is parts, architecture, electrical or board.");
        const auto& tabs = ShellTab::tabs(*side);
        ShellTab current = tabs[0];
        if (!railCurrent.empty()) {
            auto it = std::find_if(tabs.begin(), tabs.end(), [&](const ShellTab& t) { return t.name == railCurrent; });
            if (it == tabs.end()) return fail("\"" + railCurrent + "\" is not a tab of that side.");
            current = *it;
        }
        struct RailFlags {
            bool expanded = true, browser = true, history = false;
        };
        auto flags = std::make_shared<RailFlags>();
        flags->expanded = !railCollapsed;
        auto flag = [flags](bool RailFlags::*member, std::string name, bool trace) {
            return ui::Binding<bool>{[flags, member] { return (*flags).*member; },
                                     [flags, member, name, trace](const bool& v) {
                                         (*flags).*member = v;
                                         say(trace, name + " " + (v ? "true" : "false"));
                                     }};
        };
        scene.height = 600;
        scene.root = [=] {
            CommandRail rail;
            rail.side = *side;
            rail.current = current;
            rail.appearance = *appearance;
            rail.expanded = flag(&RailFlags::expanded, "expanded", trace);
            rail.browserShown = flag(&RailFlags::browser, "browserShown", trace);
            rail.historyShown = flag(&RailFlags::history, "historyShown", trace);
            rail.hoverOpen = ui::Binding<bool>{
                [] { return false; }, [trace](const bool& v) { say(trace, v ? "hoverOpen true" : "hoverOpen false"); }};
            rail.onGoHome = [trace] { say(trace, "onGoHome"); };
            rail.onPick = [trace](const ShellTab& t) { say(trace, "onPick " + t.name); };
            // Drawing, Manufacture and Print wait for a solid, as in a new part.
            rail.isEnabled = [](const ShellTab& t) {
                return t.mode != Document::Mode::drawing && t.mode != Document::Mode::manufacture &&
                       t.mode != Document::Mode::printing;
            };
            rail.atHome = railAtHome;
            return ui::HStack({rail.view(), ui::Spacer(0)}, 0)
                .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity})
                .background(ui::ColorFill(MorvoTheme::palette(*appearance).background));
        };
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "The rail's scene has no model.";
            return false;
        };
    } else if (sceneName == "card") {
        auto host = std::make_shared<CommandCardHost>();
        std::string header = title.empty() ? "BOX WITH LID" : title;
        host->show(
            "demo",
            [header] {
                auto field = [](const char* name, const char* value) {
                    return ui::HStack({ui::Text(name).font(12), ui::Spacer(8), ui::Text(value).font(12)}, 8);
                };
                return ui::VStack({CommandHeader{header}.view(), field("Width", "80 mm"), field("Depth", "60 mm"),
                                   field("Height", "40 mm"),
                                   ui::HStack({ui::Spacer(0),
                                               ui::Button([] {}, ui::Text("Cancel")).accessibilityLabel("Cancel"),
                                               ui::Button([] {}, ui::Text("Create")).accessibilityLabel("Create")},
                                              8)},
                                  10, ui::HAlign::leading)
                    .padding(14)
                    .frame(260, std::nullopt);
            },
            [trace] { say(trace, "dismiss demo"); });
        scene.height = 400;
        scene.root = [host, appearance] {
            return ui::VStack({CommandCardSlot(host), ui::Spacer(0)}, 0, ui::HAlign::trailing)
                .padding(12)
                .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity, .alignment = ui::Alignment::trailing()})
                .background(ui::ColorFill(MorvoTheme::palette(*appearance).background))
                .foreground(MorvoTheme::palette(*appearance).fg1)
                .environment(CommandCardHostKey, host);
        };
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "The card's scene has no model.";
            return false;
        };
    } else if (sceneName == "strip") {
        std::string error;
        auto specs = parseFixtureGroups(groupsText, &error);
        if (!specs) return fail(error);
        std::vector<StripGroup> groups;
        for (const auto& spec : *specs) groups.push_back(fixtureStripGroup(spec));
        // Room under the strip for the More popover.
        scene.height = 240;
        scene.root = [groups, appearance] {
            return CommandStrip{groups, *appearance}
                .view()
                .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity, .alignment = ui::Alignment::top()})
                .background(ui::ColorFill(MorvoTheme::palette(*appearance).background));
        };
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "The strip's scene has no model.";
            return false;
        };
    } else if (sceneName == "chrome") {
        auto titleDoc = std::make_shared<FakeTitleBarDocument>();
        titleDoc->draft = "Wall bracket";
        titleDoc->savedAt = kStartTime - 30;
        titleDoc->undoDepth = 3;
        auto timelineDoc = std::make_shared<FakeTimelineDocument>();
        for (auto kind : {"sketch", "extrude", "fillet"}) timelineDoc->add(*featureKindNamed(kind));
        width = width == 1440 ? 720 : width;
        scene.height = 450;
        scene.root = [titleDoc, timelineDoc, appearance, viewport] {
            MorvoTitleBar bar;
            bar.document = titleDoc;
            bar.appearance = *appearance;
            bar.windowButtonsWidth = 0;
            return ui::VStack({bar.view().frame(std::nullopt, kTitleBarHeight),
                               ui::ViewportHost(viewport).frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity}),
                               TimelineBar{timelineDoc, *appearance}.view().frame(std::nullopt, kTimelineBarHeight)},
                              0)
                .background(ui::ColorFill(MorvoTheme::palette(*appearance).background));
        };
        scene.model = [viewport](const std::vector<std::string>& w, double, std::string* error) {
            return chromeModel(*viewport, w, error);
        };
    } else if (imageScene) {
        if (sourceFile.empty() || !imageFrame || !imageMode)
            return fail("The image scene needs --source FILE, --frame WxH and --fit or --fill.");
        std::shared_ptr<const gfx::Image> picture;
        try {
            if (auto img = gfx::Image::decodePng(readFile(sourceFile, 256 << 20), sourceScale))
                picture = std::make_shared<gfx::Image>(std::move(*img));
        } catch (const std::exception& e) {
            return fail(std::string("Could not read the picture: ") + e.what());
        }
        width = imageFrame->width;
        scene.height = imageFrame->height;
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
        scene.root = [picture, mode = *imageMode, frame = *imageFrame] {
            ui::View shown = picture ? ui::Image(picture, {.resizable = true, .mode = mode, .decorative = true})
                                     : ui::Text("The picture could not be read.");
            return shown.frame(frame.width, frame.height).testId("image");
        };
    } else if (sceneName == "axis") {
        // The host's side: a camera turned by the reports, its angles mirrored
        // into the orientation the gizmo reads.
        auto orientation = std::make_shared<ViewportRenderer::CameraOrientation>();
        auto camera = std::make_shared<OrbitCamera>();
        camera->azimuth = float(azimuth);
        camera->elevation = float(elevation);
        auto mirror = [orientation, camera] {
            orientation->azimuth.set(camera->azimuth);
            orientation->elevation.set(camera->elevation);
        };
        mirror();
        width = AxisIndicator::kSide + 2 * AxisIndicator::kPadding;
        scene.height = width;
        scene.root = [orientation, camera, mirror, trace] {
            AxisIndicator gizmo;
            gizmo.orientation = orientation;
            gizmo.onSnap = [camera, mirror, trace](const std::string& letter) {
                say(trace, "snap " + letter);
                snapCamera(*camera, letter);
                mirror();
            };
            gizmo.onOrbit = [camera, mirror, trace](gfx::Size d) {
                say(trace, "orbit " + formatPlainNumber(d.width) + " " + formatPlainNumber(d.height));
                orbitCamera(*camera, d);
                mirror();
            };
            return gizmo.view().frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity,
                                       .alignment = {ui::HAlign::leading, ui::VAlign::top}});
        };
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
        scene.report = [camera, trace] {
            say(trace, "camera " + formatPlainNumber(camera->azimuth) + " " + formatPlainNumber(camera->elevation));
        };
    } else if (sceneName == "cube") {
        auto orientation = std::make_shared<ViewportRenderer::CameraOrientation>();
        orientation->azimuth.set(float(azimuth));
        orientation->elevation.set(float(elevation));
        width = ViewCube::kSide;
        scene.height = width;
        scene.root = [orientation, trace, dark] {
            ViewCube cube;
            cube.orientation = orientation;
            cube.appearance = dark ? MorvoTheme::Appearance::dark : MorvoTheme::Appearance::light;
            cube.onView = [trace](StandardView view) { say(trace, "view " + standardViewName(view)); };
            return cube.view().frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity,
                                      .alignment = {ui::HAlign::leading, ui::VAlign::top}});
        };
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
    } else if (sceneName == "timeline-view") {
        struct Count {
            double first = -1, last = -1;
            int updates = 0;
        };
        auto count = std::make_shared<Count>();
        width = 240;
        scene.height = 120;
        if (!at) at = 0;  // the events move the clock; nothing settles after them
        scene.root = [count, interval] {
            return ui::Component([count, interval](ui::BuildContext& bc) {
                bool still = bc.env().get(ui::reduceMotionKey);
                return ui::TimelineView({interval, still}, [count](const ui::TimelineContext& t) {
                    if (count->first < 0) count->first = t.date;
                    if (count->last >= 0 && t.date != count->last) ++count->updates;
                    count->last = t.date;
                    double phase = std::fmod(t.date - count->first, 2.0) / 2;
                    auto drawing = ui::Canvas([phase](ui::CanvasContext& ctx, gfx::Size size) {
                        gfx::Point c{size.width * (0.1 + 0.8 * phase), size.height / 2};
                        ctx.fill(gfx::Path::circle(c, 8), ui::systemInks(ui::ColorScheme::light).accent);
                        ctx.drawText(cformat("%.2f", phase), gfx::TextStyle{{"Inter", 10}}, {size.width - 4, 4},
                                     ui::UnitPoint::topTrailing(), ui::systemInks(ui::ColorScheme::light).secondary);
                    });
                    auto seconds = std::chrono::sys_seconds(std::chrono::seconds(std::llround(std::floor(t.date))));
                    return ui::VStack({drawing.frame(240, 70).testId("drawing"),
                                       ui::Text(std::to_string(count->updates)).font(11).testId("updates"),
                                       ui::Text(cformat("%.4f", t.date - count->first)).font(11).testId("time"),
                                       ui::Text(isoDateText(seconds)).font(11).testId("date")},
                                      2);
                });
            });
        };
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
    } else if (sceneName == "taps") {
        auto taps = std::make_shared<std::array<int, 2>>();
        width = 200;
        scene.height = 120;
        if (!at) at = 1;  // long enough for a held single tap to land
        scene.root = [taps, trace] {
            ui::TapChoice choice;
            choice.onSingle = [taps, trace](gfx::Point) {
                ++(*taps)[0];
                say(trace, "single tap");
            };
            choice.onDouble = [taps, trace](gfx::Point) {
                ++(*taps)[1];
                say(trace, "double tap");
            };
            auto pad = ui::Canvas([](ui::CanvasContext& ctx, gfx::Size size) {
                ctx.fill(gfx::Path::roundedRect({0, 0, size.width, size.height}, 8, true),
                         ui::systemInks(ui::ColorScheme::light).controlFill);
            });
            return ui::VStack({ui::gesture(pad.frame(180, 70), choice).accessibilityLabel("pad"),
                               ui::Text(std::to_string((*taps)[0])).font(11).testId("singles"),
                               ui::Text(std::to_string((*taps)[1])).font(11).testId("doubles")},
                              2);
        };
        scene.model = [](const std::vector<std::string>&, double, std::string* error) {
            *error = "This scene has no model.";
            return false;
        };
    } else if (sceneName == "titlebar") {
        auto doc = std::make_shared<FakeTitleBarDocument>();
        doc->draft = "Wall bracket";
        doc->proposed = "Bracket";
        doc->savedAt = kStartTime - 30;
        doc->undoDepth = 3;
        scene.height = kTitleBarHeight;
        scene.root = [doc, appearance, trace] {
            MorvoTitleBar bar;
            bar.document = doc;
            bar.appearance = *appearance;
            bar.onGoHome = [trace] { say(trace, "onGoHome"); };
            bar.onOpenPalette = [trace] { say(trace, "onOpenPalette"); };
            bar.onToggleAppearance = [appearance, doc, trace] {
                say(trace, "onToggleAppearance");
                *appearance = *appearance == MorvoTheme::Appearance::dark ? MorvoTheme::Appearance::light
                                                                          : MorvoTheme::Appearance::dark;
                doc->signal.notify();
            };
            bar.onSave = [doc, trace] {
                say(trace, "onSave");
                doc->unsaved = false;
                doc->savedAt = ui::realClock()->now();
                doc->signal.notify();
            };
            bar.onRename = [doc, trace](const std::string& name) -> std::optional<std::string> {
                say(trace, "onRename " + name);
                if (name.empty()) return "A name is needed.";
                if (name.find_first_of("/:") != std::string::npos) return "A name cannot contain / or :.";
                doc->draft = name;
                doc->note.reset();
                doc->signal.notify();
                return std::nullopt;
            };
            return bar.view();
        };
        scene.model = [doc](const std::vector<std::string>& w, double now, std::string* error) {
            if (w.size() == 2 && w[1] == "edit") {
                doc->unsaved = true;
                ++doc->undoDepth;
            } else if (w.size() == 2 && w[1] == "save") {
                doc->unsaved = false;
                doc->savedAt = now;
            } else {
                *error = "The title bar's model knows \"model edit\" and \"model save\".";
                return false;
            }
            doc->signal.notify();
            return true;
        };
    } else {
        auto doc = std::make_shared<FakeTimelineDocument>();
        if (trace) doc->trace = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
        std::string defaultFeatures = "sketch,extrude,fillet";
        for (const auto& item : split(features.empty() ? defaultFeatures : features, ',')) {
            auto parts = split(item, ':');
            auto kind = parts.empty() ? std::nullopt : featureKindNamed(parts[0]);
            if (!kind || parts.size() > 2) return fail("\"" + item + "\" is not a feature kind.");
            Feature& f = doc->add(*kind);
            if (parts.size() == 2) {
                if (parts[1] == "failed")
                    doc->unbuilt[f.id] = reason;
                else if (parts[1] == "suppressed")
                    f.suppressed = true;
                else if (parts[1] == "editing")
                    doc->editing = f.id;
                else
                    return fail("A feature's state is failed, suppressed or editing, not \"" + parts[1] + "\".");
            }
        }
        if (rollback) {
            if (*rollback > static_cast<long long>(doc->list.size()))
                return fail("The rollback index is past the last feature.");
            if (*rollback < static_cast<long long>(doc->list.size())) doc->rollback = *rollback;
        }
        scene.height = kTimelineBarHeight;
        scene.root = [doc, appearance] { return TimelineBar{doc, *appearance}.view(); };
        scene.model = [doc, reason](const std::vector<std::string>& w, double, std::string* error) {
            auto position = [&](const std::string& text) {
                return wholeNumber(text, 0, static_cast<long long>(doc->list.size()) - 1);
            };
            if (w.size() == 3 && w[1] == "add") {
                auto kind = featureKindNamed(w[2]);
                if (!kind) {
                    *error = "\"" + w[2] + "\" is not a feature kind.";
                    return false;
                }
                doc->add(*kind);
            } else if (w.size() == 3 && (w[1] == "fail" || w[1] == "recover") && position(w[2])) {
                int id = doc->list[size_t(*position(w[2]))].id;
                if (w[1] == "fail")
                    doc->unbuilt[id] = reason;
                else
                    doc->unbuilt.erase(id);
            } else {
                *error = "The timeline's model knows \"model add KIND\", \"model fail I\" and \"model recover I\""
                         " (I a position in the history).";
                return false;
            }
            doc->signal.notify();
            return true;
        };
    }

    auto writeEnvironment = [appearance, sceneName, reduceMotion](ui::Environment& env) {
        env.set(ui::reduceMotionKey, reduceMotion);
        env.set(MorvoTheme::AppearanceKey, *appearance);
        // The strip's popover is the platform's and follows the system scheme.
        if (sceneName == "strip" || sceneName == "beta-sheet" || sceneName == "alert" || sceneName == "settings" ||
            sceneName == "controls")
            env.set(ui::colorSchemeKey,
                    *appearance == MorvoTheme::Appearance::dark ? ui::ColorScheme::dark : ui::ColorScheme::light);
        env.set(MorvoTheme::AccentKey, MorvoTheme::accent(MorvoTheme::Side::parts, 0, *appearance));
    };
    // Chrome gets the window's width but never less than its minimum.
    double barWidth = std::max(width, kTitleBarMinimumWidth);
    double barHeight = height.value_or(scene.height);

    // An alert runs offscreen on its events unless a window is asked for.
    if (window || (png.empty() && layoutFile.empty() && sceneName != "alert")) {
        std::string error;
        auto app = ui::App::start(&error);
        if (!app) return fail(error);
        ui::AppWindow* win = app->openWindow(
            {.title = sceneName == "titlebar" ? "Morvo — title bar"
                      : modalScene            ? "Morvo — " + sceneName
                      : sceneName == "strip"  ? "Morvo — command strip"
                      : textScene             ? "Morvo — text input"
                                              : "Morvo — timeline",
             .size = {width, std::max(200.0, barHeight)}},
            [&] {
                return withLook(scene.root().frame(std::nullopt, barHeight).frame({.minWidth = kTitleBarMinimumWidth,
                                                                                    .maxWidth = gfx::infinity,
                                                                                    .maxHeight = gfx::infinity,
                                                                                    .alignment = ui::Alignment::top()}));
            },
            &error);
        if (!win) return fail(error);
        if (sceneName == "alert") {
            ui::App* host = app.get();
            ui::setModalLoop({[win] { return &win->window(); }, [host] { return host->runOnce(0.05); }});
            ui::AlertAnswer answer = alert.runModal(&win->window());
            std::printf("%s\n", answer.answered() ? ("ANSWER " + answer.button).c_str() : "NO ANSWER");
            if (alert.field) std::printf("FIELD %s\n", answer.field.c_str());
            return 0;
        }
        return runWindows(*app, {win});
    }

    bool freeWidth = modalScene || appScene || ribbonScene || imageScene || canvasScene || textScene || collectionScene || startScene || sceneName == "strip" ||
                     sceneName == "rail" || sceneName == "card";
    double sceneWidth = freeWidth ? width : barWidth;
    ui::UiDriver driver([&] { return scene.root(); }, {sceneWidth, barHeight}, startDate);
    writeEnvironment(driver.window().environment());
    if (morvoApp) morvoApp->keyWindow = [&driver] { return &driver.window(); };
    driver.window().update();
    if (sceneName == "alert") return runAlert(driver, alert, eventsFile, layoutFile, png, scale);
    if (!eventsFile.empty()) {
        std::string text;
        try {
            text = readFile(eventsFile, settingsReadLimit);
        } catch (const std::exception& e) {
            return fail(std::string("Could not read the events: ") + e.what());
        }
        int lineNumber = 0;
        for (std::string line : split(text, '\n')) {
            ++lineNumber;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::string error;
            bool ok = true;
            if (line.rfind("model ", 0) == 0) {
                ok = scene.model(split(line, ' '), driver.clock().now(), &error);
                driver.window().update();
            } else if (sceneEvent && line.rfind("scroll-to ", 0) == 0) {
                ok = sceneEvent(split(line, ' '), &error);
                driver.window().setNeedsUpdate();
                driver.window().update();
            } else {
                ok = driver.run(line, &error);
            }
            if (!ok) return fail(cformat("events line %d: %s", lineNumber, error.c_str()));
        }
    }
    if (at)
        driver.advance(*at);
    else
        driver.settle(60);

    if (scene.report) scene.report();
    if (!layoutFile.empty()) {
        try {
            writeFileAtomically(layoutFile, writeJson(driver.layout()));
        } catch (const std::exception& e) {
            return fail(std::string("Could not write the layout: ") + e.what());
        }
    }
    if (!png.empty()) {
        auto image = driver.render(scale);
        if (!image) return fail("The " + sceneName + " did not render.");
        std::string error;
        if (!image->writePng(png, &error)) return fail(error);
        std::printf("%s: %d × %d pixels\n", png.c_str(), image->width(), image->height());
    }
    return 0;
}
