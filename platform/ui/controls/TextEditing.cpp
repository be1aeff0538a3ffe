#include "platform/ui/controls/TextEditing.h"

#include <algorithm>

namespace morvo::ui {

namespace {

// Decodes one UTF-8 sequence at `i`; invalid bytes come back one at a time as
// themselves, so they are kept rather than lost.
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& length) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= s.size())) {
        length = 1;
        return b;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto n = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((n & 0xC0) != 0x80) {
            length = 1;
            return b;
        }
        c = (c << 6) | (n & 0x3F);
    }
    length = std::size_t(extra) + 1;
    return c;
}

bool isControl(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

std::string clean(std::string_view text, bool multiLine, bool breaksAsSpaces) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        char32_t c = decodeAt(text, i, length);
        bool isBreak = c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
        if (isBreak) {
            // A carriage return and line feed together are one break.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++length;
            if (multiLine)
                out += '\n';
            else if (breaksAsSpaces)
                out += ' ';
        } else if (c == '\t' && multiLine) {
            out += '\t';
        } else if (!isControl(c)) {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    return out;
}

}  // namespace

std::string cleanPastedText(std::string_view text, bool multiLine) { return clean(text, multiLine, true); }
std::string cleanTypedText(std::string_view text, bool multiLine) { return clean(text, multiLine, false); }

TextEditing::TextEditing(std::string text, bool multiLine) : text_(std::move(text)), multiLine_(multiLine) {
    selection_ = TextSelection::insertionPoint(text_.size());
}

const TextStops& TextEditing::stops() const {
    if (!stops_) stops_ = textStops(text_);
    return *stops_;
}

std::string TextEditing::selectedText() const {
    return text_.substr(selection_.start(), selection_.end() - selection_.start());
}

void TextEditing::reset(std::string text, TextSelection selection) {
    text_ = std::move(text);
    stops_.reset();
    undo_.clear();
    redo_.clear();
    typingRun_ = false;
    composition_.reset();
    select(selection);
}

std::size_t TextEditing::boundaryAtOrBefore(std::size_t index) const {
    const auto& c = stops().cursor;
    auto it = std::upper_bound(c.begin(), c.end(), std::min(index, text_.size()));
    return it == c.begin() ? 0 : *(it - 1);
}

std::size_t TextEditing::previousBoundary(std::size_t index) const {
    const auto& c = stops().cursor;
    auto it = std::lower_bound(c.begin(), c.end(), std::min(index, text_.size()));
    return it == c.begin() ? 0 : *(it - 1);
}

std::size_t TextEditing::nextBoundary(std::size_t index) const {
    const auto& c = stops().cursor;
    auto it = std::upper_bound(c.begin(), c.end(), index);
    return it == c.end() ? text_.size() : *it;
}

void TextEditing::select(TextSelection s) {
    selection_ = {boundaryAtOrBefore(s.anchor), boundaryAtOrBefore(s.caret)};
    typingRun_ = false;
}

void TextEditing::selectAll() { select({0, text_.size()}); }

void TextEditing::moveTo(std::size_t index, bool extend) {
    index = boundaryAtOrBefore(index);
    select(extend ? TextSelection{selection_.anchor, index} : TextSelection::insertionPoint(index));
}

namespace {
// The last stop before `index` (or 0), the first stop after it (or `fallback`).
std::size_t stopBefore(const std::vector<std::size_t>& stops, std::size_t index) {
    auto it = std::lower_bound(stops.begin(), stops.end(), index);
    return it == stops.begin() ? 0 : *(it - 1);
}
std::size_t stopAfter(const std::vector<std::size_t>& stops, std::size_t index, std::size_t fallback) {
    auto it = std::upper_bound(stops.begin(), stops.end(), index);
    return it == stops.end() ? fallback : *it;
}
}  // namespace

void TextEditing::moveLeft(bool extend, bool byWord) {
    if (!extend && !byWord && !selection_.isEmpty()) {
        moveTo(selection_.start(), false);
        return;
    }
    std::size_t from = extend ? selection_.caret : selection_.start();
    moveTo(byWord ? stopBefore(stops().wordStarts, from) : previousBoundary(from), extend);
}

void TextEditing::moveRight(bool extend, bool byWord) {
    if (!extend && !byWord && !selection_.isEmpty()) {
        moveTo(selection_.end(), false);
        return;
    }
    std::size_t from = extend ? selection_.caret : selection_.end();
    moveTo(byWord ? stopAfter(stops().wordEnds, from, text_.size()) : nextBoundary(from), extend);
}

TextSelection TextEditing::wordAt(std::size_t index) const {
    index = boundaryAtOrBefore(index);
    const auto& starts = stops().wordStarts;
    const auto& ends = stops().wordEnds;
    // The last word starting at or before the index, when the index has not
    // passed its end (a click just after the last letter still takes it).
    auto s = std::upper_bound(starts.begin(), starts.end(), index);
    if (s != starts.begin()) {
        std::size_t start = *(s - 1);
        auto e = std::upper_bound(ends.begin(), ends.end(), start);
        if (e != ends.end() && index <= *e) return {start, *e};
    }
    return {index, nextBoundary(index)};
}

std::size_t TextEditing::lineStart(std::size_t index) const {
    index = std::min(index, text_.size());
    std::size_t at = index == 0 ? std::string::npos : text_.rfind('\n', index - 1);
    return at == std::string::npos ? 0 : at + 1;
}

std::size_t TextEditing::lineEnd(std::size_t index) const {
    std::size_t at = text_.find('\n', std::min(index, text_.size()));
    return at == std::string::npos ? text_.size() : at;
}

void TextEditing::record(bool typing) {
    if (!(typing && typingRun_)) undo_.push_back({text_, selection_});
    redo_.clear();
    typingRun_ = typing;
}

bool TextEditing::replaceSelection(const std::string& with, bool typing) {
    if (with.empty() && selection_.isEmpty()) return false;
    record(typing);
    std::size_t start = selection_.start();
    text_.replace(start, selection_.end() - start, with);
    stops_.reset();
    selection_ = TextSelection::insertionPoint(start + with.size());
    typingRun_ = typing;
    return true;
}

bool TextEditing::type(std::string_view typed) {
    std::string clean = cleanTypedText(typed, multiLine_);
    if (clean.empty()) return false;
    // Typing over a selection starts a step of its own.
    if (!selection_.isEmpty()) typingRun_ = false;
    return replaceSelection(clean, true);
}

bool TextEditing::paste(std::string_view pasted) {
    std::string clean = cleanPastedText(pasted, multiLine_);
    if (clean.empty()) return false;
    return replaceSelection(clean, false);
}

bool TextEditing::deleteSelection() {
    if (selection_.isEmpty()) return false;
    return replaceSelection({}, false);
}

bool TextEditing::deleteBackward(bool byWord) {
    if (!selection_.isEmpty()) return deleteSelection();
    std::size_t to = selection_.caret;
    std::size_t from = byWord ? stopBefore(stops().wordStarts, to) : previousBoundary(to);
    if (from >= to) return false;
    selection_ = {from, to};
    return replaceSelection({}, false);
}

bool TextEditing::deleteForward(bool byWord) {
    if (!selection_.isEmpty()) return deleteSelection();
    std::size_t from = selection_.caret;
    std::size_t to = byWord ? stopAfter(stops().wordEnds, from, text_.size()) : nextBoundary(from);
    if (to <= from) return false;
    selection_ = {from, to};
    return replaceSelection({}, false);
}

void TextEditing::compose(std::string text, int cursor) {
    if (text.empty()) {
        composition_.reset();
        return;
    }
    composition_ = Composition{std::move(text), std::max(0, cursor)};
}

bool TextEditing::commit(std::string_view text) {
    composition_.reset();
    return type(text);
}

bool TextEditing::undo() {
    if (undo_.empty()) return false;
    redo_.push_back({text_, selection_});
    Step s = std::move(undo_.back());
    undo_.pop_back();
    text_ = std::move(s.text);
    stops_.reset();
    selection_ = s.selection;
    typingRun_ = false;
    composition_.reset();
    return true;
}

bool TextEditing::redo() {
    if (redo_.empty()) return false;
    undo_.push_back({text_, selection_});
    Step s = std::move(redo_.back());
    redo_.pop_back();
    text_ = std::move(s.text);
    stops_.reset();
    selection_ = s.selection;
    typingRun_ = false;
    composition_.reset();
    return true;
}

}  // namespace morvo::ui
