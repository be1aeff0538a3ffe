#pragma once
// The variables panel: the part's named variables, each change made at once
// through the document (one undo step each), beside the names under which
// every feature's value can be used in an expression. It has no Cancel and
// no main button; it lists the document afresh at every change.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"

namespace morvo {

class Document;

inline constexpr const char* kVariablesTitle = "VARIABLES";
inline constexpr double kVariablesSheetWidth = 250;

class VariablesSheet {
public:
    explicit VariablesSheet(std::shared_ptr<Document> document);

    struct Row {
        std::string name;
        double value = 0;
        bool operator==(const Row&) const = default;
    };

    std::string newName;
    double newValue = 10;

    // Every feature in history order, as an expression names it (Extrude2).
    std::vector<Row> featureRows() const;
    // The variables in their stored order.
    std::vector<Row> variableRows() const;

    // The add button is enabled while the trimmed name is not empty.
    bool canAdd() const;
    // Sets the trimmed name to the value (an existing name changes in place)
    // and empties the name; the value stays for the next one.
    void addVariable();
    void commitValue(const std::string& name, double value);
    void remove(const std::string& name);

    static ui::View view(std::shared_ptr<Document> document);

private:
    std::shared_ptr<Document> document_;
};

}  // namespace morvo
