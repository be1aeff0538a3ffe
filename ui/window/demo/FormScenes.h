#pragma once
// The demo's form scenes: the settings sheet over a stand-in window, and a
// form holding one of each control.

#include <memory>
#include <string>

#include "platform/defaults/UserDefaults.h"
#include "platform/ui/core/View.h"
#include "ui/app/SettingsSheet.h"

namespace morvo::demo {

// Stands in for a window's document: keeps the unit, and with `trace`
// prints "unit U", "fastener sizes" and "snaps S G P O" as they happen.
class TracedSettingsHost final : public SettingsHost {
public:
    TracedSettingsHost(LengthUnit unit, const UserDefaults& defaults, bool trace)
        : unit_(unit), defaults_(defaults), trace_(trace) {}
    LengthUnit lengthUnit() const override { return unit_; }
    void setLengthUnit(LengthUnit unit) override;
    void showFastenerSizes() override;
    std::optional<std::filesystem::path> defaultSaveFolder() const override { return rememberedSaveFolder(defaults_); }
    void applySnapPreferences(const SketchController::SnapPreferences& preferences) override;

private:
    LengthUnit unit_;
    const UserDefaults& defaults_;
    bool trace_;
};

// A segmented choice with a disabled segment, a menu picker, a check box, a
// slider over 0…40, a progress bar, a link button and two fields. With
// `trace` each change prints "NAME VALUE".
class ControlsForm {
public:
    explicit ControlsForm(bool trace) : trace_(trace) {}
    ui::View view();

private:
    void say(const std::string& line) const;
    bool trace_;
    std::string view_ = "top", material = "steel", name = "Bracket", note;
    bool hollow = false;
    double angle = 10;
};

}  // namespace morvo::demo
