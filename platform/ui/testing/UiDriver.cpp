#include "platform/ui/testing/UiDriver.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "platform/dispatch/Dispatch.h"
#include "platform/text/NumberText.h"
#include "platform/ui/anim/Scheduler.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/symbols/Symbols.h"

namespace morvo::ui {

UiDriver::UiDriver(std::function<View()> root, Size size, double startTime)
    : clock_(std::make_shared<VirtualClock>(startTime)), clipboard_(makeMemoryClipboard()), window_(std::move(root)) {
    window_.environment().set<std::shared_ptr<Clock>>(clockKey, clock_);
    window_.environment().set(clipboardKey, clipboard_);
    window_.environment().set(showsCaretKey, false);
    window_.setSize(size);
    bindMainQueueClock(clock_);
}

UiDriver::~UiDriver() {
    bindMainQueueClock(nullptr);
}

Node* UiDriver::find(const std::string& key) {
    window_.update();
    return window_.find([&](const Node& n) { return n.accessibilityLabel == key || n.testId == key; });
}

std::optional<Rect> UiDriver::frameOf(const std::string& key) {
    Node* n = find(key);
    return n ? std::optional(n->frame) : std::nullopt;
}

bool UiDriver::isEnabled(const std::string& key) {
    std::function<Node*(Node*)> control = [&](Node* n) -> Node* {
        if (!n || n->isInteractive()) return n;
        for (auto& c : n->children)
            if (Node* hit = control(c.get())) return hit;
        return nullptr;
    };
    Node* c = control(find(key));
    return c && c->isEnabled();
}

Rect pixelBounds(const Node& node, double scale) {
    const Rect& f = node.frame;
    return {f.x * scale, f.y * scale, f.width * scale, f.height * scale};
}

Node* UiDriver::viewAt(Point p) {
    window_.update();
    return window_.deepestAt(p);
}

Node* UiDriver::findKind(const std::string& kind) {
    window_.update();
    return window_.findKind(kind);
}

bool UiDriver::deliver(const std::string& key, const InputEvent& e) {
    Node* n = find(key);
    if (!n) return false;
    window_.deliver(n, e);
    window_.update();
    return true;
}

bool UiDriver::clickAt(Point p) {
    window_.pointerMove(p);
    window_.pointerDown(p);
    window_.pointerUp(p);
    window_.update();
    return true;
}

void UiDriver::dragAt(Point from, const std::vector<Point>& translations) {
    window_.pointerMove(from);
    window_.pointerDown(from);
    Point at = from;
    for (Point t : translations) {
        at = {from.x + t.x, from.y + t.y};
        window_.pointerMove(at);
    }
    window_.pointerUp(at);
    window_.update();
}

bool UiDriver::click(const std::string& key) {
    auto f = frameOf(key);
    return f && clickAt(f->center());
}

bool UiDriver::rightClick(const std::string& key) {
    auto f = frameOf(key);
    if (!f) return false;
    Point p = f->center();
    window_.pointerMove(p);
    window_.pointerDown(p, PointerButton::right, 1, {}, 3);
    window_.pointerUp(p, PointerButton::right, {}, 3);
    window_.update();
    return true;
}

bool UiDriver::hover(const std::string& key) {
    auto f = frameOf(key);
    if (!f) return false;
    window_.pointerMove(f->center());
    window_.update();
    return true;
}

void UiDriver::type(const std::string& text) {
    window_.textInput(text);
    window_.update();
}

void UiDriver::compose(const std::string& text, int cursor) {
    window_.textEditing(text, cursor);
    window_.update();
}

void UiDriver::commit(const std::string& text) {
    window_.textEditing({}, 0);
    window_.textInput(text);
    window_.update();
}

void UiDriver::press(Key key, Modifiers modifiers) {
    window_.keyDown({.key = key, .modifiers = modifiers});
    window_.update();
}

void UiDriver::advance(double seconds) {
    // What changed before this call starts now, then the clock moves in
    // small steps, so timers that fall due on the way run in their order.
    mainQueue().drain();
    window_.update();
    double left = std::max(0.0, seconds);
    do {
        double step = std::min(left, 1.0 / 60);
        clock_->advance(step);
        left -= step;
        mainQueue().drain();
        window_.setNeedsUpdate();
        window_.update();
    } while (left > 1e-12);
}

void UiDriver::settle(double limit) {
    mainQueue().drain();
    window_.update();
    for (double t = 0; t < limit && (window_.isAnimating() || mainQueue().drain() > 0); t += 1.0 / 60) advance(1.0 / 60);
}

namespace {
std::optional<Key> keyNamed(const std::string& name) {
    static const std::pair<const char*, Key> names[] = {
        {"Return", Key::returnKey}, {"Enter", Key::keypadEnter}, {"Escape", Key::escape}, {"Tab", Key::tab},
        {"Backspace", Key::backspace}, {"Delete", Key::deleteForward}, {"Left", Key::left}, {"Right", Key::right},
        {"Up", Key::up}, {"Down", Key::down}, {"Home", Key::home}, {"End", Key::end}};
    for (const auto& [n, k] : names)
        if (name == n) return k;
    for (Key k = Key::pageUp; k <= Key::menu; k = Key(int(k) + 1))
        if (name == keyName(k)) return k;
    return std::nullopt;
}

// A text in double quotes with its escapes undone; any other text as it is.
std::optional<std::string> unquoted(const std::string& text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        switch (text[++i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}
}  // namespace

bool UiDriver::run(const std::string& line, std::string* error) {
    auto fail = [&](std::string sentence) {
        if (error) *error = std::move(sentence);
        return false;
    };
    size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    mainQueue().drain();
    window_.update();
    if (verb == "click" || verb == "hover" || verb == "rightclick") {
        if (!find(rest)) return fail("No view is labelled \"" + rest + "\".");
        return verb == "click" ? click(rest) : verb == "hover" ? hover(rest) : rightClick(rest);
    }
    if (verb == "doubleclick") {
        auto f = frameOf(rest);
        if (!f) return fail("No view is labelled \"" + rest + "\".");
        Point p = f->center();
        window_.pointerMove(p);
        for (int clicks : {1, 2}) {
            window_.pointerDown(p, PointerButton::left, clicks);
            window_.pointerUp(p);
        }
        window_.update();
        return true;
    }
    if (verb == "drag") {
        std::istringstream words(rest);
        std::string word;
        std::vector<std::string> parts;
        while (words >> word) parts.push_back(word);
        auto x = parts.size() > 2 ? readNumber(parts[0]) : std::nullopt;
        auto y = parts.size() > 2 ? readNumber(parts[1]) : std::nullopt;
        std::vector<Point> steps;
        for (size_t i = 2; x && y && i < parts.size(); ++i) {
            size_t comma = parts[i].find(',');
            auto dx = comma == std::string::npos ? std::nullopt : readNumber(parts[i].substr(0, comma));
            auto dy = comma == std::string::npos ? std::nullopt : readNumber(parts[i].substr(comma + 1));
            if (!dx || !dy) break;
            steps.push_back({*dx, *dy});
        }
        if (!x || !y || steps.size() + 2 != parts.size())
            return fail("A drag is \"drag X Y DX,DY …\" with at least one translation.");
        dragAt({*x, *y}, steps);
        return true;
    }
    if (verb == "leave" && rest.empty()) {
        window_.pointerExit();
        window_.update();
        return true;
    }
    if (verb == "type" || verb == "commit" || verb == "clipboard") {
        auto text = unquoted(rest);
        if (!text) return fail("The text " + rest + " has an escape other than \\n, \\t, \\r, \\\" or \\\\.");
        if (verb == "type")
            type(*text);
        else if (verb == "commit")
            commit(*text);
        else
            clipboard_->setText(*text);
        return true;
    }
    if (verb == "compose") {
        size_t cut = rest.rfind(' ');
        auto text = cut == std::string::npos ? std::nullopt : unquoted(rest.substr(0, cut));
        auto cursor = cut == std::string::npos ? std::nullopt : readNumber(rest.substr(cut + 1));
        if (!text || !cursor || *cursor < 0 || *cursor != std::floor(*cursor) || *cursor > 1e6)
            return fail("A composition is \"compose TEXT CURSOR\", the cursor a whole number of characters.");
        compose(*text, int(*cursor));
        return true;
    }
    if (verb == "press") {
        auto key = keyNamed(rest);
        if (!key) return fail("No key is called \"" + rest + "\".");
        press(*key);
        return true;
    }
    if (verb == "key") {
        // "key F10", "key S+ctrl", "key Z+ctrl+shift": a key with modifiers.
        std::vector<std::string> parts;
        for (size_t at = 0; at <= rest.size();) {
            size_t plus = rest.find('+', at + 1);
            if (plus == std::string::npos) plus = rest.size();
            parts.push_back(rest.substr(at, plus - at));
            at = plus + 1;
        }
        if (parts.empty() || parts[0].empty()) return fail("A key needs a name.");
        KeyEvent k;
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string& m = parts[i];
            if (m == "ctrl") k.modifiers.ctrl = true;
            else if (m == "alt") k.modifiers.alt = true;
            else if (m == "shift") k.modifiers.shift = true;
            else if (m == "super") k.modifiers.super = true;
            else return fail("\"" + m + "\" is not a modifier (ctrl, alt, shift, super).");
        }
        if (auto named = keyNamed(parts[0])) {
            k.key = *named;
        } else if (parts[0] == "Space" || parts[0].size() == 1) {
            char c = parts[0] == "Space" ? ' ' : char(std::tolower(static_cast<unsigned char>(parts[0][0])));
            k.key = Key::character;
            k.character = char32_t(c);
            k.characters = std::string(1, c);
        } else {
            return fail("No key is called \"" + parts[0] + "\".");
        }
        window_.keyDown(k);
        window_.update();
        return true;
    }
    if (verb == "scroll") {
        // "scroll DX DY [precise]": wheel steps (or points, when precise) at
        // the pointer's last position.
        std::vector<std::string> words;
        for (size_t at = 0; at < rest.size();) {
            size_t end = rest.find(' ', at);
            if (end == std::string::npos) end = rest.size();
            if (end > at) words.push_back(rest.substr(at, end - at));
            at = end + 1;
        }
        std::optional<double> dx = words.size() >= 2 ? readNumber(words[0]) : std::nullopt;
        std::optional<double> dy = words.size() >= 2 ? readNumber(words[1]) : std::nullopt;
        bool precise = words.size() == 3 && words[2] == "precise";
        if (!dx || !dy || !std::isfinite(*dx) || !std::isfinite(*dy) || words.size() > 3 ||
            (words.size() == 3 && !precise))
            return fail("A scroll needs DX DY and may end with \"precise\".");
        window_.scroll(window_.pointerLocation(), {*dx, *dy}, precise);
        window_.update();
        return true;
    }
    if (verb == "resize") {
        std::vector<std::string> words;
        for (size_t at = 0; at < rest.size();) {
            size_t end = rest.find(' ', at);
            if (end == std::string::npos) end = rest.size();
            if (end > at) words.push_back(rest.substr(at, end - at));
            at = end + 1;
        }
        std::optional<double> w = words.size() == 2 ? readNumber(words[0]) : std::nullopt;
        std::optional<double> h = words.size() == 2 ? readNumber(words[1]) : std::nullopt;
        if (!w || !h || !(*w > 0) || !(*h > 0) || !std::isfinite(*w) || !std::isfinite(*h))
            return fail("A resize needs a width and a height in points.");
        window_.setSize({*w, *h});
        // Views that read their size learn it in the first pass and show it
        // in the second, so changes the new size animates start now.
        window_.update();
        window_.update();
        return true;
    }
    if (verb == "wait" || verb == "advance") {
        std::optional<double> s = readNumber(rest);
        if (!s || !(*s >= 0) || !std::isfinite(*s)) return fail("A wait needs a number of seconds.");
        advance(*s);
        return true;
    }
    return fail("Unknown event \"" + line + "\".");
}

namespace {
struct Drawn {
    double opacity = 1, scale = 1;
    gfx::Affine transform;
    bool insideElement = false;  // below a view whose children are not read
};

std::string firstText(const Node& n) {
    std::string t = textOf(n);
    if (!t.empty()) return t;
    if (auto f = fieldTextOf(n)) return *f;
    for (const auto& c : n.children) {
        t = firstText(*c);
        if (!t.empty()) return t;
    }
    return {};
}

const Node* controlIn(const Node& n) {
    if (n.isInteractive()) return &n;
    for (const auto& c : n.children)
        if (const Node* hit = controlIn(*c)) return hit;
    return nullptr;
}

void collect(const Node& n, Drawn d, Json& out) {
    gfx::Affine own = n.ownTransform();
    d.transform = own.then(d.transform);
    d.opacity *= n.ownOpacity();
    d.scale *= std::sqrt(std::abs(own.a * own.d - own.b * own.c));
    if (!n.testId.empty() || (!n.accessibilityLabel.empty() && !d.insideElement)) {
        Point a = d.transform.apply(n.frame.origin());
        Point b = d.transform.apply({n.frame.maxX(), n.frame.maxY()});
        const Node* control = controlIn(n);
        Json e = Json::object();
        e["label"] = n.accessibilityLabel;
        e["id"] = n.testId;
        e["type"] = n.kind();
        e["frame"] = Json::array({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
        e["enabled"] = control ? control->isEnabled() : true;
        e["help"] = n.help;
        e["text"] = firstText(n);
        e["opacity"] = d.opacity;
        e["scale"] = d.scale;
        if (!n.accessibilityValue.empty()) e["value"] = n.accessibilityValue;
        if (!n.accessibilityHint.empty()) e["hint"] = n.accessibilityHint;
        if (n.accessibilityChildrenIgnored) e["element"] = true;
        if (auto font = drawnFontOf(n)) e["fontSize"] = font->size;
        if (auto ink = drawnInkOf(n)) e["ink"] = Json::array({ink->red, ink->green, ink->blue, ink->alpha});
        if (std::string symbol = symbolNameOf(n); !symbol.empty()) {
            e["symbol"] = symbol;
            e["placeholder"] = findSymbol(symbol) == nullptr;
        }
        out.push_back(std::move(e));
    }
    if (n.accessibilityChildrenIgnored) d.insideElement = true;
    // A background is drawn before what it lies behind.
    if (std::string_view(n.kind()) == "Background" && n.children.size() == 2) {
        collect(*n.children[1], d, out);
        collect(*n.children[0], d, out);
        return;
    }
    for (const auto& c : n.children) collect(*c, d, out);
}
}  // namespace

Json UiDriver::layout() {
    window_.update();
    Json out = Json::array();
    if (window_.root()) collect(*window_.root(), {}, out);
    return out;
}

std::optional<gfx::Image> UiDriver::render(double scale) {
    Size s = window_.size();
    auto img = gfx::Image::make(int(s.width * scale + 0.5), int(s.height * scale + 0.5), scale);
    if (!img) return std::nullopt;
    img->clear();
    if (!window_.render(*img)) return std::nullopt;
    return img;
}

namespace {
void dumpNode(const Node& n, int depth, std::string& out) {
    out.append(size_t(depth) * 2, ' ');
    out += cformat("%s %s (%s, %s, %s, %s)", n.kind(), n.identity.c_str(), shortestText(n.frame.x).c_str(),
                   shortestText(n.frame.y).c_str(), shortestText(n.frame.width).c_str(),
                   shortestText(n.frame.height).c_str());
    if (!n.accessibilityLabel.empty()) out += " label=\"" + n.accessibilityLabel + "\"";
    if (!n.testId.empty()) out += " id=\"" + n.testId + "\"";
    if (!n.help.empty()) out += " help=\"" + n.help + "\"";
    out += "\n";
    for (const auto& c : n.children) dumpNode(*c, depth + 1, out);
}
}  // namespace

std::string UiDriver::dump() {
    window_.update();
    std::string out;
    if (window_.root()) dumpNode(*window_.root(), 0, out);
    return out;
}

}  // namespace morvo::ui
