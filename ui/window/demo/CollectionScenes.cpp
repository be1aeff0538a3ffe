#include "ui/window/demo/CollectionScenes.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/Canvas.h"
#include "platform/text/NumberText.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/Scroll.h"
#include "start/cards/CardStyles.h"
#include "ui/look/MorvoTheme.h"

namespace morvo::demo {

namespace {

struct Option {
    const char* scene;
    const char* name;
    bool value;
};
const Option kOptions[] = {
    {"cards", "--light", false},      {"cards", "--lift", false},    {"cards", "--count", true},
    {"cards", "--title", true},       {"cards", "--no-image", false}, {"grid", "--columns", true},
    {"grid", "--min", true},          {"grid", "--max", true},       {"grid", "--spacing", true},
    {"grid", "--count", true},        {"fits", "--height", true},    {"fits", "--child-heights", true},
    {"list", "--count", true},
};

std::optional<double> positive(const std::string& text, bool allowZero = false) {
    auto v = readNumber(text);
    if (!v || !std::isfinite(*v) || *v < 0 || (!allowZero && *v == 0) || *v > 100000) return std::nullopt;
    return v;
}

std::optional<size_t> count(const std::string& text, size_t most) {
    auto v = readNumber(text);
    if (!v || *v < 0 || *v > double(most) || std::floor(*v) != *v) return std::nullopt;
    return size_t(*v);
}

// A stand-in thumbnail: a soft blue ramp with a pale disc.
std::shared_ptr<const gfx::Image> samplePicture() {
    auto img = gfx::Image::make(480, 320, 2);
    if (!img) return nullptr;
    img->clear();
    {
        gfx::Canvas c(*img);
        gfx::Rect all{0, 0, 240, 160};
        c.fill(gfx::Path::rect(all), gfx::Gradient::linear({{0, {60, 90, 140, 1}}, {1, {20, 30, 50, 1}}}), all);
        c.fill(gfx::Path::circle({120, 80}, 40), gfx::Color{200, 210, 225, 1});
    }
    return std::make_shared<gfx::Image>(std::move(*img));
}

}  // namespace

bool isCollectionScene(const std::string& name) {
    return name == "cards" || name == "grid" || name == "fits" || name == "list";
}

bool collectionOption(const std::string& name, const std::string& option, bool* takesValue) {
    for (const auto& o : kOptions)
        if (name == o.scene && option == o.name) {
            *takesValue = o.value;
            return true;
        }
    return false;
}

std::optional<CollectionScene> makeCollectionScene(const std::string& name, const std::vector<std::string>& options,
                                                   bool trace, std::string* error) {
    std::map<std::string, std::string> given;
    for (size_t i = 0; i < options.size(); ++i) {
        bool takesValue = false;
        collectionOption(name, options[i], &takesValue);
        const std::string& option = options[i];
        std::string value;
        if (takesValue && i + 1 < options.size()) value = options[++i];
        given[option] = value;
    }
    auto has = [&](const char* o) { return given.count(o) > 0; };
    auto bad = [&](std::string sentence) {
        *error = std::move(sentence);
        return std::nullopt;
    };
    CollectionScene scene;

    if (name == "cards") {
        bool light = has("--light"), lift = has("--lift");
        size_t n = 6;
        if (has("--count")) {
            auto c = count(given["--count"], 1000);
            if (!c) return bad("--count is a whole number from 0 to 1000.");
            n = *c;
        }
        std::string title = has("--title") ? given["--title"] : std::string();
        auto picture = has("--no-image") ? nullptr : samplePicture();
        const auto& palette = light ? MorvoTheme::Palette::light() : MorvoTheme::Palette::dark();
        auto appearance = light ? MorvoTheme::Appearance::light : MorvoTheme::Appearance::dark;
        scene.root = [=] {
            std::vector<ui::View> cards;
            for (size_t i = 0; i < n; ++i) {
                std::string t = title.empty() ? cformat("Part %zu", i + 1) : title;
                auto action = [trace, t] {
                    if (trace) std::printf("action %s\n", t.c_str());
                };
                ui::View card = light ? LightPartCard{picture, t, "Edited today", action}.view()
                                      : PartCard{picture, t, "Edited today", action}.view();
                if (lift) card = HoverLift(card);
                cards.push_back(card.id(cformat("card %zu", i)));
            }
            auto columns = light ? ui::GridColumns::adaptive(170, 260, 16) : ui::GridColumns::adaptive(220, 300, 14);
            ui::View grid = ui::Grid(columns, columns.spacing, cards).padding(24);
            return ScrollViewIfLive(grid)
                .background(ui::ColorFill(palette.background))
                .foreground(palette.fg1)
                .environment(MorvoTheme::AppearanceKey, appearance);
        };
        return scene;
    }

    if (name == "grid") {
        if (!has("--columns") || !has("--min") || !has("--spacing") || !has("--count"))
            return bad("The grid scene needs --columns N|adaptive, --min W, --spacing S and --count N.");
        auto minimum = positive(given["--min"]);
        auto spacing = positive(given["--spacing"], true);
        auto n = count(given["--count"], 10000);
        std::optional<double> maximum;
        if (has("--max") && !(maximum = positive(given["--max"]))) return bad("--max is a width in points.");
        if (!minimum || !spacing || !n) return bad("--min, --spacing and --count are numbers of points and cells.");
        ui::GridColumns columns;
        if (given["--columns"] == "adaptive") {
            columns = ui::GridColumns::adaptive(*minimum, maximum, *spacing);
        } else {
            auto c = count(given["--columns"], 100);
            if (!c || *c == 0) return bad("--columns is a number of columns from 1 to 100, or adaptive.");
            columns = ui::GridColumns::flexible(int(*c), *minimum, *spacing);
            columns.maximum = maximum;
        }
        scene.root = [columns, n = *n] {
            std::vector<ui::View> cells;
            for (size_t i = 0; i < n; ++i)
                cells.push_back(ui::ColorFill({90, 120, 200, 1})
                                    .overlay(ui::Text(std::to_string(i + 1)))
                                    .frame({.maxWidth = gfx::infinity})
                                    .frame(std::nullopt, 60)
                                    .testId(cformat("cell %zu", i + 1)));
            return ui::ScrollView(ui::Grid(columns, columns.spacing, cells).testId("grid"));
        };
        return scene;
    }

    if (name == "fits") {
        auto height = has("--height") ? positive(given["--height"], true) : std::nullopt;
        std::vector<double> heights;
        for (size_t at = 0; has("--child-heights") && at <= given["--child-heights"].size();) {
            const std::string& text = given["--child-heights"];
            size_t comma = text.find(',', at);
            if (comma == std::string::npos) comma = text.size();
            auto h = positive(text.substr(at, comma - at), true);
            if (!h) return bad("--child-heights is a list of heights in points, such as 80,40.");
            heights.push_back(*h);
            at = comma + 1;
        }
        if (!height || heights.empty()) return bad("The fits scene needs --height H and --child-heights A,B.");
        scene.root = [heights, h = *height] {
            std::vector<ui::View> children;
            for (size_t i = 0; i < heights.size(); ++i)
                children.push_back(ui::ColorFill({90, 120, 200, 1})
                                       .frame(200, heights[i])
                                       .testId(cformat("child %zu", i + 1)));
            return ui::ViewThatFits(children)
                .frame(std::nullopt, h, ui::Alignment::top())
                .testId("fits")
                .frame({.maxWidth = gfx::infinity, .maxHeight = gfx::infinity, .alignment = ui::Alignment::top()});
        };
        return scene;
    }

    // The list: a lazy stack of rows, any of which "scroll-to I" brings into view.
    if (!has("--count")) return bad("The list scene needs --count N.");
    auto n = count(given["--count"], 1000000);
    if (!n) return bad("--count is a whole number of rows.");
    auto target = std::make_shared<std::string>();
    scene.height = 400;
    scene.width = 320;
    scene.root = [target, n = *n] {
        ui::LazyRows rows{n, [](size_t i) { return cformat("row %zu", i); },
                          [](size_t i) {
                              return ui::Text(cformat("Row %zu", i))
                                  .padding({0, 12, 0, 12})
                                  .frame({.maxWidth = gfx::infinity, .alignment = ui::Alignment::leading()})
                                  .frame(std::nullopt, 28)
                                  .testId(cformat("row %zu", i));
                          }};
        return ui::ScrollView(ui::LazyVStack(rows, 0), {.scrollTarget = *target});
    };
    scene.event = [target, n = *n](const std::vector<std::string>& words, std::string* error) {
        auto i = words.size() == 2 ? count(words[1], n ? n - 1 : 0) : std::nullopt;
        if (!i || n == 0) {
            *error = "scroll-to needs the index of a row.";
            return false;
        }
        *target = cformat("row %zu", *i);
        return true;
    };
    return scene;
}

}  // namespace morvo::demo
