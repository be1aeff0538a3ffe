#pragma once
// Sheets: one modal panel per window, centred across the window and hanging
// from its top over a dimmed backdrop, on the platform's regular material.
// A sheet blocks the input below it and takes the keyboard focus; Tab and
// Shift+Tab stay inside it. Escape dismisses it (writing its flag false)
// unless it opts out. A second sheet asked for while one shows waits until
// the first has closed. The content is an ordinary view, so an offscreen
// render can draw it on its own.
//
// Buttons inside a sheet (or an alert) may carry a role: the default one
// answers Return when the focused view does not take Return itself, the
// cancel one answers Escape, and any of them may answer a key of its own.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/Shortcuts.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

class Window;
enum class ColorScheme;

enum class ButtonRole { normal, defaultAction, cancel, destructive };

// Marks `button` (a Button, or a view holding one) with its role and an
// optional key that presses it while its sheet or alert is the top one.
View buttonRole(View button, ButtonRole role, std::optional<KeyChord> key = std::nullopt);
// The role a node marks, or none for any other node.
std::optional<ButtonRole> buttonRoleOf(const Node& node);

struct SheetOptions {
    // False keeps the sheet up on Escape (a cancel button still answers it).
    bool dismissesOnEscape = true;
    std::string testId = "sheet";
    // Told once the sheet has closed, however it closed.
    std::function<void()> onDismiss = nullptr;
};

// Shows `content` as the window's sheet while `isPresented` is true; any
// closing writes it false.
View sheet(View owner, Binding<bool> isPresented, std::function<View()> content, SheetOptions options = {});

// The same for presenters outside a view tree: queued behind a sheet that
// shows. The answer names the request for dismissSheet.
int presentSheet(Window& window, std::function<View()> content, SheetOptions options = {});
// Closes the sheet (or withdraws the waiting request); false when it is
// neither shown nor waiting.
bool dismissSheet(Window& window, int request);
bool isSheetShown(Window& window);
// How many sheets wait for the one shown to close.
int waitingSheetCount(Window& window);

// Modal panels of the toolkit's own (alerts) that stack above the sheet:
// the same look, keys and focus, centred across the top of the window.
// `onEscape` runs on an Escape no cancel button answered.
void pushModalPanel(Window& window, const std::string& layerId, std::function<View()> content,
                    const std::string& testId, std::function<void()> onEscape);

// The regular material: a fixed translucent ink per colour scheme.
Color sheetMaterial(ColorScheme scheme);
inline constexpr double kSheetCornerRadius = 10;
inline constexpr double kSheetShadowOffset = 6;
inline constexpr double kSheetBackdropOpacity = 0.25;

}  // namespace morvo::ui
