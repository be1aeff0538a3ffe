#include "ui/viewport/ViewportMenus.h"

#include "kernel/MKShape.h"
#include "model/fasteners/FastenerSize.h"
#include "model/part/FilamentColours.h"
#include "model/part/HoleStyle.h"
#include "model/sketch/Sketch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace morvo {
namespace {

using Item = ViewportMenuItem;
using Action = ViewportMenuItem::Action;

Item command(std::string title, Action action, std::any payload = {}) {
    Item item;
    item.title = std::move(title);
    item.action = action;
    item.payload = std::move(payload);
    return item;
}

Item holder(std::string title, ViewportMenu items) {
    Item item;
    item.kind = Item::Kind::submenu;
    item.title = std::move(title);
    item.items = std::move(items);
    return item;
}

Item note(std::string title, std::string tooltip = {}) {
    Item item;
    item.kind = Item::Kind::note;
    item.title = std::move(title);
    item.enabled = false;
    item.tooltip = std::move(tooltip);
    return item;
}

Item separator() {
    Item item;
    item.kind = Item::Kind::separator;
    return item;
}

Item header(std::string title) {
    Item item;
    item.kind = Item::Kind::header;
    item.title = std::move(title);
    return item;
}

ViewportMenu colourItems() {
    ViewportMenu items;
    for (const FilamentColour& c : filamentColours()) items.push_back(command(c.name, Action::colourBody, c.hex));
    items.push_back(separator());
    items.push_back(command("No Colour", Action::colourBody, std::string()));
    return items;
}

std::string_view holeStyleNote(HoleStyle style) {
    switch (style) {
    case HoleStyle::clearance:
        return "screw passes through";
    case HoleStyle::closeFit:
        return "locates as well as passes";
    case HoleStyle::tapped:
        return "thread cut into the part";
    case HoleStyle::counterbore:
        return "cap head sits below the surface";
    case HoleStyle::countersink:
        return "flat head sits flush";
    case HoleStyle::heatSet:
        return "a brass insert melts in; the screw threads into it — a printed part's thread";
    }
    return {};
}

// The diameter a size shows under a style; none when the size cannot make
// that hole (a heat-set insert with no stored or tabled bore).
std::optional<double> shownDiameter(const FastenerSize& size, HoleStyle style) {
    switch (style) {
    case HoleStyle::closeFit:
        return size.clearanceClose;
    case HoleStyle::tapped:
        return size.tapDrill;
    case HoleStyle::heatSet:
        if (const auto insert = size.insertDimensions()) return insert->diameter;
        return std::nullopt;
    default:
        return size.clearanceNormal;
    }
}

bool isDirectEdit(Document::ContextAction a) {
    using A = Document::ContextAction;
    return a == A::fillet || a == A::chamfer || a == A::shell || a == A::draft;
}

}  // namespace

std::string constraintMenuTitle(MKConstraintKind kind) {
    static const char* const kTitles[] = {
        "Coincident",   "Horizontal",   "Vertical", "Distance…",    "Radius…",  "Equal Length",
        "Perpendicular", "Parallel",    "Point on Line", "Fix in Place", "Tangent", "Tangent",
        "Symmetric",    "Midpoint",     "Equal Radius", "Angle…",    "Point on Circle",
    };
    const auto raw = static_cast<std::int32_t>(kind);
    if (raw < 0 || raw >= std::int32_t(std::size(kTitles))) return "Constraint";
    return kTitles[raw];
}

void selectHoveredForMenu(InteractiveViewport& view) {
    const auto r = view.renderer.lock();
    if (!r || !r->hover || !view.document) return;
    Document& doc = *view.document;
    const HoverTarget hover = *r->hover;
    const auto shape = doc.shape();
    if (hover.kind == HoverTarget::Kind::edge) {
        const auto name = shape ? shape->nameForEdgeId(hover.id) : std::nullopt;
        const auto& selected = doc.selection.selectedEdgeNames.get();
        // A secondary click inside a multi-selection acts on all of it.
        if (name && std::find(selected.begin(), selected.end(), *name) != selected.end()) return;
        doc.selectEdge(hover.id, false);
    } else {
        const auto name = shape ? shape->nameForFaceId(hover.id) : std::nullopt;
        const auto& selected = doc.selection.selectedFaceNames.get();
        if (name && std::find(selected.begin(), selected.end(), *name) != selected.end()) return;
        doc.selectFace(hover.id, false);
    }
    if (view.onRedraw) view.onRedraw();
}

ViewportMenu buildSketchMenu(InteractiveViewport& view) {
    ViewportMenu menu;
    SketchController& controller = view.document->controller();
    const auto constraints = controller.applicableConstraints();
    for (const MKConstraintKind kind : constraints)
        menu.push_back(command(constraintMenuTitle(kind), Action::runConstraint, ConstraintBox{kind}));
    if (!constraints.empty()) menu.push_back(separator());
    const auto edits = controller.applicableEditCommands();
    for (const auto edit : edits)
        menu.push_back(command(std::string(SketchController::editCommandTitle(edit)), Action::runSketchEdit,
                               EditCommandBox{edit}));
    if (!edits.empty()) menu.push_back(separator());
    if (!controller.selection->empty()) menu.push_back(command("Delete", Action::deleteSketchSelection));
    Item extrude = command("Extrude Sketch", Action::extrudeFromSketch);
    if (const auto sketch = controller.sketch.get(); sketch && sketch->isAllConstruction()) extrude.enabled = false;
    menu.push_back(std::move(extrude));
    menu.push_back(command("Finish Sketch", Action::finishSketch));
    return menu;
}

ViewportMenuItem contextActionItem(Document::ContextAction action) {
    return command(std::string(Document::title(action)), Action::runContextAction, ContextActionBox{action});
}

ViewportMenu featureItems(InteractiveViewport& view, const Feature& feature) {
    Document& doc = *view.document;
    const FeatureBox box{feature.id};
    ViewportMenu items;
    using K = Feature::Kind;
    if (feature.kind == K::extrude || feature.kind == K::revolve || feature.kind == K::imported) {
        if (feature.op == MKBooleanOp::cut)
            items.push_back(command("Make Join", Action::changeToJoin, box));
        else
            items.push_back(command("Make Cut", Action::changeToCut, box));
    }
    // These two ask about the first feature behind the selection.
    if (doc.canEditSelectionSketch()) items.push_back(command("Edit Sketch", Action::editSketchBehind));
    if (doc.canDuplicateSelectionFeature()) items.push_back(command("Duplicate", Action::duplicateFeature));
    if (const auto parts = doc.separableParts(feature.id)) {
        const std::string count = std::to_string(parts->first);
        Item separate = command("Separate (" + count + ")", Action::separateRegions, box);
        separate.tooltip = "Each of the " + count + " " + parts->second + " gets a height of its own";
        items.push_back(std::move(separate));
    }
    items.push_back(command(feature.suppressed ? "Unsuppress" : "Suppress", Action::suppressFeature, box));
    items.push_back(command("Delete", Action::deleteFeature, box));
    return items;
}

ViewportMenu viewItems(InteractiveViewport& view) {
    const std::weak_ptr<ViewportRenderer> weak = view.renderer;
    auto block = [weak](auto change) {
        return ViewBlockBox{[weak, change] {
            if (const auto r = weak.lock()) change(*r);
        }};
    };
    ViewportMenu items;
    items.push_back(command("Isometric View", Action::runViewBlock, block([](ViewportRenderer& r) {
                                r.camera.azimuth = -kViewPi / 4;
                                r.cameraDidChange();
                                r.camera.elevation = kViewPi / 7;
                                r.cameraDidChange();
                            })));
    items.push_back(command("Top View", Action::runViewBlock, block([](ViewportRenderer& r) {
                                r.camera.lookStraightDown();
                                r.cameraDidChange();
                            })));
    items.push_back(command("Fit", Action::runViewBlock, block([](ViewportRenderer& r) {
                                if (const auto& mesh = r.mesh()) {
                                    const auto& chrome = r.chromeFraction;
                                    const float fraction = std::min(std::max(1 - chrome.top - chrome.bottom, 0.2f),
                                                                    std::max(1 - chrome.leading, 0.2f));
                                    r.camera.fit(mesh->boundsMin, mesh->boundsMax, fraction);
                                } else {
                                    r.camera.target = {0, 0, 0};
                                    r.camera.distance = 140;
                                    r.camera.showStandardView(StandardView::isometric);
                                }
                                r.cameraDidChange();
                            })));
    return items;
}

ViewportMenu holeHereItems(InteractiveViewport& view, const ViewportEvent& click) {
    Document& doc = *view.document;
    const auto hit = view.faceUnderPointer(click.location);
    const auto shape = doc.shape();
    if (!hit || !shape || !shape->planeForFaceNamed(hit->faceName)) return {};
    const std::weak_ptr<Document> weakDocument = view.document;
    const MKVec3 point{hit->point.x, hit->point.y, hit->point.z};
    ViewportMenu styles;
    for (const HoleStyle style : allHoleStyles()) {
        ViewportMenu sizes;
        for (const FastenerSizeGroup& group : doc.fastenerSizeGroups()) {
            ViewportMenu rows;
            for (const FastenerSize& size : group.sizes) {
                const auto diameter = shownDiameter(size, style);
                if (!diameter) continue;
                char shown[32];
                std::snprintf(shown, sizeof shown, "%.4g", *diameter);
                rows.push_back(command(size.name + " · ⌀" + shown, Action::runViewBlock,
                                       ViewBlockBox{[weakDocument, face = hit->faceName, name = size.name, style,
                                                     point] {
                                           if (const auto d = weakDocument.lock())
                                               d->placeHolesOnFace(face, name, style, point);
                                       }}));
            }
            if (rows.empty()) continue;
            sizes.push_back(header(group.title));
            sizes.insert(sizes.end(), rows.begin(), rows.end());
        }
        sizes.push_back(separator());
        sizes.push_back(note(std::string(holeStyleNote(style))));
        styles.push_back(holder(std::string(holeStyleTitle(style)), std::move(sizes)));
    }
    return {holder("Hole Here", std::move(styles))};
}

ViewportMenu buildModelMenu(InteractiveViewport& view, const ViewportEvent& click) {
    Document& doc = *view.document;
    using A = Document::ContextAction;
    const auto actions = doc.availableContextActions();
    const bool oneFace = doc.selection.selectedFaceNames->size() == 1;

    ViewportMenu edits;
    for (const A a : actions)
        if (isDirectEdit(a)) edits.push_back(contextActionItem(a));
    if (oneFace && !doc.hasBoard()) edits.push_back(holder("Colour Body", colourItems()));
    if (oneFace) {
        const auto name = doc.selectedFaceName();
        const auto shape = doc.shape();
        if (name && shape && shape->planeForFaceNamed(*name))
            edits.push_back(contextActionItem(A::sketchOnFace));
        else
            edits.push_back(note(std::string(Document::title(A::sketchOnFace)), kSketchNeedsFlatFace));
    }

    ViewportMenu values;
    for (const A a : actions)
        if (a == A::flipDirection || a == A::roundValue) values.push_back(contextActionItem(a));

    ViewportMenu features;
    const auto behind = doc.selectedFeatures();
    if (behind.size() == 1) {
        features = featureItems(view, behind.front());
    } else {
        for (std::size_t i = 0; i < behind.size() && i < 3; ++i) {
            const Feature& f = behind[i];
            const auto label = f.sketchId ? doc.sketchPlaneLabel(*f.sketchId) : std::nullopt;
            features.push_back(holder(f.displayName(label), featureItems(view, f)));
        }
    }

    ViewportMenu clearing;
    for (const A a : actions)
        if (a == A::clearSelection) clearing.push_back(contextActionItem(a));

    ViewportMenu holes = holeHereItems(view, click);
    ViewportMenu menu;
    for (const ViewportMenu* group : {&edits, &values, &features, &holes, &clearing}) {
        if (group->empty()) continue;
        if (!menu.empty()) menu.push_back(separator());
        menu.insert(menu.end(), group->begin(), group->end());
    }
    if (!menu.empty()) menu.push_back(separator());
    const auto views = viewItems(view);
    menu.insert(menu.end(), views.begin(), views.end());
    return menu;
}

std::optional<ViewportMenu> contextMenuFor(InteractiveViewport& view, const ViewportEvent& click) {
    if (!view.document) return std::nullopt;
    if (view.sketchMode()) return buildSketchMenu(view);
    selectHoveredForMenu(view);
    return buildModelMenu(view, click);
}

bool InteractiveViewport::rightMouseDown(const ViewportEvent& e) {
    requireOwnThread("rightMouseDown");
    takeKeyboardFocus();
    const auto menu = contextMenuFor(*this, e);
    if (!menu) return false;
    if (!menu->empty() && onShowContextMenu) onShowContextMenu(toolkitMenu(*this, *menu), e.location);
    return true;
}

void performMenuItem(InteractiveViewport& view, const ViewportMenuItem& item) {
    const std::any& p = item.payload;
    switch (item.action) {
    case Action::none:
        return;
    case Action::colourBody:
        return view.colourBody(p);
    case Action::runContextAction:
        return view.runContextAction(p);
    case Action::editSketchBehind:
        return view.editSketchBehind();
    case Action::duplicateFeature:
        return view.duplicateFeature();
    case Action::separateRegions:
        return view.separateRegions(p);
    case Action::changeToCut:
        return view.changeToCut(p);
    case Action::changeToJoin:
        return view.changeToJoin(p);
    case Action::suppressFeature:
        return view.suppressFeature(p);
    case Action::deleteFeature:
        return view.deleteFeature(p);
    case Action::runViewBlock:
        return view.runViewBlock(p);
    case Action::runConstraint:
        return view.runConstraint(p);
    case Action::runSketchEdit:
        return view.runSketchEdit(p);
    case Action::deleteSketchSelection:
        return view.deleteSketchSelection();
    case Action::extrudeFromSketch:
        return view.extrudeFromSketch();
    case Action::finishSketch:
        return view.finishSketch();
    }
}

ui::Menu toolkitMenu(InteractiveViewport& view, const ViewportMenu& menu) {
    ui::Menu out;
    for (const ViewportMenuItem& item : menu) {
        ui::MenuItem made;
        switch (item.kind) {
        case ViewportMenuItem::Kind::separator:
            made = ui::menuSeparator();
            break;
        case ViewportMenuItem::Kind::header:
            made = ui::menuHeader(item.title);
            break;
        case ViewportMenuItem::Kind::note:
            // A note with a tooltip is a disabled row that still explains itself.
            if (item.tooltip.empty())
                made = ui::menuText(item.title);
            else
                made = ui::menuAction(item.title, nullptr);
            break;
        case ViewportMenuItem::Kind::submenu:
            made = ui::submenu(item.title, toolkitMenu(view, item.items));
            break;
        case ViewportMenuItem::Kind::command: {
            // The view outlives its menu: a menu closes with its window.
            made = ui::menuAction(item.title, [&view, item] { performMenuItem(view, item); });
            break;
        }
        }
        made.enabled = item.enabled;
        made.help = item.tooltip;
        out.push_back(std::move(made));
    }
    return out;
}

}  // namespace morvo
