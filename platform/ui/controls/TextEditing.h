#pragma once
// The editing engine behind every text input: the text, the caret and the
// selection on user-perceived character boundaries, word steps, typing,
// deleting, pasting with its clean-up, the input method's composition, and
// undo and redo within one editing session. No drawing and no layout: the
// views measure lines themselves and hand the engine byte offsets.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/text/Graphemes.h"
#include "platform/ui/controls/Controls.h"

namespace morvo::ui {

// Typed or pasted text made fit for a field. One line: line breaks become
// spaces and other control characters go. Several lines: every kind of line
// break becomes a line feed, tabs stay, other control characters go.
std::string cleanPastedText(std::string_view text, bool multiLine);
// What typing puts in: the same, except that a one-line field drops line
// breaks instead of turning them into spaces.
std::string cleanTypedText(std::string_view text, bool multiLine);

class TextEditing {
public:
    explicit TextEditing(std::string text = {}, bool multiLine = false);

    const std::string& text() const { return text_; }
    TextSelection selection() const { return selection_; }
    bool isMultiLine() const { return multiLine_; }
    std::string selectedText() const;
    // Where the caret may stand in the text and where its words are.
    const TextStops& stops() const;

    // A fresh text from outside: the history is forgotten.
    void reset(std::string text, TextSelection selection);
    // Snaps the ends to the nearest character boundaries at or before them.
    void select(TextSelection selection);
    void selectAll();

    // Caret steps; with `extend` the anchor stays. Without it a selection
    // collapses to the side the step goes to.
    void moveLeft(bool extend, bool byWord);
    void moveRight(bool extend, bool byWord);
    void moveTo(std::size_t index, bool extend);

    // The character boundary at or before `index`, the one before and after it.
    std::size_t boundaryAtOrBefore(std::size_t index) const;
    std::size_t previousBoundary(std::size_t index) const;
    std::size_t nextBoundary(std::size_t index) const;
    // The word around `index` (the character there when it is no word).
    TextSelection wordAt(std::size_t index) const;
    // The start of the line that holds `index`, and its end (before the break).
    std::size_t lineStart(std::size_t index) const;
    std::size_t lineEnd(std::size_t index) const;

    // Edits; each answers whether the text changed. Typing joins the step
    // of the typing just before it; everything else is a step of its own.
    bool type(std::string_view typed);
    bool paste(std::string_view pasted);
    bool deleteBackward(bool byWord);
    bool deleteForward(bool byWord);
    // Takes the selection out (for cut): false when there is none.
    bool deleteSelection();

    // The input method's text still being composed, shown at the caret but
    // not yet part of the text; `cursor` counts characters into it.
    struct Composition {
        std::string text;
        int cursor = 0;
    };
    const std::optional<Composition>& composition() const { return composition_; }
    void compose(std::string text, int cursor);
    // The composed text arrives as typing: the composition ends.
    bool commit(std::string_view text);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool undo();
    bool redo();
    // Ends the current run of typing: the next character starts a new step.
    void breakTypingRun() { typingRun_ = false; }

private:
    struct Step {
        std::string text;
        TextSelection selection;
    };
    void record(bool typing);
    bool replaceSelection(const std::string& with, bool typing);

    std::string text_;
    TextSelection selection_;
    bool multiLine_ = false;
    std::optional<Composition> composition_;
    std::vector<Step> undo_, redo_;
    bool typingRun_ = false;
    mutable std::optional<TextStops> stops_;
};

}  // namespace morvo::ui
