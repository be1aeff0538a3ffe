#include "ui/ribbon/RibbonDensity.h"

namespace morvo {

std::string_view ribbonDensityName(RibbonDensity density) {
    switch (density) {
    case RibbonDensity::full:
        return "full";
    case RibbonDensity::tight:
        return "tight";
    case RibbonDensity::icons:
        return "icons";
    case RibbonDensity::dense:
        return "dense";
    }
    return "full";
}

std::optional<RibbonDensity> ribbonDensityNamed(std::string_view name) {
    for (RibbonDensity d : {RibbonDensity::full, RibbonDensity::tight, RibbonDensity::icons, RibbonDensity::dense})
        if (ribbonDensityName(d) == name) return d;
    return std::nullopt;
}

RibbonLabelSizes ribbonLabelSizes(RibbonDensity density) {
    switch (density) {
    case RibbonDensity::full:
        return {19, 24, true, 11, 4, 52, 54, 6};
    case RibbonDensity::tight:
        return {17, 24, true, 10, 4, 42, 54, 2};
    case RibbonDensity::icons:
        return {15, 22, false, 0, 0, 28, 34, 2};
    case RibbonDensity::dense:
        return {12, 22, false, 0, 0, 20, 34, 1};
    }
    return ribbonLabelSizes(RibbonDensity::full);
}

UnitsLabelSizes unitsLabelSizes(RibbonDensity density) {
    switch (density) {
    case RibbonDensity::full:
        return {11, 18, true, 44, 3, 44, 2};
    case RibbonDensity::tight:
        return {11, 18, true, 34, 3, 34, 1};
    case RibbonDensity::icons:
        return {11, 20, false, 0, 0, 22, 1};
    case RibbonDensity::dense:
        return {9, 20, false, 0, 0, 17, 0};
    }
    return unitsLabelSizes(RibbonDensity::full);
}

}  // namespace morvo
