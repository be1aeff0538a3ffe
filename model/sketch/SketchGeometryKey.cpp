#include "model/sketch/Sketch.h"

#include "platform/text/NumberText.h"

namespace morvo {
namespace {

// Shortest round-trip text, so any change of a value changes the key; -0 and
// 0 are equal values and read the same.
std::string number(double value) { return shortestText(value == 0 ? 0.0 : value); }

std::string vector(const MKVec3& v) { return "(" + number(v.x) + "," + number(v.y) + "," + number(v.z) + ")"; }

const char* flag(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string Sketch::geometryKey() const {
    const SketchPlane& p = plane.get();
    std::string key = vector(p.origin()) + "|" + vector(p.normal()) + "|" + vector(p.uAxis());
    auto entry = [&key](const std::string& text) { key += "|" + text; };
    auto id = [](std::int64_t value) { return std::to_string(value); };

    for (const auto& pt : points.get()) entry("p" + id(pt.id) + ":" + number(pt.x) + "," + number(pt.y));
    for (const auto& l : lines.get())
        entry("l" + id(l.id) + ":" + id(l.start) + "," + id(l.end) + "," + flag(l.isConstruction));
    for (const auto& a : arcs.get())
        entry("a" + id(a.id) + ":" + id(a.center) + "," + id(a.start) + "," + id(a.end) + "," + flag(a.isConstruction));
    for (const auto& c : circles.get())
        entry("c" + id(c.id) + ":" + id(c.center) + "," + number(c.radius) + "," + flag(c.isConstruction) + "," +
              flag(c.isInverted));
    // Ellipses and splines shape profiles too; without them an edit of one
    // would let the rebuild reuse a stale result.
    for (const auto& e : ellipses.get())
        entry("e" + id(e.id) + ":" + id(e.center) + "," + number(e.majorRadius) + "," + number(e.minorRadius) + "," +
              number(e.rotation) + "," + flag(e.isConstruction));
    for (const auto& s : splines.get()) {
        std::string ids;
        for (std::size_t i = 0; i < s.points.size(); ++i) ids += (i ? ";" : "") + id(s.points[i]);
        entry("s" + id(s.id) + ":" + ids + "," + flag(s.isClosed) + "," + flag(s.isConstruction));
    }
    for (const auto& seed : invertedSeeds.get()) entry("x" + number(seed.x) + "," + number(seed.y));
    return key;
}

}  // namespace morvo
