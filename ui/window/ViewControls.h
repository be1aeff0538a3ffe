#pragma once
// The small floating card of camera buttons: the standard views and Fit.
// Light shows four views, a divider and Fit as bare symbols; dark shows
// Isometric and Fit with their titles. A view's button is lit while the
// camera looks along that view.

#include <memory>
#include <string_view>

#include "platform/ui/core/View.h"
#include "ui/viewport/OrbitCamera.h"

namespace morvo {

class Document;
class ViewportRenderer;

struct ViewControls {
    // Its camera is turned, its orientation mirror read (observed).
    std::shared_ptr<ViewportRenderer> renderer;
    // Handed to Fit.
    std::shared_ptr<Document> document;

    // The appearance and the accent come from the environment.
    ui::View view() const;
};

// "Isometric", "Top", … as the controls name them, and their symbols.
std::string viewTitle(StandardView view);
std::string_view viewSymbol(StandardView view);
// The camera looks along `view` when its direction lies within a hair of the
// view's (dot product above 0.9998).
bool isActiveView(StandardView view, double azimuth, double elevation);

}  // namespace morvo
