#include "platform/ui/testing/UiDriver.h"

#include "platform/text/NumberText.h"

namespace morvo::ui {

UiDriver::UiDriver(std::function<View()> root, Size size, double startTime)
    : clock_(std::make_shared<VirtualClock>(startTime)), window_(std::move(root)) {
    window_.environment().set<std::shared_ptr<Clock>>(clockKey, clock_);
    window_.environment().set(showsCaretKey, false);
    window_.setSize(size);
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

bool UiDriver::clickAt(Point p) {
    window_.pointerMove(p);
    window_.pointerDown(p);
    window_.pointerUp(p);
    window_.update();
    return true;
}

bool UiDriver::click(const std::string& key) {
    auto f = frameOf(key);
    return f && clickAt(f->center());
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

void UiDriver::press(Key key, Modifiers modifiers) {
    window_.keyDown({key, modifiers, 0});
    window_.update();
}

void UiDriver::advance(double seconds) {
    clock_->advance(seconds);
    window_.setNeedsUpdate();
    window_.update();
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
