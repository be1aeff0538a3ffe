// ui_demo: shows the toolkit's pieces on their own.
//   ui_demo SCENE [--png FILE] [--dark] [--width W] [--height H] [--scale S]
//                 [--layout FILE] [--events FILE] [--at S] [--trace] [--window]
//   scenes: titlebar; timeline [--features KIND[:failed|:suppressed|:editing],…]
//                              [--rollback N] [--reason TEXT]
// Without --png and --layout a window opens. Events run through the test
// driver on a virtual clock before the render: the driver's lines (click,
// hover, type, press, wait) and the scene's "model …" lines.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/text/NumberText.h"
#include "platform/ui/core/RunFlags.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/host_sdl/SdlHost.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/window/FakeTimelineDocument.h"
#include "ui/window/FakeTitleBarDocument.h"
#include "ui/window/MorvoTitleBar.h"
#include "ui/window/TimelineBar.h"

using namespace morvo;

namespace {

constexpr double kStartTime = 1'800'000'000;

int usage() {
    std::fprintf(stderr,
                 "usage: ui_demo titlebar|timeline [--png FILE] [--dark] [--width W] [--height H] [--scale S]\n"
                 "               [--layout FILE] [--events FILE] [--at S] [--trace] [--window]\n"
                 "               timeline: [--features KIND[:failed|:suppressed|:editing],...] [--rollback N]"
                 " [--reason TEXT]\n");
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
};

}  // namespace

int main(int argc, char** argv) {
    ui::RunFlags::setCurrent(ui::RunFlags::parse(argc, argv));
    if (argc < 2) return usage();
    std::string sceneName = argv[1];
    if (sceneName != "titlebar" && sceneName != "timeline") return usage();

    std::string png, layoutFile, eventsFile, features, reason = "This feature did not build.";
    bool dark = false, trace = false, window = false;
    double width = 1440, scale = 2;
    std::optional<double> height, at;
    std::optional<long long> rollback;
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
        else if (a == "-UIProof")
            continue;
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
        } else if (sceneName == "timeline" && a == "--features" && hasValue)
            features = argv[++i];
        else if (sceneName == "timeline" && a == "--rollback" && hasValue) {
            rollback = wholeNumber(argv[++i], 0, 1'000'000);
            if (!rollback) return fail("The rollback index must be a whole number of 0 or more.");
        } else if (sceneName == "timeline" && a == "--reason" && hasValue)
            reason = argv[++i];
        else
            return usage();
    }

    auto appearance =
        std::make_shared<MorvoTheme::Appearance>(dark ? MorvoTheme::Appearance::dark : MorvoTheme::Appearance::light);
    Scene scene;

    if (sceneName == "titlebar") {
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

    auto writeEnvironment = [appearance](ui::Environment& env) {
        env.set(MorvoTheme::AppearanceKey, *appearance);
        env.set(MorvoTheme::AccentKey, MorvoTheme::accent(MorvoTheme::Side::parts, 0, *appearance));
    };
    // Chrome gets the window's width but never less than its minimum.
    double barWidth = std::max(width, kTitleBarMinimumWidth);
    double barHeight = height.value_or(scene.height);

    if (window || (png.empty() && layoutFile.empty())) {
        std::string error;
        auto host = ui::SdlWindowHost::open(
            sceneName == "titlebar" ? "Morvo — title bar" : "Morvo — timeline", {width, std::max(200.0, barHeight)},
            [&] {
                return scene.root()
                    .frame(std::nullopt, barHeight)
                    .frame({.minWidth = kTitleBarMinimumWidth,
                            .maxWidth = gfx::infinity,
                            .maxHeight = gfx::infinity,
                            .alignment = ui::Alignment::top()})
                    .background(ui::ColorFill(MorvoTheme::palette(*appearance).background))
                    .environment(MorvoTheme::AppearanceKey, *appearance)
                    .environment(MorvoTheme::AccentKey, MorvoTheme::accent(MorvoTheme::Side::parts, 0, *appearance));
            },
            &error);
        if (!host) return fail(error);
        host->run();
        return 0;
    }

    ui::UiDriver driver([&] { return scene.root(); }, {barWidth, barHeight}, kStartTime);
    writeEnvironment(driver.window().environment());
    driver.window().update();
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
