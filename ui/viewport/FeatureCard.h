#pragma once
// The card beside a history row: what the feature is, what it is built on,
// whether it joins or cuts, its state in the build, how long it took, its
// warning, and what a click on the row does. The card keeps nothing: its
// parts are read from the feature and the document each time.
#include <optional>
#include <string>
#include <vector>

#include "model/part/Feature.h"
#include "platform/ui/core/View.h"

namespace morvo {

class Document;

struct FeatureCard {
    struct Parts {
        std::string title;
        std::optional<std::string> on;
        std::optional<std::string> operation;
        std::optional<std::string> state;
        std::optional<std::string> timing;
        std::optional<std::string> warning;
        std::string hint;

        // `active`: the feature is in the model on screen (before the history
        // marker and not suppressed), as the history tree judges it.
        static Parts make(const Feature& feature, const Document& document, bool active);
    };

    static std::string clickHint(const Feature& feature);
    // The card as plain text: the title, one "<Label>: <text>" line for each
    // present part (On, Does, State, Built, Warning), then the hint.
    static std::vector<std::string> lines(const Feature& feature, const Document& document, bool active);

    const Document* document = nullptr;
    Feature feature;
    bool active = true;

    // A 226-point column without a background of its own; the history tree
    // shows it in a popover.
    ui::View view() const;
};

}  // namespace morvo
