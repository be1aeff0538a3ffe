// The values a selection offers for direct editing, typed values, the hint
// beside a dragged grip, the one writer every value goes through, and the
// numbers drawn on the model.
#include <algorithm>
#include <cmath>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/ExpressionParser.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/LengthText.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

constexpr double kNoChange = 1e-9;

// Moves both ends of a sketch line by `distance` along (nx, ny); false when
// the sketch has no such line.
bool shiftLineEnds(Sketch& sketch, std::int64_t lineId, double nx, double ny, double distance) {
    const auto& lines = sketch.lines.get();
    auto line = std::find_if(lines.begin(), lines.end(), [&](const SketchLine& l) { return l.id == lineId; });
    if (line == lines.end()) return false;
    const std::int64_t ends[] = {line->start, line->end};
    for (std::int64_t pointId : ends) {
        const auto& points = sketch.points.get();
        auto point = std::find_if(points.begin(), points.end(), [&](const SketchPoint& p) { return p.id == pointId; });
        if (point == points.end()) continue;
        sketch.setPoint(pointId, {point->x + nx * distance, point->y + ny * distance});
    }
    return true;
}
constexpr double kSmallestSize = 0.01;

double length(const MKVec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

MKVec3 unitOf(const MKVec3& v) {
    double l = length(v);
    if (l <= 0) return v;
    return {v.x / l, v.y / l, v.z / l};
}

std::array<float, 3> single(const MKVec3& v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

std::string trimmedBlanks(const std::string& text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

Feature* featureWithId(std::vector<Feature>& features, int id) {
    auto found = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == id; });
    return found == features.end() ? nullptr : &*found;
}

bool isBlindOrSymmetric(Feature::EndCondition end) {
    return end == Feature::EndCondition::blind || end == Feature::EndCondition::symmetric;
}

bool sameDirection(const FaceDimensions::Item& x, const FaceDimensions::Item& y) {
    MKVec3 dx{x.b.x - x.a.x, x.b.y - x.a.y, x.b.z - x.a.z};
    MKVec3 dy{y.b.x - y.a.x, y.b.y - y.a.y, y.b.z - y.a.z};
    double lx = length(dx), ly = length(dy);
    if (std::fabs(lx - ly) > 1e-6) return false;
    if (lx <= 0 || ly <= 0) return lx == ly;
    double cosine = (dx.x * dy.x + dx.y * dy.y + dx.z * dy.z) / (lx * ly);
    return std::fabs(std::fabs(cosine) - 1) <= 1e-6;
}

// The same size measured twice, as the opposite sides of a rectangle are.
bool isStraightTwin(const FaceDimensions::Item& x, const FaceDimensions::Item& y) {
    return x.text == y.text && !x.isDiameter && !y.isDiameter && sameDirection(x, y);
}

}  // namespace

std::optional<int> featureIdOfFaceName(std::string_view faceName) {
    if (faceName.empty() || faceName.front() != 'F') return std::nullopt;
    std::size_t end = 1;
    while (end < faceName.size() && faceName[end] >= '0' && faceName[end] <= '9') ++end;
    if (end == 1 || end - 1 > 9) return std::nullopt;
    return std::stoi(std::string(faceName.substr(1, end - 1)));
}

void Document::refreshEditableParameters() {
    std::vector<EditableParameter> offered;
    Mode current = mode();
    bool offers = current != Mode::drawing && current != Mode::manufacture && current != Mode::printing;
    if (offers && services_->part.editableParametersOfSelection) {
        offered = services_->part.editableParametersOfSelection(*this);
    }
    if (offered.empty()) {
        selection.activeParameter.set(std::nullopt);
        selection.companionParameters.set({});
    } else {
        selection.activeParameter.set(offered.front());
        selection.companionParameters.set(std::vector<EditableParameter>(offered.begin() + 1, offered.end()));
    }
    if (const auto& active = selection.activeParameter.get()) {
        renderer_->grip = DocumentRenderer::Grip{single(active->anchor), single(unitOf(active->axis))};
    } else {
        renderer_->grip.reset();
    }
    // During a drag the faces that move stay those of its start.
    if (!selection.isDraggingParameter.get()) {
        std::vector<std::int64_t> moved;
        if (services_->part.facesSharingParameter) {
            for (const EditableParameter& parameter : offered) {
                for (std::int64_t id : services_->part.facesSharingParameter(*this, parameter)) {
                    if (std::find(moved.begin(), moved.end(), id) == moved.end()) moved.push_back(id);
                }
            }
        }
        renderer_->movedFaceIds = std::move(moved);
    }
}

void Document::selectFaceNamed(int featureId, bool askForValue) {
    const MKShapeRef current = shape();
    if (!current) return;
    const std::string prefix = "F" + std::to_string(featureId) + "|";
    std::int64_t chosen = 0;
    std::int64_t count = std::max<std::int64_t>(current->faceCount(), 1);
    for (std::int64_t id = 1; id <= count; ++id) {
        auto name = current->nameForFaceId(id);
        if (!name || !name->starts_with(prefix)) continue;
        if (*name == prefix + "end") {
            chosen = id;
            break;
        }
        if (chosen == 0) chosen = id;
    }
    if (chosen == 0) {
        refreshEditableParameters();
        return;
    }
    selectFace(chosen, false);
    if (askForValue) setValueInputRequested(true);
}

void Document::selectNewestFeature(Feature::Kind kind) {
    const auto& features = part_->features.get();
    for (auto it = features.rbegin(); it != features.rend(); ++it) {
        if (it->kind == kind) {
            selectFaceNamed(it->id, true);
            return;
        }
    }
}

void Document::applyTypedValue(const std::string& text) {
    std::string trimmed = trimmedBlanks(text);
    const auto& active = selection.activeParameter.get();
    std::optional<double> value;
    if (!active || active->kind == EditableParameter::Kind::linear) {
        auto unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
        value = parseLengthText(trimmed, unit);
    }
    if (!value) value = readNumber(trimmed);
    if (value) {
        applyParameterValue(*value, ValueExpression::clear());
        return;
    }
    ExpressionParser::Variables names;
    for (auto& [name, number] : expressionNames()) names.emplace(name, number);
    if (auto result = ExpressionParser::evaluate(trimmed, names)) {
        applyParameterValue(*result, ValueExpression::store(trimmed));
        return;
    }
    messages.errorMessage.set("\u201C" + trimmed + "\u201D is not a value or expression");
}

std::optional<double> Document::parameterDragDelta() const {
    const auto& active = selection.activeParameter.get();
    if (!selection.isDraggingParameter.get() || !active) return std::nullopt;
    return active->value - selection.dragStartValue.get();
}

std::optional<std::string> Document::parameterDragHint() const {
    if (auto delta = parameterDragDelta(); delta && std::fabs(*delta) > 0.001) {
        std::string hint = cformat("%+.2f", *delta);
        if (dragLevelFaceId())
            hint += pendingLevelLatch() ? "  \u2261 level \u00B7 release to latch" : "  \u2261 level";
        return hint;
    }
    const auto& active = selection.activeParameter.get();
    if (active && std::holds_alternative<EditableParameter::Target::MoveFacePending>(active->target.value)) {
        for (const Feature& feature : part_->features.get()) {
            if (feature.id == active->featureId && feature.kind == Feature::Kind::shell) {
                return cformat("shell %.4g mm \u2014 its row sets the thickness", feature.value);
            }
        }
    }
    return std::nullopt;
}

EditableParameter Document::applyToTarget(EditableParameter parameter, bool rebuildAfter) {
    using Target = EditableParameter::Target;
    auto& target = parameter.target.value;

    if (auto* offset = std::get_if<Target::SketchOffset>(&target)) {
        auto sketch = sketchWithId(offset->sketchId);
        double change = parameter.value - parameter.applied;
        if (sketch && std::fabs(change) > kNoChange) {
            if (shiftLineEnds(*sketch, offset->entity, offset->normal.x, offset->normal.y, change)) {
                sketch->solve();
                parameter.applied = parameter.value;
            }
        }
    } else if (auto* radius = std::get_if<Target::SketchRadius>(&target)) {
        if (auto sketch = sketchWithId(radius->sketchId)) {
            sketch->setCircleRadius(radius->entity, std::max(parameter.value, kSmallestSize));
        }
    } else if (auto* arc = std::get_if<Target::SketchArcRadius>(&target)) {
        if (auto sketch = sketchWithId(arc->sketchId)) {
            sketch->setArcRadius(arc->entity, std::max(parameter.value, kSmallestSize));
        }
    } else if (auto* dimension = std::get_if<Target::SketchConstraint>(&target)) {
        if (auto sketch = sketchWithId(dimension->sketchId)) {
            double wanted = std::max(parameter.value, kSmallestSize);
            if (parameter.nudge) {
                const auto& constraints = sketch->constraints.get();
                auto constraint = std::find_if(constraints.begin(), constraints.end(), [&](const SketchConstraint& c) {
                    return c.id == dimension->constraint;
                });
                if (constraint != constraints.end()) {
                    double shift = (wanted - constraint->value) / (parameter.sense == 0 ? 1 : parameter.sense);
                    shiftLineEnds(*sketch, parameter.nudge->entityId, parameter.nudge->normal.x,
                                  parameter.nudge->normal.y, shift);
                }
            }
            sketch->setConstraintValue(dimension->constraint, wanted);
            sketch->solve();
        }
    } else if (auto* start = std::get_if<Target::FeatureStart>(&target)) {
        std::vector<Feature> features = part_->features.get();
        if (Feature* feature = featureWithId(features, start->featureId)) {
            double present = feature->startOffset.value_or(0);
            double change = parameter.value - present;
            bool keepsFarEnd = isBlindOrSymmetric(feature->endCondition);
            if (keepsFarEnd) {
                // The far end stays put: the depth keeps its sign and a size.
                double depth = feature->value;
                change = depth > 0 ? std::min(change, depth - kSmallestSize) : std::max(change, depth + kSmallestSize);
            }
            if (std::fabs(change) > kNoChange) {
                if (keepsFarEnd) {
                    feature->value -= change;
                    feature->valueExpression.reset();
                }
                feature->startOffset = present + change;
                parameter.value = present + change;
                part_->features.set(std::move(features));
            }
        }
    } else if (auto* endOffset = std::get_if<Target::FeatureEndOffset>(&target)) {
        std::vector<Feature> features = part_->features.get();
        Feature* feature = featureWithId(features, endOffset->featureId);
        if (feature && std::fabs(parameter.value - feature->endOffset.value_or(0)) > kNoChange) {
            feature->endOffset = parameter.value;
            part_->features.set(std::move(features));
        }
    } else if (auto* second = std::get_if<Target::FeatureSecondDepth>(&target)) {
        std::vector<Feature> features = part_->features.get();
        if (Feature* feature = featureWithId(features, second->featureId)) {
            double bounded = std::max(parameter.value, kSmallestSize);
            if (std::fabs(bounded - feature->secondDepth.value_or(0)) > kNoChange) {
                feature->secondDepth = bounded;
                parameter.value = bounded;
                part_->features.set(std::move(features));
            }
        }
    } else if (auto* pending = std::get_if<Target::MoveFacePending>(&target)) {
        if (std::fabs(parameter.value) > kNoChange) {
            Feature feature;
            feature.id = static_cast<int>(part_->takeFeatureId());
            feature.kind = Feature::Kind::moveFace;
            feature.op = MKBooleanOp::none;
            feature.value = parameter.value;
            feature.faceNames = {pending->faceName};
            feature.axisIsVertical = true;
            int id = feature.id;
            addFeature(std::move(feature));
            // Later writes of the same drag change this feature.
            parameter.featureId = id;
            parameter.target.value = Target::OwnValue{};
        }
    } else {
        std::vector<Feature> features = part_->features.get();
        if (Feature* feature = featureWithId(features, parameter.featureId)) {
            feature->value = parameter.value;
            feature->valueExpression.reset();
            part_->features.set(std::move(features));
        }
    }
    if (rebuildAfter) rebuild();
    return parameter;
}

std::optional<MKVec3> Document::gripPoint() const {
    const auto& active = selection.activeParameter.get();
    if (!active) return std::nullopt;
    if (selection.isDraggingParameter.get() && active->sense != 0) {
        MKVec3 axis = unitOf(active->axis);
        double along = (active->value - selection.dragStartValue.get()) / active->sense;
        const MKVec3& start = selection.dragStartAnchor.get();
        return MKVec3{start.x + axis.x * along, start.y + axis.y * along, start.z + axis.z * along};
    }
    return active->anchor;
}

std::optional<GripDimension> Document::gripDimension() const {
    const auto& active = selection.activeParameter.get();
    auto tip = gripPoint();
    if (mode() != Mode::modeling || !active || !tip) return std::nullopt;
    GripDimension dimension;
    dimension.tip = *tip;
    if (active->spansAxis) {
        MKVec3 axis = unitOf(active->axis);
        double back = std::fabs(active->value);
        dimension.base = MKVec3{tip->x - axis.x * back, tip->y - axis.y * back, tip->z - axis.z * back};
    }
    dimension.label = active->label;
    auto unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    bool inUnit = active->kind == EditableParameter::Kind::linear && unit != LengthTextUnit::millimetres;
    if (active->kind == EditableParameter::Kind::angular) {
        dimension.value = trimmedNumberText(active->value) + "\u00B0";
    } else if (inUnit) {
        dimension.value = lengthTextWithMark(unit, active->value);
    } else {
        dimension.value = trimmedNumberText(active->value) + " mm";
    }
    if (auto delta = parameterDragDelta(); delta && std::fabs(*delta) > 0.001) {
        std::string magnitude = inUnit ? lengthText(unit, std::fabs(*delta)) : trimmedNumberText(std::fabs(*delta));
        dimension.delta = (*delta > 0 ? "+" : "\u2212") + magnitude;
    }
    dimension.levelled = dragLevelFaceId().has_value();
    return dimension;
}

std::optional<FaceDimensions> Document::faceDimensions() {
    const MKShapeRef current = shape();
    if (!view.showsFaceDimensions.get() || mode() != Mode::modeling || !current) return std::nullopt;
    FaceDimensions result;
    if (services_->part.dimensionsOfBody) {
        if (auto body = services_->part.dimensionsOfBody(*this)) result = std::move(*body);
    }
    auto holdsTwin = [&](const FaceDimensions::Item& item) {
        return std::any_of(result.items.begin(), result.items.end(),
                           [&](const FaceDimensions::Item& held) { return isStraightTwin(held, item); });
    };
    const auto& faces = selection.selectedFaceNames.get();
    if (services_->part.dimensionsOfFace) {
        for (std::size_t i = 0; i < faces.size() && i < 6; ++i) {
            auto measured = services_->part.dimensionsOfFace(*this, current->faceIdForName(faces[i]));
            if (!measured) continue;
            for (const auto& item : measured->items) {
                if (!holdsTwin(item)) result.items.push_back(item);
            }
            if (faces.size() == 1) result.centre = measured->centre;
        }
    }
    const auto& edges = selection.selectedEdgeNames.get();
    if (services_->part.dimensionOfEdge) {
        for (std::size_t i = 0; i < edges.size() && i < 8; ++i) {
            auto item = services_->part.dimensionOfEdge(*this, current->edgeIdForName(edges[i]));
            if (!item || holdsTwin(*item)) continue;
            bool sameCircle =
                item->isDiameter && std::any_of(result.items.begin(), result.items.end(),
                                                [&](const auto& held) { return held.isDiameter && held.a == item->a; });
            if (!sameCircle) result.items.push_back(*item);
        }
    }
    auto distance = measuredDistance();
    if (distance && *distance > 1e-6 && faces.size() + edges.size() == 2) {
        auto first = pickCentre(0);
        auto second = pickCentre(1);
        if (first && second) {
            auto unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
            std::string text = unit == LengthTextUnit::millimetres ? trimmedNumberText(*distance) + " mm"
                                                                   : lengthTextWithMark(unit, *distance);
            result.items.push_back({*first, *second, "gap " + text, false, result.centre});
        }
    }
    if (result.items.empty()) return std::nullopt;
    return result;
}

}  // namespace morvo
