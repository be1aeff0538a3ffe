#pragma once
// Geometry out of layout: a reader that builds its content for the size it
// was given, frames reported in the window or in a named coordinate space,
// preference values that flow up to an ancestor, and anchors (bounds that
// a view publishes under a name and an ancestor resolves in its own space).
// Whatever layout learns reaches the code after the pass (see
// Window::publishAfterLayout): the next pass shows it.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"

namespace morvo::ui {

struct GeometryProxy {
    Size size;   // what the reader was given
    Rect frame;  // the same in window points
};
// Takes all the room it is offered and builds its content for the room it
// was given in the last layout (zero before the first); the content sits at
// its top-leading corner.
View GeometryReader(std::function<View(const GeometryProxy&)> content);

// The coordinate space of the viewport's chrome edges.
inline constexpr const char* kViewportSpace = "morvoViewport";

// Names `content`'s frame as a coordinate space for the views inside it.
View coordinateSpace(View content, std::string name);
// Tells `report` the frame of `content` after a layout that changed it: in
// window points when `space` is empty, else relative to the nearest
// enclosing space of that name (window points when there is none).
View onFrameChange(View content, std::string space, std::function<void(Rect)> report);

// A value that flows up the tree: each view may set one, and an ancestor
// reads them all reduced into one, in drawing order.
template <class T>
struct PreferenceKey {
    T defaultValue{};
    // Folds the next value (later in drawing order) into the running one.
    std::function<void(T& value, const T& next)> reduce = [](T& value, const T& next) { value = next; };
};

namespace detail {
// The value is made when the view is placed, from its frame.
View preferenceSetter(View content, const void* key, std::function<std::any(Rect frame)> make);
// After the subtree is placed, `step` gets every value set below in drawing
// order and the last value it kept; it answers a write to run after layout,
// or nothing when the reduced value did not change.
using PreferenceStep = std::function<std::function<void()>(const std::vector<std::any>& values, std::any& kept)>;
View preferenceReader(View content, const void* key, PreferenceStep step);
}  // namespace detail

template <class T>
View preference(View content, const PreferenceKey<T>& key, T value) {
    return detail::preferenceSetter(std::move(content), &key, [value](Rect) { return std::any(value); });
}

// Calls `action` after a layout in which the reduced value under `key`
// below `content` changed (also the first time it is seen).
template <class T>
View onPreferenceChange(View content, const PreferenceKey<T>& key, std::function<void(const T&)> action) {
    return detail::preferenceReader(
        std::move(content), &key, [&key, action](const std::vector<std::any>& values, std::any& kept) {
            T value = key.defaultValue;
            for (const auto& v : values) key.reduce(value, *std::any_cast<T>(&v));
            if (kept.has_value() && *std::any_cast<T>(&kept) == value) return std::function<void()>();
            kept = value;
            return std::function<void()>([action, value] { action(value); });
        });
}

// Bounds by name, in window points.
using Anchors = std::map<std::string, Rect>;
// Merges anchors; a later name wins.
inline PreferenceKey<Anchors> anchorKeyNamed() {
    return {{}, [](Anchors& value, const Anchors& next) {
                for (const auto& [name, rect] : next) value[name] = rect;
            }};
}
// Publishes `content`'s bounds under `name`.
View anchorPreference(View content, const PreferenceKey<Anchors>& key, std::string name);
// The anchor `name` in the space of `in` (its origin at in's top-leading
// corner); the zero rectangle at the origin when no view published it.
Rect resolveAnchor(const Anchors& anchors, const std::string& name, Rect in);

}  // namespace morvo::ui
