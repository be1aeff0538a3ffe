#include "ui/window/demo/FormScenes.h"

#include <cstdio>

#include "platform/text/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/draw/Draw.h"

namespace morvo::demo {

namespace {
void print(bool on, const std::string& line) {
    if (!on) return;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}
}  // namespace

void TracedSettingsHost::setLengthUnit(LengthUnit unit) {
    unit_ = unit;
    print(trace_, "unit " + std::string(LengthUnit::rawValue(unit)));
}

void TracedSettingsHost::showFastenerSizes() { print(trace_, "fastener sizes"); }

void TracedSettingsHost::applySnapPreferences(const SketchController::SnapPreferences& p) {
    print(trace_, cformat("snaps %d %d %d %d", int(p.snapping), int(p.grid), int(p.polar), int(p.objects.rawValue)));
}

void ControlsForm::say(const std::string& line) const { print(trace_, line); }

ui::View ControlsForm::view() {
    auto text = [this](std::string& field, const char* name) {
        return ui::Binding<std::string>{[&field] { return field; },
                                        [this, &field, name](const std::string& v) {
                                            field = v;
                                            say(std::string(name) + " " + v);
                                        }};
    };
    ui::Binding<bool> hollowBinding{[this] { return hollow; },
                                    [this](const bool& v) {
                                        hollow = v;
                                        say(std::string("hollow ") + (v ? "on" : "off"));
                                    }};
    ui::Binding<double> angleBinding{[this] { return angle; },
                                     [this](const double& v) {
                                         angle = v;
                                         say(cformat("angle %g", v));
                                     }};
    std::vector<ui::PickerOption> views{{"Top", "top"}, {"Front", "front"}, {"Side", "side", {}, false}};
    std::vector<ui::PickerOption> materials{{"Steel", "steel"}, {"Aluminium", "aluminium"}, {"Oak", "oak"}};
    auto row = [](const std::string& label, ui::View control) { return ui::LabeledContent(label, control); };
    return ui::VStack({row("View", ui::Picker("View", views, text(view_, "view"), {ui::PickerStyle::segmented, true})),
                       row("Material", ui::Picker("Material", materials, text(material, "material"),
                                                  {ui::PickerStyle::menu, true, 170})),
                       ui::Toggle("Hollow", hollowBinding),
                       row("Angle", ui::Slider(angleBinding, 0, 40).frame(200, std::nullopt).testId("slider")),
                       ui::ProgressView(angle / 40).frame(200, std::nullopt).testId("progress"),
                       ui::Divider(),
                       ui::Button([this] { say("measured"); }, ui::Text("Measured…"))
                           .environment(ui::buttonStyleKey, ui::linkButtonStyle(ui::ColorScheme::light))
                           .accessibilityLabel("Measured…"),
                       row("Name", ui::TextField(text(name, "name"), {.look = ui::FieldLook::roundedBorder})
                                       .frame(170, std::nullopt)
                                       .accessibilityLabel("Name")),
                       row("Note", ui::TextField(text(note, "note"), {.placeholder = "Optional",
                                                                      .look = ui::FieldLook::roundedBorder})
                                       .frame(170, std::nullopt)
                                       .accessibilityLabel("Note"))},
                      12, ui::HAlign::leading)
        .padding(20)
        .frame(420, std::nullopt)
        .testId("controls");
}

}  // namespace morvo::demo
