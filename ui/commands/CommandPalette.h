#pragma once
// The floating search panel of a document window: a field, then at most
// eight ranked commands. The panel owns the query, the selected row and the
// field's focus; the commands, their ranking and their actions come from
// elsewhere, and the host decides when it is on screen (it makes a new
// palette for every showing).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dispatch/Dispatch.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Shortcuts.h"
#include "platform/ui/core/View.h"
#include "ui/commands/PaletteCommand.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

inline constexpr double kPaletteWidth = 560;
inline constexpr std::size_t kPaletteRowLimit = 8;
// The field asks for the focus again after this long: a window that is
// still settling its first responder may have taken the first request.
inline constexpr double kPaletteFocusRetry = 0.08;
inline constexpr const char* kPalettePlaceholder = "Type a command…";
// The chord that shows and hides the palette, as written on a Mac; shown to
// the user through ui::platformKeyText ("Ctrl+K").
inline constexpr const char* kPaletteShortcut = "⌘K";
std::string paletteShortcutText();
// Puts the chord into the window's table: `toggle` shows or hides the palette.
int addPaletteShortcut(ui::ShortcutTable& table, std::function<void()> toggle);

// "Nothing matches “" + query + "”".
std::string paletteEmptyText(std::string_view query);
// The row's accessibility label: the title, or "title — subtitle".
std::string paletteAccessibilityLabel(const PaletteCommand& command);

// The illustration of the empty state, drawn in light with the light
// palette in a 180 × 90 frame. The illustrations install theirs; until then
// the frame stays empty.
using PaletteEmptyArt = std::function<ui::View()>;
void installPaletteEmptyArt(PaletteEmptyArt art);

struct CommandPalette {
    std::vector<PaletteCommand> commands;  // in builder order
    std::function<void()> onDismiss;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    std::string initialQuery;  // taken when shown with an empty query

    // The commands matching the query, best first; the whole list as given
    // for an empty query. The query is used exactly as typed.
    static std::vector<PaletteCommand> rank(std::string_view query, const std::vector<PaletteCommand>& commands);

    // The accent comes from the environment.
    ui::View view() const;
};

// What the panel does with its keys and its query, apart from drawing. The
// shown rows are never stored: each question ranks the commands afresh.
class PaletteSession {
public:
    PaletteSession() = default;
    PaletteSession(const PaletteSession&) = delete;
    PaletteSession& operator=(const PaletteSession&) = delete;
    // A palette closed within the retry's wait asks for nothing more.
    ~PaletteSession() { retry_.cancel(); }

    const std::string& query() const { return query_; }
    std::size_t selection() const { return selection_; }

    // At most eight of the ranked commands.
    std::vector<PaletteCommand> rows(const std::vector<PaletteCommand>& commands) const;

    // A changed query puts the selection back on the first row.
    void setQuery(std::string query);
    // Stops at the last shown row and at the first: never wraps.
    void down(const std::vector<PaletteCommand>& commands);
    void up();
    // Runs the selected row's action when there is such a row; whether it ran.
    bool submit(const std::vector<PaletteCommand>& commands) const;
    // Arrows, Return and Escape, all reported as handled; other keys are not.
    bool key(const ui::KeyEvent& e, const std::vector<PaletteCommand>& commands,
             const std::function<void()>& onDismiss);

    // When shown: an empty query takes the initial one, and the focus is
    // asked for at once and again after kPaletteFocusRetry through `later`.
    using Later = std::function<DelayedTask(double seconds, std::function<void()> work)>;
    void shown(const std::string& initialQuery, const std::function<void()>& requestFocus, const Later& later);

private:
    std::string query_;
    std::size_t selection_ = 0;
    DelayedTask retry_;
};

}  // namespace morvo
