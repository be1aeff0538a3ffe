#include "model/part/Feature.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/text/NumberText.h"

namespace morvo {
namespace {

template <typename Enum, size_t N>
std::optional<Enum> lookup(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

constexpr std::array<std::string_view, 32> kindNames = {
    "sketch",   "extrude",    "revolve",   "loft",     "sweep",    "fillet",     "chamfer",    "shell",
    "draft",    "hole",       "pattern",   "text",     "imported", "lattice",    "mirrorBody", "splitBody",
    "rib",      "dome",       "thread",    "channel",  "gear",     "artwork",    "moveFace",   "moveBody",
    "camSetup", "camContour", "camPocket", "camDrill", "camFace",  "camEngrave", "camManual",  "camSurface"};
constexpr std::array<std::string_view, 7> endConditionNames = {
    "blind", "symmetric", "throughAll", "throughAllBoth", "upToFace", "upToNext", "offsetFromSurface"};
constexpr std::array<std::string_view, 7> endConditionLabels = {
    "Blind", "Symmetric", "Through All", "Through All — Both", "Up to Face", "Up to Next", "Offset from Surface"};
constexpr std::array<std::string_view, 4> patternKindNames = {"linear", "circular", "mirrorV", "mirrorH"};
constexpr std::array<std::string_view, 4> latticeStyleNames = {"dimples", "lattice", "perforated", "honeycomb"};
constexpr std::array<std::string_view, 3> channelProfileNames = {"groove", "cradle", "keyhole"};

int clampedAxis(int axis) { return std::clamp(axis, 0, 2); }

std::string plural(long count) { return count == 1 ? "" : "s"; }

std::string booleanSuffix(MKBooleanOp op) {
    if (op == MKBooleanOp::join) return " ∪";
    if (op == MKBooleanOp::cut) return " −";
    return "";
}

std::string lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string moveBodyLabel(const Feature& f) {
    std::string label = "Move body";
    if (!f.faceNames.empty()) {
        const std::string& first = f.faceNames.front();
        auto bar = first.find('|');
        if (bar != std::string::npos) label += " " + first.substr(0, bar);
    }
    std::vector<std::string> parts;
    if (std::fabs(f.moveX) + std::fabs(f.moveY) + std::fabs(f.moveZ) > 1e-9)
        parts.push_back(cformat("%+.3g, %+.3g, %+.3g", f.moveX + 0.0, f.moveY + 0.0, f.moveZ + 0.0));
    if (std::fabs(f.moveAngle) > 1e-9) parts.push_back(cformat("%+.3g° about %s", f.moveAngle, f.axisLabel().c_str()));
    if (!parts.empty()) {
        label += " ";
        for (size_t i = 0; i < parts.size(); ++i) label += (i ? " · " : "") + parts[i];
    }
    return label;
}

std::string camLabel(const Feature& f) {
    const CAMParameters cam = f.cam.value_or(CAMParameters{});
    const double depth = cam.depth.value_or(0);
    switch (f.kind) {
    case Feature::Kind::camSetup:
        if (cam.stockMargin) return cformat("Setup — stock +%.3g", cam.stockMargin->x);
        return "Setup";
    case Feature::Kind::camContour: {
        if (cam.chamfer) return cformat("Chamfer %.3g", *cam.chamfer);
        const auto& loops = cam.loops;
        const char* name = loops == "outer" ? "Contour outside" : loops == "holes" ? "Contour holes" : "Contour";
        return cformat("%s %.3g deep", name, depth);
    }
    case Feature::Kind::camPocket:
        return cformat(cam.adaptive.value_or(false) ? "Adaptive %.3g deep" : "Pocket %.3g deep", depth);
    case Feature::Kind::camDrill: {
        std::string label;
        if (!f.cam)
            label = "Drill";
        else if (cam.bore.value_or(false))
            label = "Bore";
        else if (cam.tap.value_or(false))
            label = "Tap";
        else if (!cam.peck)
            label = "Drill";
        else if (cam.chipBreak.value_or(false))
            label = "Drill, chip-breaking";
        else
            label = "Drill, pecking";
        if (f.holeSize) label += " " + *f.holeSize;
        return label;
    }
    case Feature::Kind::camFace:
        return cformat("Face %.3g down", depth);
    case Feature::Kind::camEngrave:
        return cformat("Engrave %.3g deep", depth);
    case Feature::Kind::camManual: {
        std::string kind = cam.manualKind.value_or("comment");
        std::string note = cam.note.value_or("");
        if (kind == "stop") return "Program stop (M0)";
        if (kind == "optionalStop") return "Optional stop (M1)";
        if (kind == "dwell") return cformat("Dwell %.3g s", cam.dwell.value_or(0));
        if (kind == "raw") return "NC: " + note;
        return "Note: " + note;
    }
    case Feature::Kind::camSurface: {
        std::string label = cam.surface == "finish" ? std::string("3D Finish")
                                                    : cformat("3D Rough, %.2g left", cam.finishAllowance.value_or(0));
        if (!f.faceNames.empty())
            label +=
                " · " + std::to_string(f.faceNames.size()) + " face" + plural(static_cast<long>(f.faceNames.size()));
        return label;
    }
    default:
        return "";
    }
}

}  // namespace

std::string_view storedName(Feature::Kind kind) { return kindNames[static_cast<size_t>(kind)]; }
std::string_view storedName(Feature::EndCondition c) { return endConditionNames[static_cast<size_t>(c)]; }
std::string_view storedName(Feature::PatternKind kind) { return patternKindNames[static_cast<size_t>(kind)]; }
std::string_view storedName(LatticeStyle style) { return latticeStyleNames[static_cast<size_t>(style)]; }
std::string_view storedName(ChannelProfile profile) { return channelProfileNames[static_cast<size_t>(profile)]; }

std::optional<Feature::Kind> featureKindNamed(std::string_view n) { return lookup<Feature::Kind>(kindNames, n); }
std::optional<Feature::EndCondition> endConditionNamed(std::string_view n) {
    return lookup<Feature::EndCondition>(endConditionNames, n);
}
std::optional<Feature::PatternKind> patternKindNamed(std::string_view n) {
    return lookup<Feature::PatternKind>(patternKindNames, n);
}
std::optional<LatticeStyle> latticeStyleNamed(std::string_view n) { return lookup<LatticeStyle>(latticeStyleNames, n); }
std::optional<ChannelProfile> channelProfileNamed(std::string_view n) {
    return lookup<ChannelProfile>(channelProfileNames, n);
}

const std::array<Feature::EndCondition, 7>& Feature::allEndConditions() {
    static const std::array<EndCondition, 7> all = {
        EndCondition::blind,    EndCondition::symmetric, EndCondition::throughAll,       EndCondition::throughAllBoth,
        EndCondition::upToFace, EndCondition::upToNext,  EndCondition::offsetFromSurface};
    return all;
}

std::string_view label(Feature::EndCondition c) { return endConditionLabels[static_cast<size_t>(c)]; }

bool needsFace(Feature::EndCondition c) {
    return c == Feature::EndCondition::upToFace || c == Feature::EndCondition::offsetFromSurface;
}

std::string needsFaceMessage(Feature::EndCondition c) {
    return std::string(label(c)) + " needs a face to stop at —" + " pick one in the viewport first";
}

Feature Feature::duplicated(int newId) const {
    Feature copy = *this;
    copy.id = newId;
    return copy;
}

std::string Feature::mirrorPlaneLabel() const {
    if (!faceNames.empty()) return "the face " + faceNames.front();
    static const char* planes[] = {"YZ", "XZ", "XY"};
    const char* plane = planes[clampedAxis(moveAxis)];
    if (value != 0) return cformat("%s %+.3g", plane, value);
    return plane;
}

std::string Feature::axisLabel() const {
    static const char* axes[] = {"X", "Y", "Z"};
    return axes[clampedAxis(moveAxis)];
}

std::string Feature::expressionName() const {
    std::string name(storedName(kind));
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name + std::to_string(id);
}

std::string Feature::displayName(const std::optional<std::string>& sketchLabel) const {
    if (name && !name->empty()) return *name;
    switch (kind) {
    case Kind::sketch:
        return sketchLabel.value_or("Sketch");
    case Kind::extrude: {
        bool cut = op == MKBooleanOp::cut;
        if (endCondition == EndCondition::throughAll) return cut ? "Cut through" : "Extrude through";
        if (endCondition == EndCondition::throughAllBoth) return cut ? "Cut through both" : "Extrude through both";
        if (cut) return cformat("Cut %.3g", std::fabs(value));
        return cformat("Extrude %.3g%s", std::fabs(value), op == MKBooleanOp::join ? " ∪" : "");
    }
    case Kind::revolve:
        return cformat("Revolve %.0f°%s", value, booleanSuffix(op).c_str());
    case Kind::loft:
        return "Loft" + booleanSuffix(op);
    case Kind::sweep:
        return "Sweep" + booleanSuffix(op);
    case Kind::fillet: {
        long n = static_cast<long>(edgeNames.size());
        if (n > 0) return cformat("Fillet %ld edge%s r%.3g", n, plural(n).c_str(), value);
        return cformat("Fillet all r%.3g", value);
    }
    case Kind::chamfer: {
        long n = static_cast<long>(edgeNames.size());
        return cformat("Chamfer %ld edge%s %.3g", n, plural(n).c_str(), value);
    }
    case Kind::shell:
        return cformat("Shell %.3g (%ld open)", value, static_cast<long>(faceNames.size()));
    case Kind::draft:
        return cformat("Draft %.3g° (%ld faces)", value, static_cast<long>(faceNames.size()));
    case Kind::hole:
        return holeSize.value_or("?") + " " + (holeStyle ? lowercase(holeStyleTitle(*holeStyle)) : std::string("hole"));
    case Kind::pattern: {
        if (patternKind == PatternKind::mirrorV || patternKind == PatternKind::mirrorH) return "Mirror";
        std::string shape = patternKind == PatternKind::circular ? " circular" : " linear";
        return "Pattern ×" + std::to_string(patternCount) + shape;
    }
    case Kind::text: {
        std::string word = textInlayColour ? "Inlay" : op == MKBooleanOp::cut ? "Engrave" : "Emboss";
        return word + " “" + textString.value_or("") + "”";
    }
    case Kind::imported:
        return textString.value_or("Imported body");
    case Kind::lattice: {
        if (latticeStyle == LatticeStyle::honeycomb) {
            std::string depth = latticeDepth > 0 ? cformat(", %.3g deep", latticeDepth) : std::string(" through");
            return cformat("Honeycomb %.3g across at %.3g%s", latticeDiameter, value, depth.c_str());
        }
        const char* word = latticeStyle == LatticeStyle::dimples      ? "Dimples"
                           : latticeStyle == LatticeStyle::perforated ? "Perforated"
                                                                      : "Lattice";
        return cformat("%s ⌀%.3g at %.3g", word, latticeDiameter, value);
    }
    case Kind::mirrorBody:
        return "Mirror body across " + mirrorPlaneLabel() + (op == MKBooleanOp::join ? "" : ", copy only");
    case Kind::splitBody: {
        std::string side = splitKeep == 0  ? std::string("both sides")
                           : splitKeep > 0 ? "keep the " + axisLabel() + "+ side"
                                           : "keep the " + axisLabel() + "− side";
        return "Split body at " + mirrorPlaneLabel() + " — " + side;
    }
    case Kind::rib:
        return cformat("Rib %.3g%s", value, ribFlip ? " (flipped)" : "");
    case Kind::dome: {
        std::string across = domeRadius > 0 ? cformat(" ⌀%.3g", 2 * domeRadius) : std::string();
        return cformat("%s %.3g%s", value < 0 ? "Dish" : "Dome", std::fabs(value), across.c_str());
    }
    case Kind::thread:
        return cformat("M%.3g × %.3g %sthread", threadNominal, value, threadInside ? "inside " : "");
    case Kind::channel:
        if (channelProfile == ChannelProfile::cradle) return cformat("Cradle for ⌀%.3g cable", channelCable);
        if (channelProfile == ChannelProfile::keyhole) return cformat("Snap-in channel for ⌀%.3g cable", channelCable);
        if (channelWidth < channelCavityWidth)
            return cformat("Snap-in channel %.3g opening, %.3g inside × %.3g deep", channelWidth, channelCavityWidth,
                           value);
        return cformat("Channel %.3g wide × %.3g deep", channelWidth, value);
    case Kind::gear:
        return cformat("Gear m%.3g × %d teeth%s", gearModule, gearTeeth, booleanSuffix(op).c_str());
    case Kind::artwork:
        return std::string(op == MKBooleanOp::cut ? "Engrave" : "Emboss") + " " + artworkName.value_or("artwork");
    case Kind::moveFace:
        return cformat("Move face %+.3g", value);
    case Kind::moveBody:
        return moveBodyLabel(*this);
    default:
        return camLabel(*this);
    }
}

std::string_view Feature::symbolName() const {
    switch (kind) {
    case Kind::sketch:
        return "square.and.pencil";
    case Kind::extrude:
        return "cube";
    case Kind::revolve:
        return "circle.grid.cross";
    case Kind::loft:
        return "square.on.circle";
    case Kind::sweep:
        return "point.topleft.down.to.point.bottomright.curvepath";
    case Kind::fillet:
        return "scribble.variable";
    case Kind::chamfer:
        return "triangle";
    case Kind::shell:
        return "cube.transparent";
    case Kind::draft:
        return "triangle.righthalf.filled";
    case Kind::hole:
        return "circle.dashed";
    case Kind::pattern:
        return "square.grid.3x3";
    case Kind::text:
        return "textformat";
    case Kind::imported:
        return "square.and.arrow.down";
    case Kind::lattice:
        return "circle.hexagongrid";
    case Kind::mirrorBody:
        return "arrow.left.and.right.righttriangle.left.righttriangle.right";
    case Kind::splitBody:
        return "rectangle.split.2x1";
    case Kind::rib:
        return "triangle.lefthalf.filled";
    case Kind::dome:
        return "circle.tophalf.filled";
    case Kind::thread:
        return "tornado";
    case Kind::channel:
        return "minus.rectangle";
    case Kind::gear:
        return "gearshape";
    case Kind::artwork:
        return "scribble";
    case Kind::moveFace:
        return "arrow.up.and.down.square";
    case Kind::moveBody:
        return "move.3d";
    case Kind::camSetup:
        return "wrench.and.screwdriver";
    case Kind::camContour:
        return "arrow.triangle.turn.up.right.diamond";
    case Kind::camPocket:
        return "square.dashed.inset.filled";
    case Kind::camDrill:
        return "circle.dotted";
    case Kind::camFace:
        return "rectangle.grid.1x2";
    case Kind::camEngrave:
        return "signature";
    case Kind::camManual:
        return "text.alignleft";
    case Kind::camSurface:
        return "mountain.2";
    }
    return "cube";
}

std::optional<std::string> featureOrderProblem(const std::vector<Feature>& features) {
    std::map<int, size_t> positionOfId;
    for (size_t i = 0; i < features.size(); ++i) positionOfId.emplace(features[i].id, i);
    auto sketchRowOf = [&](int sketchId) -> std::optional<size_t> {
        for (size_t j = 0; j < features.size(); ++j)
            if (features[j].kind == Feature::Kind::sketch && features[j].sketchId == sketchId) return j;
        return std::nullopt;
    };
    for (size_t i = 0; i < features.size(); ++i) {
        const Feature& f = features[i];
        if (f.kind != Feature::Kind::sketch) {
            std::vector<int> used;
            if (f.sketchId) used.push_back(*f.sketchId);
            if (f.secondSketchId) used.push_back(*f.secondSketchId);
            used.insert(used.end(), f.loftSectionIds.begin(), f.loftSectionIds.end());
            for (int sketchId : used) {
                auto row = sketchRowOf(sketchId);
                if (row && *row > i) return "A sketch has to come before the feature that uses it";
            }
        }
        if (f.patternSource) {
            auto source = positionOfId.find(*f.patternSource);
            if (source != positionOfId.end() && source->second > i)
                return "A pattern has to come after the feature it repeats";
        }
    }
    return std::nullopt;
}

}  // namespace morvo
