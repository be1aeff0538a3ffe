#pragma once
// The picked faces, edges and operation, and the direct-edit state that grows
// from them: the parameters offered on the model, the grip and its drag, and
// the request for a typed value.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/document/DocumentHolders.h"
#include "model/document/EditableParameter.h"
#include "platform/observe/ObservedProperty.h"

namespace morvo {

struct SelectionState {
    ObservedProperty<std::vector<std::string>> selectedFaceNames;
    ObservedProperty<std::vector<std::string>> selectedEdgeNames;
    ObservedProperty<std::optional<int>> selectedOperation;
    ObservedProperty<std::optional<EditableParameter>> activeParameter;
    ObservedProperty<std::vector<EditableParameter>> companionParameters;
    ObservedProperty<std::vector<double>> companionStartValues;
    ObservedProperty<std::optional<int>> treeParameterFeatureId;
    ObservedProperty<bool> isDraggingParameter{false};
    ObservedProperty<double> dragStartValue{0};
    ObservedProperty<MKVec3> dragStartAnchor;
    ObservedProperty<double> dragCaptureWorld{3.0};
    ObservedProperty<std::optional<Vec2>> gripScreenPoint;
    ObservedProperty<bool> gripHovered{false};
    ObservedProperty<std::optional<std::string>> gripHoverHint;
    ObservedProperty<std::map<std::int64_t, EditableParameter>> faceParameterCache;
    ObservedProperty<MKShapeRef> faceParameterCacheShape;
    ObservedProperty<std::int64_t> valueInputRequestSerial{0};
    ObservedProperty<std::optional<std::string>> valueInputSeed;
};

}  // namespace morvo
