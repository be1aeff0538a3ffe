#include "ui/fields/ViewportFocus.h"

#include <cstring>

#include "platform/dispatch/Dispatch.h"

namespace morvo {

ui::Node* findViewportView(ui::Window& window) {
    window.update();
    return window.find([](const ui::Node& n) { return std::strcmp(n.kind(), kViewportViewKind) == 0; });
}

void focusViewport(std::weak_ptr<ui::Window*> handle) {
    mainQueue().post([handle] {
        auto w = handle.lock();
        if (!w) return;
        ui::Window& window = **w;
        ui::Node* viewport = findViewportView(window);
        if (!viewport || viewport->isFocused()) return;
        if (!window.makeFocused(viewport)) {
            window.clearFocus();
            window.makeFocused(viewport);
        }
    });
}

}  // namespace morvo
