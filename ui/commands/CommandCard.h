#pragma once
// Command panels: the small view a control opens to gather a few values.
// In the light appearance a window shows such panels as its one command
// card, always in the same place, framed with a close button; in the dark
// appearance, or where no card host is reachable, the panel opens as a
// popover on the control that declared it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/observe/Observable.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo {

// The holder of a window's one card on show. Main thread only.
class CommandCardHost {
public:
    struct Card {
        std::string id;  // the panel that showed it
        // Builds the panel's view each time the card is drawn, so its fields
        // stay live against the owner's state.
        std::function<ui::View()> content;
        // Tells the panel's owner that the card went away.
        std::function<void()> dismiss;
    };

    const std::optional<Card>& card() const { return card_; }
    ChangeSignal& changed() { return changed_; }

    // Shows a card; the card of another panel on show is dismissed first (its
    // closure runs), one of the same panel is replaced without that.
    void show(std::string id, std::function<ui::View()> content, std::function<void()> dismiss);
    // Removes the card on show when `id` showed it, without running its
    // dismiss closure; any other id changes nothing.
    void dismiss(const std::string& id);
    // What the close button and Escape do: runs the card's dismiss closure,
    // then removes it.
    void closeCurrent();

private:
    std::optional<Card> card_;
    ChangeSignal changed_;
};

// A window's host, handed down its view tree; views outside a document
// window see none.
inline const ui::EnvironmentKey<std::shared_ptr<CommandCardHost>> CommandCardHostKey{nullptr};

// The identifier a panel declared without one gets: the declaring file's
// path within the source tree, a colon and the line, so each place that
// declares a panel has its own.
std::string commandPanelId(std::string_view file, int line);

// Declares `panel` on `control`, open while `isPresented` is true. With a
// host and the light appearance the panel becomes the window's card and the
// control is drawn unchanged; otherwise it opens as a popover anchored to
// the control.
ui::View commandPanel(ui::View control, ui::Binding<bool> isPresented, std::function<ui::View()> panel,
                      std::optional<std::string> id = std::nullopt, const char* file = __builtin_FILE(),
                      int line = __builtin_LINE());

// The current card of `host`, on the window's card surface with its close
// button; nothing when no card is on show.
ui::View CommandCardSlot(std::shared_ptr<CommandCardHost> host);

// The card slot's close button and its help.
inline constexpr const char* kCardCloseLabel = "Close";

}  // namespace morvo
