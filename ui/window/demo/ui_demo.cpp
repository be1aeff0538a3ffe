// ui_demo: shows the toolkit's pieces on their own.
//   ui_demo titlebar --png out.png [--dark] [--width W]   render the title bar into a PNG
//   ui_demo titlebar [--dark]                             open it in a window

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/core/RunFlags.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/offscreen/Offscreen.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/host_sdl/SdlHost.h"
#include "ui/window/FakeTitleBarDocument.h"
#include "ui/window/MorvoTitleBar.h"

using namespace morvo;

namespace {

int usage() {
    std::fprintf(stderr, "usage: ui_demo titlebar [--png FILE] [--dark] [--width POINTS]\n");
    return 2;
}

std::shared_ptr<FakeTitleBarDocument> sampleDocument() {
    auto doc = std::make_shared<FakeTitleBarDocument>();
    doc->draft = "Wall bracket";
    doc->proposed = "Bracket";
    doc->unsaved = true;
    doc->undoDepth = 3;
    return doc;
}

}  // namespace

int main(int argc, char** argv) {
    ui::RunFlags::setCurrent(ui::RunFlags::parse(argc, argv));
    if (argc < 2 || std::string(argv[1]) != "titlebar") return usage();
    std::string png;
    bool dark = false;
    double width = 1440;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--png" && i + 1 < argc)
            png = argv[++i];
        else if (a == "--dark")
            dark = true;
        else if (a == "-UIProof")
            continue;
        else if (a == "--width" && i + 1 < argc) {
            char* end = nullptr;
            width = std::strtod(argv[++i], &end);
            if (!end || *end || !(width > 0) || width > 16000) {
                std::fprintf(stderr, "ui_demo: the width must be a number of points from 1 to 16000.\n");
                return 1;
            }
        } else {
            return usage();
        }
    }

    auto doc = sampleDocument();
    auto appearance =
        std::make_shared<MorvoTheme::Appearance>(dark ? MorvoTheme::Appearance::dark : MorvoTheme::Appearance::light);
    auto makeBar = [doc, appearance] {
        MorvoTitleBar bar;
        bar.document = doc;
        bar.appearance = *appearance;
        bar.onGoHome = [] { std::printf("Back to the start screen (the demo has none).\n"); };
        bar.onOpenPalette = [] { std::printf("Command palette (the demo has none).\n"); };
        bar.onToggleAppearance = [appearance, doc] {
            *appearance = *appearance == MorvoTheme::Appearance::dark ? MorvoTheme::Appearance::light
                                                                      : MorvoTheme::Appearance::dark;
            doc->signal.notify();
        };
        bar.onSave = [doc] {
            doc->unsaved = false;
            doc->savedAt = ui::realClock()->now();
            doc->signal.notify();
        };
        bar.onRename = [doc](const std::string& name) -> std::optional<std::string> {
            if (name.empty()) return "A name is needed.";
            if (name.find_first_of("/:") != std::string::npos) return "A name cannot contain / or :.";
            doc->draft = name;
            doc->note.reset();
            doc->signal.notify();
            return std::nullopt;
        };
        return bar;
    };
    // The bar gets the window's width, but never less than its minimum.
    double barWidth = std::max(width, kTitleBarMinimumWidth);

    if (!png.empty()) {
        auto image = ui::renderOffscreen(
            [&] { return makeBar().view(); },
            {.width = barWidth, .height = kTitleBarHeight, .scale = 2, .environment = [&](ui::Environment& env) {
                 env.set(MorvoTheme::AppearanceKey, *appearance);
                 env.set(MorvoTheme::AccentKey, MorvoTheme::accent(MorvoTheme::Side::parts, 0, *appearance));
             }});
        std::string error;
        if (!image) {
            std::fprintf(stderr, "ui_demo: the title bar did not render.\n");
            return 1;
        }
        if (!image->writePng(png, &error)) {
            std::fprintf(stderr, "ui_demo: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %d × %d pixels\n", png.c_str(), image->width(), image->height());
        return 0;
    }

    std::string error;
    auto host = ui::SdlWindowHost::open(
        "Morvo — title bar", {width, 200},
        [&] {
            return makeBar()
                .view()
                .frame({.minWidth = kTitleBarMinimumWidth,
                        .maxWidth = gfx::infinity,
                        .maxHeight = gfx::infinity,
                        .alignment = ui::Alignment::top()})
                .background(ui::ColorFill(MorvoTheme::palette(*appearance).background))
                .environment(MorvoTheme::AppearanceKey, *appearance)
                .environment(MorvoTheme::AccentKey, MorvoTheme::accent(MorvoTheme::Side::parts, 0, *appearance));
        },
        &error);
    if (!host) {
        std::fprintf(stderr, "ui_demo: %s\n", error.c_str());
        return 1;
    }
    // The note line belongs to the main window; the demo prints it.
    std::optional<std::string> shownNote;
    Subscription notes = doc->signal.observe([&] {
        if (doc->note && doc->note != shownNote) std::printf("%s\n", doc->note->c_str());
        shownNote = doc->note;
    });
    host->run();
    return 0;
}
