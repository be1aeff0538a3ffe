#include "ui/app/SettingsSheet.h"

#include <cctype>
#include <cmath>
#include <system_error>
#include <utility>
#include <vector>

#include "model/document/Document.h"
#include "platform/text/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "platform/ui/present/Alert.h"
#include "platform/ui/present/Sheet.h"
#include "ui/look/MorvoInk.h"

namespace morvo {

namespace {

constexpr const char* kAppearanceKey = "morvoAppearance";
constexpr const char* kDeflectionKey = "exportDeflection";
constexpr const char* kClearanceKey = "exportClearance";
constexpr const char* kWallKey = "wallThickness";
constexpr const char* kSaveFolderKey = "morvoLastSaveFolderPath";
constexpr double kPickerWidth = 170;
constexpr double kTextWidth = kSettingsSheetWidth - 40;

struct NumberChoice {
    std::string label;
    double value;
};

std::string unitLabel(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::millimetres: return "Millimetres";
        case LengthUnit::centimetres: return "Centimetres";
        case LengthUnit::metres: return "Metres";
        case LengthUnit::inches: return "Inches";
        case LengthUnit::feetInches: return "Feet & Inches";
    }
    return "";
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A picker over numbers stored in the defaults: the choice equal to the
// stored number is the current one (none for any other number).
ui::View numberPicker(const std::string& label, const std::vector<NumberChoice>& choices, UserDefaults& store,
                      const std::string& key, double fallback, std::function<void()> changed) {
    std::vector<ui::PickerOption> options;
    for (size_t i = 0; i < choices.size(); ++i) options.push_back({choices[i].label, std::to_string(i)});
    ui::Binding<std::string> selection{
        [&store, key, fallback, choices] {
            double v = store.get<double>(key, fallback);
            for (size_t i = 0; i < choices.size(); ++i)
                if (std::fabs(choices[i].value - v) < 1e-9) return std::to_string(i);
            return std::string();
        },
        [&store, key, choices, changed](const std::string& index) {
            size_t i = std::stoul(index);
            if (i < choices.size()) store.set(key, choices[i].value);
            changed();
        }};
    return ui::Picker(label, options, selection, {ui::PickerStyle::menu, true, kPickerWidth});
}

}  // namespace

std::optional<std::filesystem::path> rememberedSaveFolder(const UserDefaults& defaults) {
    auto stored = defaults.get<std::string>(kSaveFolderKey);
    if (!stored || stored->empty()) return std::nullopt;
    std::error_code ec;
    std::filesystem::path folder(*stored);
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    return folder;
}

LengthUnit DocumentSettingsHost::lengthUnit() const {
    return LengthUnit::fromRawValue(document_.lengthUnit.get()).value_or(LengthUnit::millimetres);
}

void DocumentSettingsHost::setLengthUnit(LengthUnit unit) {
    document_.lengthUnit.set(std::string(LengthUnit::rawValue(unit)));
}

void DocumentSettingsHost::showFastenerSizes() { document_.view.showingFastenerSizes.set(true); }

std::optional<std::filesystem::path> DocumentSettingsHost::defaultSaveFolder() const {
    return rememberedSaveFolder(defaults_);
}

void DocumentSettingsHost::applySnapPreferences(const SketchController::SnapPreferences& preferences) {
    document_.controller().applySnapPreferences(preferences);
}

std::string appearanceLabel(const std::string& stored) { return stored == "light" ? "Light" : "Dark"; }

std::string clearanceLabel(double millimetres) {
    return millimetres == 0 ? "None" : cformat("%.1f mm", millimetres);
}

std::string wallThicknessLabel(double millimetres) {
    return std::to_string(static_cast<long long>(millimetres)) + " mm";
}

ui::View SettingsSheet::view() const {
    SettingsHost* host = this->host;
    UserDefaults* store = defaults ? defaults : &standardUserDefaults();
    auto onClose = this->onClose;
    return ui::Component([host, store, onClose](ui::BuildContext& bc) -> ui::View {
        MorvoTheme::Appearance look = MorvoTheme::appearance(bc.env());
        ui::Color secondary = MorvoInk{MorvoInk::Role::secondary}.resolve(look);
        ui::Color tertiary = MorvoInk{MorvoInk::Role::tertiary}.resolve(look);
        // Taken afresh each time the sheet is shown.
        auto folderName = bc.state<std::string>(
            "partsFolderName", [&] {
                auto folder = host ? host->defaultSaveFolder() : std::nullopt;
                return folder ? folder->filename().string() : std::string();
            }());
        auto snaps = bc.state("snaps", SketchController::SnapPreferences(*store));
        // Writes to the host and the defaults are not view state: redraw after them.
        auto revision = bc.state("revision", 0);
        auto changed = [revision] { revision.set(revision.get() + 1); };

        auto section = [&](const std::string& title, std::vector<ui::View> rows, const std::string& text) {
            std::vector<ui::View> parts{ui::Text(upper(title)).font(10, gfx::FontWeight::semibold).foreground(tertiary)};
            for (auto& r : rows) parts.push_back(r);
            parts.push_back(ui::WrappedText(text, {.font = {"Inter", 11, gfx::FontWeight::regular},
                                                   .width = kTextWidth,
                                                   .color = secondary}));
            return ui::VStack(parts, 10, ui::HAlign::leading);
        };
        auto row = [](const std::string& label, ui::View control) { return ui::LabeledContent(label, control); };
        auto setSnaps = [snaps, store, host](SketchController::SnapPreferences next) {
            snaps.set(next);
            next.write(*store);
            if (host) host->applySnapPreferences(next);
        };
        auto snapToggle = [&](const std::string& label, bool SketchController::SnapPreferences::*field) {
            ui::Binding<bool> b{[snaps, field] { return snaps.get().*field; },
                                [snaps, field, setSnaps](const bool& on) {
                                    auto next = snaps.get();
                                    next.*field = on;
                                    setSnaps(next);
                                }};
            return ui::Toggle(label, b);
        };

        // This drawing.
        std::vector<ui::PickerOption> units;
        for (LengthUnit u : LengthUnit::allCases())
            units.push_back({unitLabel(u), std::string(LengthUnit::rawValue(u))});
        ui::Binding<std::string> unitBinding{
            [host] { return host ? std::string(LengthUnit::rawValue(host->lengthUnit())) : std::string(); },
            [host, changed](const std::string& raw) {
                if (auto u = LengthUnit::fromRawValue(raw); u && host) host->setLengthUnit(*u);
                changed();
            }};
        LengthUnit unit = host ? host->lengthUnit() : LengthUnit(LengthUnit::millimetres);
        ui::View drawing = section(
            "This drawing",
            {row("Units", ui::Picker("Units", units, unitBinding, {ui::PickerStyle::menu, true, kPickerWidth})),
             ui::Text("1200 mm reads " + LengthUnit::formatWithUnit(unit, 1200))
                 .font(11)
                 .foreground(secondary)
                 .testId("unitsExample")},
            "Saved in the file, so it travels with the drawing — a part drawn in inches opens in inches on any "
            "computer.");

        // This computer.
        ui::Binding<std::string> appearance{
            [store] {
                return store->get<std::string>(kAppearanceKey, "light") == "light" ? std::string("light")
                                                                                  : std::string("dark");
            },
            [store, changed](const std::string& v) {
                store->set(kAppearanceKey, std::string(v == "light" ? "light" : "dark"));
                changed();
            }};
        bool snapping = snaps.get().snapping;
        ui::View computer = section(
            "This computer",
            {row("Appearance", ui::Picker("Appearance", {{"Light", "light"}, {"Dark", "dark"}}, appearance,
                                          {ui::PickerStyle::menu, true, kPickerWidth})),
             snapToggle("Snapping", &SketchController::SnapPreferences::snapping),
             snapToggle("Snap to grid", &SketchController::SnapPreferences::grid).disabled(!snapping),
             snapToggle("Polar tracking", &SketchController::SnapPreferences::polar).disabled(!snapping)},
            "How the app behaves for every document, on this computer only. Nothing here is written to a file.");

        // Saving.
        std::string shownFolder = folderName.get().empty() ? "Where the last save went" : folderName.get();
        auto choose = [] {
            ui::Alert{kChooseFolderUnavailable}.runModal();
        };
        ui::View saving = section(
            "Saving",
            {row("Parts folder",
                 ui::HStack({ui::Text(shownFolder, {.truncation = gfx::Truncation::middle})
                                 .font(11)
                                 .foreground(secondary)
                                 .testId("partsFolder"),
                             ui::Button(choose, ui::Text("Choose…"))
                                 .environment(ui::buttonStyleKey, morvoBordered(false))
                                 .environment(ui::controlSizeKey, ui::ControlSize::small)
                                 .accessibilityLabel("Choose…")},
                            8))},
            "Where the save panel opens for a part that is not in a project. Morvo cannot make a folder unasked, "
            "so you choose it once and it is remembered.");

        // Mesh export.
        std::vector<NumberChoice> clearances;
        for (double c : {0.0, 0.1, 0.2, 0.3}) clearances.push_back({clearanceLabel(c), c});
        ui::View mesh = section(
            "Mesh export",
            {row("Quality", numberPicker("Quality", {{"Fine", 0.02}, {"Normal", 0.05}, {"Coarse", 0.2}}, *store,
                                         kDeflectionKey, 0.05, changed)),
             row("Print clearance", numberPicker("Print clearance", clearances, *store, kClearanceKey, 0, changed))},
            "What STL and 3MF are written with. A finer mesh is a larger file, not a better part — the geometry "
            "is exact either way.");

        // New geometry.
        std::vector<NumberChoice> walls;
        for (double w : {90.0, 100.0, 115.0, 140.0, 215.0}) walls.push_back({wallThicknessLabel(w), w});
        ui::View geometry = section(
            "New geometry",
            {row("Wall thickness", numberPicker("Wall thickness", walls, *store, kWallKey, 115, changed)),
             ui::Button(
                 [onClose, host] {
                     // The settings go first, so the fastener sizes sheet can take their place.
                     if (onClose) onClose();
                     if (host) host->showFastenerSizes();
                 },
                 ui::Text("Fastener Sizes…").font(12))
                 .environment(ui::buttonStyleKey, ui::linkButtonStyle(colorScheme(look)))
                 .accessibilityLabel("Fastener Sizes…")},
            "What a new wall starts at, and the screw sizes the hole tools offer. Set here or on the tools "
            "themselves — they are one setting, not two.");

        ui::View header =
            ui::HStack({ui::Text("Settings").font(15, gfx::FontWeight::semibold), ui::Spacer(),
                        ui::buttonRole(ui::Button([onClose] { if (onClose) onClose(); }, ui::Text("Done"))
                                           .environment(ui::buttonStyleKey, morvoProminent())
                                           .accessibilityLabel("Done"),
                                       ui::ButtonRole::defaultAction)})
                .padding(gfx::Insets{18, 20, 14, 20});
        ui::View body = ui::VStack({drawing, computer, saving, mesh, geometry}, 22, ui::HAlign::leading)
                            .padding(20)
                            .frame({.maxWidth = gfx::infinity, .alignment = ui::Alignment::leading()});
        return ui::VStack({header, ui::Divider(), body, ui::Spacer(0)}, 0)
            .frame(kSettingsSheetWidth, kSettingsSheetHeight)
            .testId("settings");
    });
}

}  // namespace morvo
