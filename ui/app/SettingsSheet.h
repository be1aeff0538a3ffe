#pragma once
// The settings sheet: what belongs to the drawing (kept in its file) apart
// from what belongs to this computer (user defaults, never in a file). Every
// change is live; "Done" only closes.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "model/sketch/SketchController.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/core/View.h"
#include "ui/units/LengthUnit.h"

namespace morvo {

class Document;

// What the sheet reaches of the application, kept narrow so a stand-in can
// serve the demo and the tests.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    virtual LengthUnit lengthUnit() const = 0;
    virtual void setLengthUnit(LengthUnit unit) = 0;
    // Asks the window to show the fastener sizes sheet.
    virtual void showFastenerSizes() = 0;
    // The folder new parts save into, when one is remembered and still there.
    virtual std::optional<std::filesystem::path> defaultSaveFolder() const = 0;
    // Hands the snapping switches to the sketch editor at once.
    virtual void applySnapPreferences(const SketchController::SnapPreferences& preferences) = 0;
};

// The host of a window's document: its unit, its fastener sizes flag and its
// sketch controller; the save folder is read from `defaults`.
class DocumentSettingsHost final : public SettingsHost {
public:
    DocumentSettingsHost(Document& document, const UserDefaults& defaults) : document_(document), defaults_(defaults) {}
    LengthUnit lengthUnit() const override;
    void setLengthUnit(LengthUnit unit) override;
    void showFastenerSizes() override;
    std::optional<std::filesystem::path> defaultSaveFolder() const override;
    void applySnapPreferences(const SketchController::SnapPreferences& preferences) override;

private:
    Document& document_;
    const UserDefaults& defaults_;
};

// The remembered parts folder: "morvoLastSaveFolderPath" when it names a
// folder that exists, else none. The path was stored unchecked, so it is
// checked here, where it is read.
std::optional<std::filesystem::path> rememberedSaveFolder(const UserDefaults& defaults);

inline constexpr double kSettingsSheetWidth = 460;
inline constexpr double kSettingsSheetHeight = 640;
inline constexpr const char* kChooseFolderUnavailable = "Choosing a folder is not available in this build yet.";

struct SettingsSheet {
    SettingsHost* host = nullptr;
    UserDefaults* defaults = nullptr;  // the standard user defaults when none
    std::function<void()> onClose;

    ui::View view() const;
};

// The labels of the choices, in order.
std::string appearanceLabel(const std::string& stored);  // "Light" only for "light"
std::string clearanceLabel(double millimetres);          // "None", else "%.1f mm"
std::string wallThicknessLabel(double millimetres);      // "115 mm"

}  // namespace morvo
