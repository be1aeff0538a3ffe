// The part's named values and the value expressions of its features.
#include <algorithm>

#include "model/document/Document.h"
#include "model/document/ExpressionParser.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

std::map<std::string, double> Document::variableValues() const {
    std::map<std::string, double> values;
    // emplace keeps the first entry of a name, so a later duplicate is ignored.
    for (const PartVariable& variable : part_->variables.get()) values.emplace(variable.name, variable.value);
    return values;
}

void Document::setVariable(const std::string& name, double value) {
    pushUndoStep();
    part_->variables.edit([&](std::vector<PartVariable>& variables) {
        auto found = std::find_if(variables.begin(), variables.end(),
                                  [&](const PartVariable& variable) { return variable.name == name; });
        if (found != variables.end()) {
            found->value = value;
        } else {
            variables.push_back({name, value});
        }
    });
    rebuild(rebuildState.rebuildsSynchronously.get());
}

void Document::removeVariable(const std::string& name) {
    const auto& variables = part_->variables.get();
    bool present = std::any_of(variables.begin(), variables.end(),
                               [&](const PartVariable& variable) { return variable.name == name; });
    if (!present) return;
    pushUndoStep();
    part_->variables.edit([&](std::vector<PartVariable>& list) {
        std::erase_if(list, [&](const PartVariable& variable) { return variable.name == name; });
    });
    rebuild(rebuildState.rebuildsSynchronously.get());
}

std::vector<std::pair<std::string, double>> Document::expressionNames() const {
    std::vector<std::pair<std::string, double>> names;
    for (const PartVariable& variable : part_->variables.get()) names.emplace_back(variable.name, variable.value);
    for (const Feature& feature : part_->features.get()) names.emplace_back(feature.expressionName(), feature.value);
    return names;
}

void Document::resolveExpressions() {
    ExpressionParser::Variables known = variableValues();
    std::vector<std::string> failures;
    std::vector<Feature> features = part_->features.get();
    for (Feature& feature : features) {
        if (feature.valueExpression && !feature.valueExpression->empty()) {
            if (auto value = ExpressionParser::evaluate(*feature.valueExpression, known)) {
                feature.value = *value;
            } else {
                failures.push_back(feature.expressionName() + " = " + *feature.valueExpression);
            }
        }
        // Later features may use this one's value; it shadows a variable of the same name.
        known[feature.expressionName()] = feature.value;
    }
    // Silent when every value was already current.
    part_->features.set(std::move(features));

    if (failures.empty()) {
        rebuildState.expressionWarning.set(std::nullopt);
    } else if (failures.size() == 1) {
        rebuildState.expressionWarning.set("Cannot resolve " + failures.front());
    } else {
        std::string joined;
        for (const std::string& failure : failures) {
            if (!joined.empty()) joined += ", ";
            joined += failure;
        }
        rebuildState.expressionWarning.set(std::to_string(failures.size()) +
                                           " expressions cannot be resolved: " + joined);
    }
}

}  // namespace morvo
