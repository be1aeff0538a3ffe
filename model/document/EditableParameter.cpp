#include "model/document/EditableParameter.h"

namespace morvo {

EditableParameter::Readout EditableParameter::readout(LengthTextUnit lengthUnit) const {
    Readout shown{label, unit, value, trimmedNumberText(value)};
    if (kind == Kind::angular) return shown;
    switch (lengthUnit) {
    case LengthTextUnit::millimetres:
        shown.unit = "mm";
        return shown;
    case LengthTextUnit::centimetres:
        shown.unit = "cm";
        break;
    case LengthTextUnit::metres:
        shown.unit = "m";
        break;
    case LengthTextUnit::inches:
        shown.unit = "in";
        break;
    case LengthTextUnit::feetInches:
        // The text carries its own foot and inch marks.
        shown.unit.clear();
        break;
    }
    shown.valueText = lengthText(lengthUnit, value);
    return shown;
}

}  // namespace morvo
