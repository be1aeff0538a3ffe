#include <charconv>
#include <cmath>
#include <string>

#include "model/part/NotAvailable.h"
#include "sheets/scene/SceneBuilder.h"
#include "sheets/scene/TitleTexts.h"

namespace morvo {

namespace {

constexpr std::string_view kOutline = "outline:";
constexpr double kMatch = 0.001;  // how close a hidden line must lie on a visible one

Vec2 plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 minus(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 times(Vec2 a, double k) { return {a.x * k, a.y * k}; }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double length(Vec2 a) { return std::hypot(a.x, a.y); }

// Base views looking along a custom direction or isometric get no centre
// lines: their circles are ellipses and their silhouettes no cylinder sides.
bool isPictorial(const ModelView& view) {
    const auto* base = std::get_if<ViewKind::Base>(&view.kind.value);
    return base && (base->direction.which == ViewDirection::Case::custom ||
                    base->direction.which == ViewDirection::Case::isometric);
}

bool sameCircle(Vec2 c1, double r1, Vec2 c2, double r2) {
    return length(minus(c1, c2)) < kMatch && std::fabs(r1 - r2) < kMatch;
}

// The decimal integer after "outline:", optionally signed; none for any other text.
std::optional<std::int64_t> outlineNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string edgeKey(const ProjectedView& view, const MKProjectedEdge& edge, std::int64_t fallback) {
    if (edge.sourceEdgeId > 0 && view.projection) {
        const auto& names = view.projection->edgeNames;
        if (auto found = names.find(edge.sourceEdgeId); found != names.end()) return found->second;
    }
    return std::string(kOutline) + std::to_string(fallback);
}

std::optional<std::string> viewCaption(const ProjectedView& record) {
    const ModelView& view = record.view;
    return std::visit(
        [&](const auto& kind) -> std::optional<std::string> {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, ViewKind::Base>) {
                if (kind.direction.which == ViewDirection::Case::isometric) return std::nullopt;
                if (view.label == kind.direction.title()) return std::nullopt;
                return view.label;
            } else if constexpr (std::is_same_v<K, ViewKind::Section>) {
                return "SECTION " + view.label + "-" + view.label;
            } else if constexpr (std::is_same_v<K, ViewKind::Detail>) {
                return "DETAIL " + view.label;
            } else if constexpr (std::is_same_v<K, ViewKind::Auxiliary>) {
                return "VIEW " + view.label;
            } else if constexpr (std::is_same_v<K, ViewKind::Plan>) {
                std::string text = view.label;
                for (char& c : text)
                    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
                return text;
            } else if constexpr (std::is_same_v<K, ViewKind::Elevation>) {
                return PlanElevation::caption(kind.facing) + " ELEVATION";
            } else if constexpr (std::is_same_v<K, ViewKind::BuildingSection>) {
                return "SECTION " + view.label;
            } else {
                return std::nullopt;  // projected and broken views
            }
        },
        view.kind.value);
}

bool isCovered(const ScenePath& path, const std::vector<SceneItem>& visible) {
    for (const auto& item : visible) {
        for (const auto& q : item.paths) {
            if (const auto* p = std::get_if<ScenePath::Circle>(&path.value)) {
                const auto* c = std::get_if<ScenePath::Circle>(&q.value);
                if (c && sameCircle(p->centre, p->radius, c->centre, c->radius)) return true;
            } else if (const auto* p = std::get_if<ScenePath::Arc>(&path.value)) {
                if (const auto* c = std::get_if<ScenePath::Circle>(&q.value);
                    c && sameCircle(p->centre, p->radius, c->centre, c->radius))
                    return true;
                if (const auto* a = std::get_if<ScenePath::Arc>(&q.value);
                    a && sameCircle(p->centre, p->radius, a->centre, a->radius) && p->start >= a->start - kMatch &&
                    p->end <= a->end + kMatch)
                    return true;
            } else if (const auto* p = std::get_if<ScenePath::Line>(&path.value)) {
                const auto* l = std::get_if<ScenePath::Line>(&q.value);
                if (!l) continue;
                const Vec2 d = minus(l->to, l->from);
                const double len = length(d);
                if (!(len > 1e-9)) continue;
                const Vec2 u = times(d, 1 / len);
                auto onIt = [&](Vec2 point) {
                    const Vec2 w = minus(point, l->from);
                    const double along = dot(w, u);
                    const double off = std::fabs(w.x * u.y - w.y * u.x);
                    return off < kMatch && along > -kMatch && along < len + kMatch;
                };
                if (onIt(p->from) && onIt(p->to)) return true;
            }
        }
    }
    return false;
}

std::optional<std::pair<Vec2, Vec2>> clipSegmentToCircle(Vec2 p, Vec2 q, Vec2 c, double r) {
    const Vec2 d = minus(q, p);
    const double dd = dot(d, d);
    if (dd <= 1e-12) return std::nullopt;
    const Vec2 e = minus(p, c);
    const double B = 2 * dot(d, e);
    const double D = B * B - 4 * dd * (dot(e, e) - r * r);
    if (!(D >= 0)) return std::nullopt;
    const double s2 = (std::sqrt(D) - B) / (2 * dd);
    const double s1 = std::max((-B - std::sqrt(D)) / (2 * dd), 0.0);
    double end = 0;
    if (s2 < 1) {
        if (!(s2 > s1)) return std::nullopt;
        end = s2;
    } else {
        if (!(s1 < 1)) return std::nullopt;
        end = 1;
    }
    return std::pair{plus(p, times(d, s1)), plus(p, times(d, end))};
}

std::map<std::string, EdgeOverride::Action> SceneBuilder::overridesByKey(const std::vector<EdgeOverride>& overrides) {
    std::map<std::string, EdgeOverride::Action> byKey;
    for (const auto& override : overrides) byKey.emplace(override.edgeKey, override.action);
    return byKey;
}

bool SceneBuilder::isStaleOverride(const EdgeOverride& override, std::int64_t keylessCount,
                                   const std::set<std::string>& keys) {
    const std::string& key = override.edgeKey;
    if (key.starts_with(kOutline)) {
        const std::int64_t n = outlineNumber(std::string_view(key).substr(kOutline.size())).value_or(0);
        return n >= std::max<std::int64_t>(keylessCount, 0);
    }
    return !keys.contains(key);
}

std::optional<std::string> SceneBuilder::viewScaleText(const ProjectedView& view) const {
    double reference = 1;
    for (const auto& other : views)
        if (std::holds_alternative<ViewKind::Base>(other.view.kind.value)) {
            reference = other.scale;
            break;
        }
    if (std::fabs(view.scale - reference) <= 1e-9) return std::nullopt;
    return "SCALE " + scaleLabel(view.scale);
}

std::vector<SceneItem> SceneBuilder::edgeItems(const ProjectedView& view, std::vector<ScenePath::Circle>& circles) {
    std::vector<SceneItem> made;
    const auto overrides = overridesByKey(view.view.overrides);
    const double scale = view.scale;
    std::int64_t outline = 0;
    for (const auto& e : view.edges()) {
        const bool hidden = e.hidden == 1;
        if (hidden && !view.view.showHidden) continue;
        if (e.edgeClass == MKProjectedEdge::smooth && e.facing > 0.08) continue;
        const std::string key = e.sourceEdgeId >= 1 ? edgeKey(view, e, 0)
                                                    : std::string(kOutline) + std::to_string(outline++);

        Vec2 offset;
        std::optional<std::pair<double, double>> trim;
        bool overridden = false;
        if (auto found = overrides.find(key); found != overrides.end()) {
            const auto& action = found->second.value;
            if (std::holds_alternative<EdgeOverride::Action::Suppress>(action)) continue;
            if (const auto* moved = std::get_if<EdgeOverride::Action::Moved>(&action)) offset = moved->by;
            if (const auto* trimmed = std::get_if<EdgeOverride::Action::Trimmed>(&action))
                trim = std::pair{trimmed->from, trimmed->to};
            overridden = true;
        }
        auto page = [&](Vec2 p) { return view.pagePoint(plus(p, offset)); };
        const Vec2 start{e.x1, e.y1}, end{e.x2, e.y2}, centre{e.cx, e.cy};

        std::vector<ScenePath> paths;
        bool byKind = true;
        if (view.detailClip || view.broken) {
            if (e.kind != MKProjectedEdge::line) {
                if (view.detailClip && !view.clipContains(centre) && !view.clipContains(start)) continue;
            } else if (const auto* circle = view.detailClip
                                                ? std::get_if<DetailClip::Circle>(&view.detailClip->value)
                                                : nullptr) {
                const auto clipped = clipSegmentToCircle(start, end, circle->centre, circle->radius);
                if (!clipped) continue;
                paths.push_back(ScenePath::line(page(clipped->first), page(clipped->second)));
                byKind = false;
            } else {
                // A box clip keeps a line with an end inside, drawn whole.
                if (view.detailClip && !view.clipContains(start) && !view.clipContains(end)) continue;
                if (view.broken) {
                    const bool alongX = view.broken->axis == Axis::x;
                    const double a = alongX ? start.x : start.y, b = alongX ? end.x : end.y;
                    const double lo = std::min(a, b), hi = std::max(a, b);
                    const Vec2 L = a <= b ? start : end, U = a <= b ? end : start;
                    const double from = view.broken->gapFrom, to = view.broken->gapTo;
                    if (from <= lo && hi <= to) continue;
                    if (lo < from && to < hi) {
                        const Vec2 span = minus(U, L);
                        paths.push_back(ScenePath::line(page(L), page(plus(L, times(span, (from - lo) / (hi - lo))))));
                        paths.push_back(ScenePath::line(page(plus(L, times(span, (to - lo) / (hi - lo)))), page(U)));
                        byKind = false;
                    }
                }
            }
        }
        if (byKind) {
            switch (e.kind) {
                case MKProjectedEdge::line: {
                    Vec2 P = start, Q = end;
                    if (trim) {
                        P = plus(start, times(minus(end, start), trim->first));
                        Q = plus(start, times(minus(end, start), trim->second));
                    }
                    paths.push_back(ScenePath::line(page(P), page(Q)));
                    break;
                }
                case MKProjectedEdge::circle: {
                    const Vec2 C = page(centre);
                    const double radius = e.r * scale;
                    if (trim) {
                        paths.push_back(ScenePath::arc(C, radius, e.a0 + trim->first * (e.a1 - e.a0),
                                                       e.a0 + trim->second * (e.a1 - e.a0)));
                    } else if (e.full == 1) {
                        paths.push_back(ScenePath::circle(C, radius));
                        if (!hidden) circles.push_back({C, radius});
                    } else {
                        paths.push_back(ScenePath::arc(C, radius, e.a0, e.a1));
                    }
                    break;
                }
                case MKProjectedEdge::ellipse:
                    paths.push_back(ScenePath::ellipse(page(centre), e.r * scale, e.minor * scale,
                                                       {e.majorX, e.majorY}, e.a0, e.a1));
                    break;
                case MKProjectedEdge::polyline: {
                    std::vector<Vec2> points;
                    for (const auto& p : view.polylinePoints(e)) points.push_back(page(p));
                    paths.push_back(ScenePath::polyline(std::move(points), false));
                    break;
                }
                default:
                    continue;  // a record of no kind the kernel makes
            }
        }

        SceneItem edge;
        edge.owner = SceneOwner::of(SceneOwner::Case::view, view.view.id);
        edge.pen = hidden ? PenClass::hidden : PenClass::visible;
        edge.paths = std::move(paths);
        edge.sourceKey = key;
        edge.overridden = overridden;
        edge.hidden = hidden;
        made.push_back(std::move(edge));
    }
    return made;
}

void SceneBuilder::addView(SheetDisplayList& list, const ProjectedView& view) {
    const ModelView& model = view.view;
    const bool isPlan = std::holds_alternative<ViewKind::Plan>(model.kind.value);
    const auto* elevation = std::get_if<ViewKind::Elevation>(&model.kind.value);
    const bool elevationDrawing = elevation && !view.projection && !view.plane;
    const PlanSceneProducer& producer = planSceneProducer();

    // Floor-plan views come from the plan's drawings when this build has them.
    bool planMissing = false;
    if (isPlan || elevationDrawing) {
        planMissing = isPlan ? !producer.planView : !producer.elevationView;
        if (planMissing)
            list.noteNotDrawn(kPlanDrawingsNotDrawn);
        else if (drawPlanView(list, view))
            return;
    }
    if (elevation && view.projection && plan) {
        const auto source = calloutSource.lock();
        if (source && producer.levelMarkers) {
            for (auto& marker : producer.levelMarkers(view, *plan, forPrint, nextItemId))
                list.append(std::move(marker));
        } else if (source) {
            list.noteNotDrawn(kPlanDrawingsNotDrawn);
        }
    }

    // Edges; a hidden line lying on a visible one of the view is not drawn twice.
    std::vector<ScenePath::Circle> circles;
    std::vector<SceneItem> edges = edgeItems(view, circles);
    std::vector<SceneItem> visible;
    for (const auto& edge : edges)
        if (!edge.hidden) visible.push_back(edge);
    for (auto& edge : edges) {
        if (edge.hidden && !edge.paths.empty() && isCovered(edge.paths.front(), visible)) continue;
        edge.id = nextItemId++;
        list.append(std::move(edge));
    }

    if (model.showCentreMarks && !isPictorial(model)) addCentreMarks(list, view, circles);
    if (!isPictorial(model)) addAxisLines(list, view);
    if (model.showThreads) addThreads(list, view);
    addViewMarks(list, view);
    addCaption(list, view);

    if (planMissing) {
        list.append(item(SceneOwner::of(SceneOwner::Case::badge), PenClass::screenOnly, {},
                         {{model.centre, notAvailableAre("Plan drawings"), 3, 0, TextAnchor::centre, false}}));
    } else if (view.plane && !view.projection) {
        list.append(item(SceneOwner::of(SceneOwner::Case::badge), PenClass::screenOnly, {},
                         {{model.centre, "projecting\u2026", 3, 0, TextAnchor::centre, false}}));
    }
    addStaleOverrideBadge(list, view);
}

bool SceneBuilder::drawPlanView(SheetDisplayList& list, const ProjectedView& view) {
    const auto source = calloutSource.lock();
    if (!plan || !source) return false;
    const PlanSceneProducer& producer = planSceneProducer();
    std::int64_t counter = nextItemId;
    std::optional<PlanSceneProducer::Drawing> drawing;
    if (std::holds_alternative<ViewKind::Plan>(view.view.kind.value)) {
        bool schedule = false;
        for (const auto& table : sheet.tables)
            schedule = schedule || std::holds_alternative<SheetTable::Kind::Schedule>(table.kind.value);
        drawing = producer.planView(view.view, *plan, *source, sheet.wallFill, schedule, forPrint, counter);
    } else {
        const auto& facing = std::get<ViewKind::Elevation>(view.view.kind.value).facing;
        drawing = producer.elevationView(view.view, facing, *plan, forPrint, counter);
    }
    if (!drawing) return false;
    for (auto& made : drawing->items) list.append(std::move(made));
    nextItemId = counter;
    addPlanCaption(list, view, drawing->left, drawing->bottom, drawing->right);
    return true;
}

void SceneBuilder::addPlanCaption(SheetDisplayList& list, const ProjectedView& view, double left, double bottom,
                                  double right) {
    const auto caption = viewCaption(view);
    if (!caption) return;
    // Clear of the lowest horizontal dimension hung below the drawing.
    double lowest = 0;
    for (const auto& dimension : sheet.dimensions)
        if (dimension.kind == DimensionKind::horizontal && dimension.viewId == view.view.id && dimension.offset < 0)
            lowest = std::min(lowest, dimension.offset);
    const double h = sheetSet.style.labelTextHeight;
    list.append(item(SceneOwner::of(SceneOwner::Case::viewLabel, view.view.id), PenClass::label, {},
                     {{{(left + right) / 2, bottom + lowest - 6 - h / 2}, *caption, h, 0, TextAnchor::centre, false}}));
}

void SceneBuilder::addCaption(SheetDisplayList& list, const ProjectedView& view) {
    const auto caption = viewCaption(view);
    if (!caption) return;
    const Vec2 a = view.pagePoint(view.modelMin), b = view.pagePoint(view.modelMax);
    const double h = sheetSet.style.labelTextHeight;
    const Vec2 at{(a.x + b.x) / 2, a.y - 6 - h / 2};
    const SceneOwner owner = SceneOwner::of(SceneOwner::Case::viewLabel, view.view.id);
    list.append(item(owner, PenClass::label, {}, {{at, *caption, h, 0, TextAnchor::centre, false}}));
    if (const auto scaleText = viewScaleText(view))
        list.append(item(owner, PenClass::label, {},
                         {{{at.x, at.y - (h + 1)}, *scaleText, sheetSet.style.textHeight, 0, TextAnchor::centre,
                           false}}));
}

void SceneBuilder::addStaleOverrideBadge(SheetDisplayList& list, const ProjectedView& view) {
    const auto& overrides = view.view.overrides;
    if (overrides.empty()) return;
    std::int64_t stale = 0;
    if (!view.projection) {
        stale = static_cast<std::int64_t>(overrides.size());
    } else {
        const auto edges = view.edges();
        std::set<std::string> keys;
        std::int64_t keyless = 0;
        for (std::size_t i = 0; i < edges.size(); ++i) {
            if (edges[i].sourceEdgeId == 0) ++keyless;
            keys.insert(edges[i].sourceEdgeId < 1 ? std::string(kOutline) + std::to_string(i)
                                                  : edgeKey(view, edges[i], 0));
        }
        for (const auto& override : overrides)
            if (isStaleOverride(override, keyless, keys)) ++stale;
    }
    if (stale == 0) return;
    const std::string text =
        std::to_string(stale) + " edge override" + (stale == 1 ? "" : "s") + " no longer apply";
    const Vec2 corner = view.pagePoint(view.modelMax);
    list.append(item(SceneOwner::of(SceneOwner::Case::badge), PenClass::screenOnly, {},
                     {{{corner.x, corner.y + 3}, text, 2.2, 0, TextAnchor::right, false}}));
}

}  // namespace morvo
