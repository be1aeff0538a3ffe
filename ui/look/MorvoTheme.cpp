#include "ui/look/MorvoTheme.h"

#include <algorithm>
#include <array>
#include <vector>

namespace morvo::MorvoTheme {

namespace {
Ink hex(const char* h) { return inkFromHex(h); }
Ink rgba(int r, int g, int b, double a) { return {r, g, b, a}; }
}  // namespace

int hexComponent(size_t offset, std::string_view h) {
    if (offset + 2 > h.size()) return 0;
    int value = 0;
    for (char c : h.substr(offset, 2)) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return 0;
        value = value * 16 + d;
    }
    return value;
}

Ink inkFromHex(std::string_view h, double alpha) { return gfx::Color::fromHex(h, alpha); }

const Palette& Palette::light() {
    static const Palette p{hex("#f4f5f7"),
                           rgba(255, 255, 255, 0.94),
                           hex("#ffffff"),
                           hex("#e4e7eb"),
                           rgba(255, 255, 255, 0.9),
                           hex("#ffffff"),
                           hex("#f6f8fa"),
                           hex("#1b1f24"),
                           hex("#4a515b"),
                           hex("#5f6670"),
                           hex("#69707b"),
                           hex("#eef0f3"),
                           hex("#d6dae0"),
                           rgba(20, 30, 45, 0.055),
                           rgba(20, 30, 45, 0.08),
                           hex("#ffffff"),
                           hex("#dfe4ea"),
                           hex("#3b4654"),
                           rgba(59, 70, 84, 0.35),
                           {rgba(20, 30, 40, 0.06), 24, 8},
                           {rgba(20, 30, 40, 0.06), 2, 1}};
    return p;
}

const Palette& Palette::dark() {
    static const Palette p{hex("#0b0c0f"),
                           rgba(22, 24, 29, 0.66),
                           rgba(30, 33, 39, 0.72),
                           rgba(255, 255, 255, 0.1),
                           rgba(255, 255, 255, 0.1),
                           hex("#14161b"),
                           hex("#1a1d23"),
                           hex("#f2f3f5"),
                           hex("#a9adb6"),
                           hex("#7c818c"),
                           hex("#545963"),
                           rgba(255, 255, 255, 0.07),
                           rgba(255, 255, 255, 0.12),
                           rgba(255, 255, 255, 0.06),
                           rgba(255, 255, 255, 0.09),
                           hex("#ffffff"),
                           rgba(255, 255, 255, 0.045),
                           hex("#8fa3b8"),
                           rgba(143, 163, 184, 0.35),
                           {rgba(0, 0, 0, 0.5), 32, 12},
                           {rgba(0, 0, 0, 0.4), 2, 1}};
    return p;
}

const Palette& palette(Appearance a) { return a == Appearance::dark ? Palette::dark() : Palette::light(); }

Ink hueInk(Hue h, Appearance a) {
    static const std::array<std::array<const char*, 2>, 9> table = {{
        {"#007aff", "#0a84ff"},
        {"#28cd41", "#30d158"},
        {"#ff9500", "#ff9f0a"},
        {"#af52de", "#bf5af2"},
        {"#32ade6", "#5ac8fa"},
        {"#5856d6", "#5e5ce6"},
        {"#ff2d55", "#ff375f"},
        {"#e5b800", "#ffd60a"},
        {"#ff3b30", "#ff453a"},
    }};
    return hex(table[size_t(h)][a == Appearance::dark ? 1 : 0]);
}

Accent makeAccent(Ink base, Appearance a) {
    bool dark = a == Appearance::dark;
    return {base, base.withAlpha(dark ? 0.16 : 0.09), base.withAlpha(0.55), base.withAlpha(dark ? 0.05 : 0)};
}

const Accent& defaultAccent() {
    static const Accent a = makeAccent(brandBlue(), Appearance::light);
    return a;
}

Accent accent(Side side, int position, Appearance a) {
    if (a == Appearance::light) return defaultAccent();
    static const std::array<std::vector<Hue>, 4> lists = {{
        {Hue::blue, Hue::green, Hue::orange, Hue::purple, Hue::red},
        {Hue::teal, Hue::yellow, Hue::indigo, Hue::pink},
        {Hue::red, Hue::orange, Hue::yellow, Hue::indigo},
        {Hue::green, Hue::teal, Hue::purple, Hue::orange},
    }};
    const auto& list = lists[size_t(side)];
    int i = std::clamp(position, 0, int(list.size()) - 1);
    return makeAccent(hueInk(list[size_t(i)], Appearance::dark), Appearance::dark);
}

Ink brandBlue() { return hex("#1a64d6"); }
Ink axisX() { return hex("#d14343"); }
Ink axisY() { return hex("#2f9e5b"); }
Ink axisZ() { return hex("#2f6fd6"); }
Ink architectureInk() { return hex("#0b7a75"); }
Ink electricalInk() { return hex("#c2410c"); }
Ink boardInk() { return hex("#5b4fd6"); }
Ink artGrey1() { return hex("#eef1f5"); }
Ink artGrey2() { return hex("#d9dfe6"); }
Ink artGrey3() { return hex("#b9c2cd"); }
Ink artGrey4() { return hex("#8794a3"); }
Ink artGrey5() { return hex("#4b5664"); }

namespace {
constexpr std::string_view kAppearances[] = {"dark", "light"};
constexpr std::string_view kHues[] = {"blue", "green", "orange", "purple", "teal", "indigo", "pink", "yellow", "red"};
constexpr std::string_view kSides[] = {"parts", "architecture", "electrical", "board"};
template <class E, size_t N>
std::optional<E> fromRaw(const std::string_view (&names)[N], std::string_view raw) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == raw) return E(i);
    return std::nullopt;
}
}  // namespace

std::optional<Appearance> appearanceFromRaw(std::string_view r) { return fromRaw<Appearance>(kAppearances, r); }
std::optional<Hue> hueFromRaw(std::string_view r) { return fromRaw<Hue>(kHues, r); }
std::optional<Side> sideFromRaw(std::string_view r) { return fromRaw<Side>(kSides, r); }
std::string_view rawValue(Appearance a) { return kAppearances[size_t(a)]; }
std::string_view rawValue(Hue h) { return kHues[size_t(h)]; }
std::string_view rawValue(Side s) { return kSides[size_t(s)]; }

void registerAppFonts(const std::filesystem::path& folder) {
    static std::vector<std::filesystem::path> queued;
    for (const char* name : {"Inter-Variable.ttf", "JetBrainsMono-Variable.ttf"}) {
        std::filesystem::path file = folder / name;
        if (std::find(queued.begin(), queued.end(), file) != queued.end()) continue;
        queued.push_back(file);
        gfx::registerAppFontWhenNeeded(file.string());
    }
}

std::filesystem::path appResourceFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("resources") : exe.parent_path() / "resources";
}

void registerAppFonts() { registerAppFonts(appResourceFolder()); }

ui::View shaded(ui::View view, const Shade& shade) { return view.shadow(shade.ink, {0, shade.y}, shade.radius); }

gfx::FontSpec font(double size, gfx::FontWeight weight, Design design) {
    return {design == Design::monospaced ? "JetBrains Mono" : "Inter", size, weight};
}

}  // namespace morvo::MorvoTheme
