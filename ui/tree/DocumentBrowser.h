#pragma once
// The document tree beside the viewport: the part's history, its bodies, the
// machining operations and, for documents that carry them, the board's parts,
// nets and copper or the plan's levels and drawn items. It shows state and
// routes a few gestures and keys to document verbs; it edits nothing itself.
// Lists, counts and highlights are read afresh from the document on every
// redraw; the tree keeps only its rename alert, its card and its dwell.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/tree/FeatureRow.h"

namespace morvo {

class Document;

inline constexpr const char* kNothingYet = "Nothing yet — draw a sketch and it appears here";
inline constexpr const char* kRenameMessage = "Leave it empty to go back to the composed name.";

// What the board section lists, read from the board model.
struct BoardListing {
    struct Component {
        int id = 0;
        std::string refdes;
        std::string value;
        bool back = false;  // on the back side
    };
    std::vector<Component> components;  // stored order
    std::vector<std::string> nets;      // net names, stored order
    std::int64_t tracks = 0;
    std::int64_t vias = 0;
};

// What the plan section lists, read from the plan model.
struct PlanListing {
    struct Storey {
        std::string id;
        std::string name;
    };
    std::vector<Storey> storeys;  // by elevation
    std::optional<std::string> activeStoreyId;
    std::int64_t walls = 0;
    std::int64_t openings = 0;
    std::int64_t rooms = 0;
    bool electrical = false;                // the plan's stored discipline
    std::vector<std::string> fixtureKinds;  // stored kind names
    std::int64_t circuits = 0;

    // Fixtures of an electrical device kind (receptacles through meters).
    std::int64_t devices() const;
    // The device and circuit rows show for an electrical plan or one with circuits.
    bool showsElectrical() const { return electrical || circuits > 0; }
};

// The readers of the board and plan models and the bodies list, installed by
// the workspaces that own them. Until one is installed, its section shows the
// one sentence saying it is not available.
struct BrowserProviders {
    std::function<std::optional<BoardListing>(const Document&)> board;
    std::function<std::optional<PlanListing>(const Document&)> plan;
    std::function<ui::View(const std::shared_ptr<Document>&, const MorvoTheme::Palette&)> bodies;
};
BrowserProviders& browserProviders();

// The board's components in designator order.
std::vector<BoardListing::Component> sortedComponents(const std::vector<BoardListing::Component>& components);

struct DocumentBrowser {
    std::shared_ptr<Document> document;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    // Each row shows its stock and job lines when true.
    bool expanded = true;
    // The view state; kept by the owner so that it outlives a rebuild of this
    // value. When none is given, the window keeps one for the view.
    std::shared_ptr<BrowserState> state;

    ui::View view() const;

    // Opens the "Rename Feature" alert for the feature, prefilled with `name`,
    // and applies its answer: "Rename" renames (an empty or blank text goes
    // back to the composed name), "Cancel" or dismissing changes nothing.
    static void renameFeature(Document& document, BrowserState& state, int featureId, const std::string& name,
                              ui::Window* window = nullptr);
};

}  // namespace morvo
