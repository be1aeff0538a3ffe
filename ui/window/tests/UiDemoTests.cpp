#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/Files.h"
#include "platform/gfx/image/Image.h"
#include "platform/json/Json.h"
#include "ui/window/tests/DemoRun.h"

namespace fs = std::filesystem;
using morvo::demotest::run;
using morvo::demotest::entry;
using morvo::demotest::at;
using morvo::demotest::Scratch;

TEST(UiDemo, TimelineSceneLaysOutRendersAndTracesItsModel) {
    Scratch s;
    std::string layout = s.file("l.json"), png = s.file("t.png");
    ASSERT_EQ(run("timeline --features sketch,extrude,fillet --width 800 --layout '" + layout + "' --png '" + png + "'"), 0);
    auto img = morvo::gfx::Image::readPng(png);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 1600);
    EXPECT_EQ(img->height(), 100);
    auto marker = entry(layout, "Timeline marker")["frame"];
    EXPECT_DOUBLE_EQ(marker[0].get<double>() + marker[2].get<double>() / 2, 258.5);
    EXPECT_EQ(entry(layout, "timeline.status")["text"], "3 features");
    EXPECT_EQ(entry(layout, "Step forward")["enabled"], false);
    EXPECT_EQ(entry(layout, "Last feature")["enabled"], false);
    EXPECT_EQ(entry(layout, "First feature")["enabled"], true);

    std::string out = s.file("out.txt");
    ASSERT_EQ(run("timeline --rollback 1 --trace --events '" + s.file("e1", "click Step back\n") + "' --layout '" +
                      layout + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "setRollbackIndex 0\nundo step\n");
    ASSERT_EQ(run("timeline --rollback 1 --trace --events '" + s.file("e2", "click chip.1\n") + "' --layout '" +
                      layout + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "setRollbackIndex 1\n");

    // A failed chip shows red with its reason in the tooltip; a model event adds a chip.
    ASSERT_EQ(run("timeline --features sketch,extrude:failed --reason 'The profile is open.' --events '" +
                  s.file("e3", "model add fillet\nmodel recover 1\nmodel fail 2\n") + "' --layout '" + layout + "'"),
              0);
    EXPECT_EQ(entry(layout, "chip.3")["help"], "Fillet all r10 — The profile is open.");
    EXPECT_EQ(entry(layout, "chip.2")["help"], "Extrude 10");

    EXPECT_EQ(run("timeline --features sketch,bogus --layout '" + layout + "'"), 1);
    EXPECT_EQ(run("timeline --rollback 9 --layout '" + layout + "'"), 1);
    EXPECT_EQ(run("timeline --events '" + s.file("e4", "click Nowhere\n") + "' --layout '" + layout + "'"), 1);
}

TEST(UiDemo, TitleBarSaveDotPopsAfterAnEdit) {
    Scratch s;
    std::string events = s.file("e", "model edit\n"), layout = s.file("l.json");
    struct Case {
        const char* at;
        double scale;
    } cases[] = {{"--at 0.14", 1.472}, {"--at 0.34", 1.124}, {"--at 0.6", 1.0}, {"", 1.0}};
    for (const auto& c : cases) {
        ASSERT_EQ(run("titlebar --events '" + events + "' " + c.at + " --layout '" + layout + "'"), 0) << c.at;
        EXPECT_NEAR(entry(layout, "saveDot")["scale"].get<double>(), c.scale, 0.01) << c.at;
    }
    EXPECT_EQ(entry(layout, "readout.text")["text"], "Edited");
}

TEST(UiDemo, WritesTheTitleBarPngAtScaleTwo) {
    fs::path dir = fs::temp_directory_path() / ("morvo_ui_demo_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* args;
        int width;
    } cases[] = {
        {"--width 1440", 2880},
        {"--width 200", 480},  // never narrower than 240 points
        {"--dark", 2880},
    };
    for (const auto& c : cases) {
        fs::path png = dir / "t.png";
        fs::remove(png);
        ASSERT_EQ(run("titlebar --png '" + png.string() + "' " + c.args), 0) << c.args;
        auto img = morvo::gfx::Image::readPng(png.string());
        ASSERT_TRUE(img) << c.args;
        EXPECT_EQ(img->width(), c.width) << c.args;
        EXPECT_EQ(img->height(), 88) << c.args;
    }
    EXPECT_EQ(run("titlebar --png '" + (dir / "no/such/folder/t.png").string() + "'"), 1);
    EXPECT_EQ(run("titlebar --width -5 --png '" + (dir / "x.png").string() + "'"), 1);
    EXPECT_EQ(run("nothing"), 2);
    fs::remove_all(dir);
}

namespace {
// Every line of `text` that starts with `prefix`.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}
}  // namespace

TEST(UiDemoWindow, TheProbeReportsRawEventsAsViewsReceiveThem) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Scratch s;
    std::string out = s.file("out.txt");
    ASSERT_EQ(run("input-probe --window --inject '" +
                      s.file("i.txt", "sdl-wheel 0 1.5\nsdl-wheel 0 1\nsdl-key BACKSPACE down\n"
                                      "sdl-key DELETE down ctrl\nsdl-key a down shift repeat\nsdl-text A\n") +
                      "'",
                  out),
              0);
    std::string text = morvo::readFile(out);
    auto scrolls = linesStarting(text, "scroll");
    ASSERT_EQ(scrolls.size(), 2u) << text;
    EXPECT_EQ(scrolls[0].rfind("scroll dx=0 dy=1.5 precise", 0), 0u);
    EXPECT_EQ(scrolls[1].rfind("scroll dx=0 dy=1 wheel", 0), 0u);
    EXPECT_EQ(linesStarting(text, "key "), (std::vector<std::string>{"key Delete", "key ForwardDelete +Ctrl",
                                                                      "key a repeat +Shift"}));
    EXPECT_EQ(linesStarting(text, "text "), std::vector<std::string>{"text A"});

    struct Case {
        int releaseX;
        bool click;
    } cases[] = {{103, true}, {104, false}};
    for (const auto& c : cases) {
        std::string events = "sdl-button 1 down 100 100\nsdl-motion " + std::to_string(c.releaseX) +
                             " 100\nsdl-button 1 up " + std::to_string(c.releaseX) + " 100\n";
        ASSERT_EQ(run("input-probe --window --inject '" + s.file("c.txt", events) + "'", out), 0);
        text = morvo::readFile(out);
        auto clicks = linesStarting(text, "click");
        if (c.click) {
            EXPECT_EQ(clicks, std::vector<std::string>{"click (103, 100) left clicks=1"}) << text;
            EXPECT_TRUE(linesStarting(text, "drag").empty()) << text;
        } else {
            EXPECT_TRUE(clicks.empty()) << text;
            EXPECT_EQ(linesStarting(text, "drag"), std::vector<std::string>{"drag (104, 100) left by (4, 0)"});
        }
    }

    // Two windows, each with its own probe.
    ASSERT_EQ(run("two-windows --window --inject '" +
                      s.file("w.txt", "sdl-button 3 down 10 10\nwindow 2\nsdl-key F5 down\n") + "'",
                  out),
              0);
    text = morvo::readFile(out);
    EXPECT_EQ(linesStarting(text, "window 1: context").size(), 1u) << text;
    EXPECT_EQ(linesStarting(text, "window 2: key F5").size(), 1u) << text;
    EXPECT_TRUE(linesStarting(text, "window 2: context").empty()) << text;

    EXPECT_EQ(run("input-probe --window --inject '" + s.file("bad.txt", "sdl-key NOSUCHKEY down\n") + "'", out), 1);
    EXPECT_EQ(morvo::readFile(out), "ui_demo: inject line 1: No key is called \"NOSUCHKEY\".\n");
}

TEST(UiDemoWindow, ChromeClicksGoThroughTheQueueAndTheCloseButtonOnlyAsks) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Scratch s;
    std::string out = s.file("out.txt");
    std::string click = "sdl-motion @Undo\nsdl-button 1 down @Undo\nsdl-button 1 up @Undo\n";
    ASSERT_EQ(run("chrome --window --trace --inject '" + s.file("u.txt", click) + "'", out), 0);
    EXPECT_EQ(linesStarting(morvo::readFile(out), "undo"), std::vector<std::string>{"undo"});

    // The drawn close button asks once; the window stays and still takes clicks.
    std::string close = "sdl-motion @Close\nsdl-button 1 down @Close\nsdl-button 1 up @Close\n" + click;
    ASSERT_EQ(run("chrome --window --trace --inject '" + s.file("c.txt", close) + "'", out), 0);
    std::string text = morvo::readFile(out);
    EXPECT_EQ(linesStarting(text, "close request"), std::vector<std::string>{"close request"}) << text;
    EXPECT_EQ(linesStarting(text, "undo"), std::vector<std::string>{"undo"}) << text;

    // Decorated, the window manager draws the buttons: the toolkit draws none.
    ASSERT_EQ(run("chrome --window --decorated --trace --inject '" + s.file("d.txt", "sdl-button 1 down @Close\n") +
                      "'",
                  out),
              1);
}

namespace {
// The labels of the layout's open menu rows, in order (the rows carry their
// title as id; the bar's titles and the panel itself are left out).
std::vector<std::string> menuRows(const std::string& layoutFile) {
    std::vector<std::string> out;
    bool inMenu = false;
    for (const auto& e : morvo::readJson(morvo::readFile(layoutFile))) {
        if (e["id"] == "menu") inMenu = true;
        else if (inMenu && (e["type"] == "Frame" || e["id"] == "divider") && !e["label"].get<std::string>().empty())
            out.push_back(e["label"]);
    }
    return out;
}
std::vector<std::string> checked(const std::string& layoutFile, const std::vector<std::string>& titles) {
    std::vector<std::string> out;
    for (const auto& t : titles)
        if (entry(layoutFile, t)["text"] == "✓") out.push_back(t);
    return out;
}
}  // namespace

TEST(UiDemo, AppMenusShowInTheF10BarAndPostPendingCommandsOnce) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    ASSERT_EQ(run("app-menus --events '" + s.file("e", "key F10\nclick File\n") + "' --layout '" + layout + "'"), 0);
    for (const char* title : {"Morvo", "File", "Edit", "View", "Help"})
        EXPECT_EQ(entry(layout, title)["id"], "menu bar title") << title;
    EXPECT_EQ(menuRows(layout), (std::vector<std::string>{"New Ctrl+N", "Open… Ctrl+O", "Save Ctrl+S",
                                                          "Save As… Ctrl+Shift+S", "Revert To ▸", "—",
                                                          "Import STEP…", "Import Brenno Terrain…", "Export ▸",
                                                          "Script Output Folder…"}));

    ASSERT_EQ(run("app-menus --trace --events '" + s.file("e2", "key S+ctrl\nkey S+ctrl\n") + "' --layout '" + layout +
                      "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "pending save\n");
    EXPECT_EQ(entry(layout, "reason")["label"], "The document window is not available in this build yet.");
}

TEST(UiDemo, TheCanvasPickerChecksOnlyAKnownStoredValueAndWritesTheChoice) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    std::vector<std::string> choices{"Match Appearance", "Day — White", "Night — Dark"};
    std::string open = "key F10\nclick View\nkey Down\nkey Right\n";
    ASSERT_EQ(run("app-menus --defaults '{\"morvoCanvas\":\"purple\"}' --events '" + s.file("e", open) +
                  "' --layout '" + layout + "'"),
              0);
    EXPECT_EQ(checked(layout, choices), std::vector<std::string>{});
    ASSERT_EQ(run("app-menus --defaults '{\"morvoCanvas\":\"night\"}' --events '" + s.file("e", open) +
                  "' --layout '" + layout + "'"),
              0);
    EXPECT_EQ(checked(layout, choices), std::vector<std::string>{"Night — Dark"});
    ASSERT_EQ(run("app-menus --trace --defaults '{\"morvoCanvas\":\"purple\"}' --events '" +
                      s.file("e2", open + "click Day — White\n") + "' --layout '" + layout + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "default morvoCanvas day\n");
}

TEST(UiDemo, MenuAndStartupFailureScenes) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    std::string items = s.file("items.json", R"([{"kind": "header", "title": "Edit"},
        {"title": "Rename", "shortcut": "⌘R"}, {"kind": "separator"},
        {"title": "Delete", "destructive": true, "payload": "feature-3"},
        {"title": "Gone", "enabled": false}])");
    ASSERT_EQ(run("menu --items '" + items + "' --trace --events '" +
                      s.file("e", "click Menu\nkey Down\nkey Down\nkey Return\n") + "' --layout '" + layout + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "chose Delete feature-3\n");
    EXPECT_EQ(run("menu --items '" + s.file("bad.json", R"([{"kind": "wheel"}])") + "' --layout '" + layout + "'", out),
              1);
    EXPECT_NE(morvo::readFile(out).find("items[0].kind must be"), std::string::npos);

    ASSERT_EQ(run("startup-failure --reason 'No graphics device.' --layout '" + layout + "'"), 0);
    EXPECT_EQ(entry(layout, "reason")["label"], "No graphics device.");
}

TEST(UiDemo, StripSceneFitsItsGroupsToTheWidth) {
    Scratch s;
    std::string layout = s.file("strip.json"), png = s.file("strip.png");
    const std::string groups = "--groups A:200/150,B:200/120,C:200/130";
    struct Case {
        int width;
        std::vector<std::string> shown;
        std::string more;  // the number on More; empty when it is hidden
    };
    const Case cases[] = {
        {716, {"strip.full"}, ""},
        {516, {"strip.compact"}, ""},
        {366, {"strip.group A", "strip.group B"}, "1"},
        {316, {"strip.group A"}, "2"},
        {116, {"strip.group A"}, "2"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run("strip " + groups + " --width " + std::to_string(c.width) + " --layout '" + layout + "'"), 0);
        std::vector<std::string> shown;
        for (const auto& e : morvo::readJson(morvo::readFile(layout))) {
            std::string id = e["id"];
            if (id.rfind("strip.", 0) == 0 && id != "strip.more" && e["frame"][0].get<double>() >= 0) shown.push_back(id);
        }
        EXPECT_EQ(shown, c.shown) << c.width;
        EXPECT_EQ(entry(layout, "More")["enabled"], !c.more.empty()) << c.width;
        EXPECT_EQ(entry(layout, "More")["opacity"], c.more.empty() ? 0.0 : 1.0) << c.width;
        if (!c.more.empty()) EXPECT_EQ(entry(layout, "more.count")["text"], c.more) << c.width;
    }
    // At 350 points of room A and B sit at offsets 0 and 150 inside the 8-point inset.
    ASSERT_EQ(run("strip " + groups + " --width 366 --layout '" + layout + "' --png '" + png + "'"), 0);
    EXPECT_EQ(entry(layout, "strip.group A")["frame"][0], 8.0);
    EXPECT_EQ(entry(layout, "strip.group B")["frame"][0], 158.0);

    ASSERT_EQ(run("strip " + groups + " --width 366 --at 0 --events '" + s.file("e1", "hover More\nadvance 1\n") +
                  "' --layout '" + layout + "'"),
              0);
    EXPECT_EQ(entry(layout, "help tag")["label"], "1 more: C");

    ASSERT_EQ(run("strip " + groups + " --width 366 --events '" + s.file("e2", "click More\n") + "' --layout '" +
                  layout + "' --png '" + png + "'"),
              0);
    auto button = entry(layout, "More")["frame"];
    auto arrow = entry(layout, "strip.more arrow")["frame"];
    EXPECT_DOUBLE_EQ(arrow[1].get<double>(), button[1].get<double>() + button[3].get<double>());
    EXPECT_NEAR(arrow[0].get<double>() + arrow[2].get<double>() / 2,
                button[0].get<double>() + button[2].get<double>() / 2, 1e-9);
    EXPECT_FALSE(entry(layout, "fixture C full").is_null());
    EXPECT_FALSE(entry(layout, "more group C").is_null());

    EXPECT_EQ(run("strip --groups A:wide/1 --layout '" + layout + "'"), 1);
}

TEST(UiDemo, TitleBarHelpTagShowsAfterARestAndEscapeRemovesIt) {
    Scratch s;
    std::string layout = s.file("tb.json");
    ASSERT_EQ(run("titlebar --width 900 --at 0 --events '" +
                  s.file("e1", "hover Search commands\nadvance 0.5\n") + "' --layout '" + layout + "'"),
              0);
    EXPECT_TRUE(entry(layout, "help tag").is_null());
    ASSERT_EQ(run("titlebar --width 900 --at 0 --events '" + s.file("e2", "hover Search commands\nadvance 1\n") +
                  "' --layout '" + layout + "'"),
              0);
    EXPECT_EQ(entry(layout, "help tag")["label"], "Command palette (Ctrl+K)");
    ASSERT_EQ(run("titlebar --width 900 --at 0 --events '" +
                  s.file("e3", "hover Search commands\nadvance 1\nkey Escape\n") + "' --layout '" + layout + "'"),
              0);
    EXPECT_TRUE(entry(layout, "help tag").is_null());
}

TEST(UiDemo, RibbonFacesKeepTheirSizesBounceAndFade) {
    Scratch s;
    std::string layout = s.file("l.json");
    struct Case {
        const char* args;
        double width, height, inkAlpha;
    };
    for (const Case& c : {Case{"--density full", 64, 54, 1}, Case{"--density icons", 32, 34, 1},
                          Case{"--density full --disabled", 64, 54, 0.55}}) {
        ASSERT_EQ(run(std::string("ribbon-label --title Extrude --symbol cube ") + c.args + " --layout '" + layout + "'"),
                  0);
        auto frame = entry(layout, "Extrude")["frame"];
        EXPECT_DOUBLE_EQ(frame[2].get<double>(), c.width) << c.args;
        EXPECT_DOUBLE_EQ(frame[3].get<double>(), c.height) << c.args;
        EXPECT_NEAR(entry(layout, "Extrude symbol")["ink"][3].get<double>(), c.inkAlpha, 1e-9) << c.args;
        EXPECT_EQ(entry(layout, "Extrude symbol")["placeholder"], false);
    }
    // Two arrivals: the symbol is still swelling 0.05 s after the second.
    std::string events = s.file("e", "hover Extrude\nwait 0.05\nleave\nwait 1\nhover Extrude\n");
    ASSERT_EQ(run("ribbon-label --title Extrude --symbol cube --events '" + events + "' --at 0.05 --layout '" + layout + "'"), 0);
    EXPECT_GT(entry(layout, "Extrude symbol")["scale"].get<double>(), 1);

    ASSERT_EQ(run("units-label --unit feetInches --density dense --layout '" + layout + "'"), 0);
    auto units = entry(layout, "Units");
    EXPECT_EQ(units["value"], "Feet & Inches");
    auto mark = entry(layout, "Units mark");
    EXPECT_EQ(mark["text"], "ft in");
    EXPECT_EQ(mark["fontSize"], 9);
    EXPECT_DOUBLE_EQ(units["frame"][2].get<double>(), std::max(17.0, mark["frame"][2].get<double>()));

    EXPECT_EQ(run("ribbon-label --title Extrude --symbol cube --density roomy --layout '" + layout + "'"), 1);
    EXPECT_EQ(run("units-label --unit furlongs --layout '" + layout + "'"), 1);
}

TEST(UiDemo, SymbolsTextAndAnchorsScenesReport) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    ASSERT_EQ(run("symbols --layout '" + layout + "'"), 0);
    int placeholders = 0, names = 0;
    for (const auto& e : morvo::readJson(morvo::readFile(layout))) {
        ++names;
        placeholders += e["placeholder"].get<bool>();
    }
    EXPECT_GT(names, 250);
    EXPECT_EQ(placeholders, 0);
    ASSERT_EQ(run("symbols --names cube,no.such.symbol --layout '" + layout + "'"), 0);
    EXPECT_EQ(entry(layout, "cube")["placeholder"], false);
    EXPECT_EQ(entry(layout, "no.such.symbol")["placeholder"], true);

    for (const char* font : {"Inter", "JetBrains Mono"}) {
        ASSERT_EQ(run(std::string("text --font '") + font + "' --text '× · — ⌀ ▸ ⌥ ⌘ ⇧ ↩ ⌖ ⌒ ⌴ “ ”'", out), 0);
        EXPECT_EQ(morvo::readFile(out), "unknown glyphs: 0\n") << font;
    }

    ASSERT_EQ(run("anchors --names dimension,extrude,dimension --layout '" + layout + "'", out), 0);
    std::istringstream lines(morvo::readFile(out));
    std::string word, name;
    double x = 0;
    lines >> word >> name >> x;
    EXPECT_EQ(name, "dimension");
    // The later "dimension" (third box) wins, so it lies right of "extrude".
    EXPECT_GT(x, entry(layout, "2 extrude")["frame"][0].get<double>());
}

TEST(UiDemoWindow, ChromeComposesTheViewportAsTheOffscreenRenderDoes) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Scratch s;
    std::string window = s.file("w.png"), offscreen = s.file("o.png"), layout = s.file("l.json");
    // Decorated, the title bar keeps no room for drawn window buttons, as offscreen.
    ASSERT_EQ(run("chrome --window --decorated --screenshot '" + window + "'"), 0);
    ASSERT_EQ(run("chrome --png '" + offscreen + "' --layout '" + layout + "'"), 0);
    auto dot = entry(layout, "saveDot")["frame"];
    ASSERT_TRUE(dot.is_array());
    for (const std::string& file : {window, offscreen}) {
        auto img = morvo::gfx::Image::readPng(file, 2);
        ASSERT_TRUE(img) << file;
        ASSERT_EQ(img->width(), 1440) << file;
        ASSERT_EQ(img->height(), 900) << file;
        auto middle = img->pixel(720, 450);
        EXPECT_NEAR(middle.red, 14, 1) << file;
        EXPECT_NEAR(middle.green, 15, 1) << file;
        EXPECT_NEAR(middle.blue, 19, 1) << file;
        auto green = img->pixel(int((dot[0].get<double>() + dot[2].get<double>() / 2) * 2),
                                int((dot[1].get<double>() + dot[3].get<double>() / 2) * 2));
        EXPECT_NEAR(green.red, 0x28, 2) << file;
        EXPECT_NEAR(green.green, 0xcd, 2) << file;
        EXPECT_NEAR(green.blue, 0x41, 2) << file;
    }
}

TEST(UiDemoWindow, StatsShowOnlyWhatEachFrameUploaded) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Scratch s;
    std::string out = s.file("out.txt");
    ASSERT_EQ(run("chrome --window --stats --inject '" +
                      s.file("e.txt", "frame\nmodel viewport-redraw\nsdl-motion 1 440\nframe\n") + "'",
                  out),
              0);
    // The first frame uploads the whole layer; a turn with no event draws no
    // frame; the viewport alone uploads nothing; a move over the timeline's
    // empty end changes nothing drawn.
    std::string text = morvo::readFile(out);
    EXPECT_EQ(linesStarting(text, "frame"),
              (std::vector<std::string>{"frame 1: uploaded 0 0 1440 900, viewport drawn",
                                        "frame 2: uploaded nothing, viewport drawn"}))
        << text;
}

TEST(UiDemo, ImageFillCoversTheFrameAndCropsEqually) {
    Scratch s;
    // Each row of the source coloured by its number.
    auto source = morvo::gfx::Image::make(1440, 900, 2);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1440; ++x)
            source->data()[size_t(y) * 1440 + x] = 0xff000000u | uint32_t(y & 255) << 16 | uint32_t(y >> 8) << 8;
    std::string src = s.file("s.png"), png = s.file("o.png");
    ASSERT_TRUE(source->writePng(src));
    ASSERT_EQ(run("image --source '" + src + "' --frame 700x300 --fill --png '" + png + "'"), 0);
    auto img = morvo::gfx::Image::readPng(png);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width(), 1400);
    ASSERT_EQ(img->height(), 600);
    auto row = [&](int x, int y) {
        auto c = img->pixel(x, y);
        EXPECT_EQ(c.alpha, 1);
        return c.red + 256 * c.green;
    };
    // Smoothed, the edge rows blend with their neighbours; the middle column reads true.
    EXPECT_NEAR(row(700, 0), 141, 1);
    EXPECT_NEAR(row(700, 599), 758, 1);
    EXPECT_EQ(img->pixel(0, 300).alpha, 1);
    EXPECT_EQ(img->pixel(1399, 300).alpha, 1);

    std::string out = s.file("out.txt");
    EXPECT_EQ(run("image --source '" + s.file("bad.png", "not a picture") + "' --frame 70x30 --fit --png '" + png + "'", out), 0);
    EXPECT_EQ(run("image --source '" + src + "' --frame 70 --fill --png '" + png + "'", out), 1);
    EXPECT_EQ(morvo::readFile(out), "ui_demo: The frame is W x H points, as 700x300, each 1 to 16000.\n");
}

TEST(UiDemo, TextInputScenesCopyPasteComposeAndRunTheTextSheets) {
    Scratch s;
    std::string layout = s.file("l.json"), out = s.file("out.txt");
    ASSERT_EQ(run("textfield --layout '" + layout + "' --events '" +
                      s.file("e1", "type hello world\npress Home\nkey Right+shift\nkey Right+shift\nkey Right+shift\n"
                                   "key Right+shift\nkey Right+shift\nkey C+ctrl\npress End\nkey V+ctrl\n") +
                      "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "value hello worldhello\n");
    ASSERT_EQ(run("textfield --layout '" + layout + "' --events '" + s.file("e2", "compose \"にほ\" 2\n") + "'", out), 0);
    EXPECT_EQ(morvo::readFile(out), "value \n");  // still being composed
    ASSERT_EQ(run("textfield --layout '" + layout + "' --events '" +
                      s.file("e3", "compose \"にほ\" 2\ncommit \"日本\"\n") + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "value 日本\n");

    // A secret stays out of the report and the layout.
    ASSERT_EQ(run("textfield --secure --layout '" + layout + "' --events '" + s.file("e4", "type s3cret\n") + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "secret set\n");
    EXPECT_EQ(morvo::readFile(layout).find("s3cret"), std::string::npos);
    ASSERT_EQ(run("textfield --number 0-2 --separator , --layout '" + layout + "' --events '" +
                      s.file("e5", "type 3,14159\npress Return\n") + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "value 3.14159\n");
    EXPECT_EQ(entry(layout, "field")["text"], "3,14");

    ASSERT_EQ(run("notes-sheet --trace --layout '" + layout + "' --events '" +
                      s.file("e6", "type \"  First note\\n\\n\\tSecond  \\n\"\nclick Save\n") + "'",
                  out),
              0);
    EXPECT_EQ(morvo::readFile(out), "setSheetGeneralNotes [\"First note\",\"Second\"]\nclose\n");
    std::string make = s.file("e7", "click attributes\ntype \"Room\\r\\nArea\\n\\nTag\"\nclick Make\n");
    ASSERT_EQ(run("make-block-sheet --selection some --trace --layout '" + layout + "' --events '" + make + "'", out),
              0);
    EXPECT_EQ(morvo::readFile(out),
              "makeBlock \"BLOCK\" [\"Room\",\"Area\",\"Tag\"]\nclose\ntoast Block made — Block ▸ Insert places "
              "another\n");
    ASSERT_EQ(run("make-block-sheet --selection none --trace --layout '" + layout + "' --events '" + make + "'", out),
              0);
    EXPECT_EQ(morvo::readFile(out),
              "makeBlock \"BLOCK\" [\"Room\",\"Area\",\"Tag\"]\ntoast Nothing selected to make a block of\n");
    EXPECT_EQ(entry(layout, "Make")["enabled"], true);  // still open

    EXPECT_EQ(run("textfield --number 3-1 --layout '" + layout + "'"), 1);
    EXPECT_EQ(run("textfield --layout '" + layout + "' --events '" + s.file("e8", "compose \"x\"\n") + "'"), 1);
}
