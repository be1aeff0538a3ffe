#pragma once
// Gestures attached to a view: taps with a click count, an exclusive choice
// between one tap and two, and drags with a minimum distance. A drag is
// recognised together with the controls inside the view: it sees the
// pointer's press, moves and release wherever they land within it, while a
// click that moves less than its minimum distance stays the control's click.
// Every location is in the gesture view's own points (origin at its
// top-leading corner).
//
// A view with a gesture takes presses anywhere in its frame (or content
// shape) that no control inside it takes. Put a gesture outside Focusable:
// a press on the gesture then focuses the Focusable inside.

#include <functional>
#include <optional>

#include "platform/ui/core/View.h"

namespace morvo::ui {

// How long after a first press a second one still makes a double click:
// the host sets the desktop's value (SDL's double-click time).
inline const EnvironmentKey<double> doubleClickIntervalKey{0.5};

struct DragValue {
    Point startLocation;  // where the press was
    Point location;       // where the pointer is now
    Size translation;     // location − startLocation
};

struct DragGesture {
    // How far the pointer must move from the press before the drag acts;
    // 0 acts from the first touch (the press itself is the first change).
    double minimumDistance = 10;
    std::function<void(const DragValue&)> onChanged = nullptr;
    // After the release of a drag that acted; never for one that did not.
    std::function<void(const DragValue&)> onEnded = nullptr;
};

struct TapGesture {
    // 1 taps on every click; 2 on the second click of a double click, and so on.
    int count = 1;
    std::function<void(Point location)> action = nullptr;
};

// One tap or two, never both: a single tap is held for the double-click
// interval and dropped when a second press follows in time.
struct TapChoice {
    std::function<void(Point location)> onSingle = nullptr;
    std::function<void(Point location)> onDouble = nullptr;
};

View gesture(View content, DragGesture drag);
View gesture(View content, TapGesture tap);
View gesture(View content, TapChoice choice);

// The window's side: a node that carries gestures, told of the pointer
// while a press that began over it lasts (down, drag, up in window points;
// exit when the press is abandoned).
class GestureNode : public Node {
public:
    virtual void gesturePointer(const InputEvent& e) = 0;
};

}  // namespace morvo::ui
