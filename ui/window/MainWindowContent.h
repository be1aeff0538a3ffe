#pragma once
// The content of one document window: the workspace canvas of the current
// mode at the bottom, the model overlays over it, then the window chrome (title
// bar, tab strip, ribbon, the panel row with the document tree, the History
// panel and the overlay column, the timeline and the status bar), and the
// command palette on top. The chrome reports where it covers the canvas, so
// the viewport keeps the model clear of it. The root view makes one for the
// document it shows.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/document/Document.h"
#include "platform/gfx/geom/Geometry.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/View.h"
#include "ui/look/MorvoTheme.h"
#include "ui/window/TitleBarText.h"

namespace morvo {

class UserDefaults;
class ViewportRenderer;

// The user defaults the window reads.
inline constexpr const char* kRailExpandedKey = "morvoRailExpanded";
inline constexpr const char* kBrowserShownKey = "morvoBrowserShown";
inline constexpr const char* kPlanLineTypeKey = "planLineType";

// Nothing in the chrome is laid out narrower than this.
inline constexpr double kChromeMinimumWidth = 240;
// The axis indicator's orbit stops a hair short of looking straight down.
inline constexpr float kOrbitElevationLimit = 1.5607963f;

// What the window places for work that other parts of the program provide.
// Each is empty until its provider is installed; an empty canvas or an
// overlay item whose condition holds then shows the not-available sentence.
struct ContentViewProviders {
    using DocumentView = std::function<ui::View(std::shared_ptr<Document>)>;
    using Condition = std::function<bool(const Document&)>;
    using Commit = std::function<void(const std::vector<std::string>&)>;
    using Step = std::function<std::string(bool up, const std::string& text)>;
    using ShowToast = std::function<void(const std::string&)>;

    // The canvases of the workspaces that do not draw in the 3-D view. The
    // plan canvas gets the armed plan tool's binding (by its raw name) and
    // the stored plan line type.
    DocumentView sheetWorkspace, boardCanvas, homeView;
    std::function<ui::View(std::shared_ptr<Document>, ui::Binding<std::optional<std::string>> planTool,
                           const std::string& planLineType)>
        planCanvas;
    // The plan inspector's panel and whether it has a subject for the pick.
    DocumentView planInspector;
    Condition planInspectorShowing;
    std::function<ui::View(std::shared_ptr<Document>, int operationId, ShowToast)> operationInspector;
    std::function<ui::View(std::shared_ptr<Document>, ShowToast)> printPanel;
    DocumentView simulationScrubber;
    DocumentView guideLayer;
    // The typed-entry slots over the viewport and the layers that draw
    // hover names, clearances and pinned measurements.
    std::function<ui::View(std::shared_ptr<Document>, Commit)> sketchLiveInputSlot;
    std::function<ui::View(std::shared_ptr<Document>, Step, Commit)> parameterFieldSlot;
    DocumentView gripHoverLabelLayer, pinnedMeasurementLayer, clearanceOverlayLayer;
    // The banners over the toast, each given the window's toast action.
    std::function<ui::View(std::shared_ptr<Document>, ShowToast)> externalChangeBanner, lastGoodBanner;
    // The toast row for a message; a plain card shows it when empty.
    std::function<ui::View(const std::string& message, MorvoTheme::Appearance)> toastRow;
    // The command palette over everything, with its closing action.
    std::function<ui::View(std::shared_ptr<Document>, std::shared_ptr<ViewportRenderer>, std::function<void()> close)>
        commandPalette;
};
// The process's providers; installed once at start-up, read by every window.
ContentViewProviders& contentViewProviders();

// A small card saying `name` cannot be shown here (notAvailableIs).
ui::View UnavailableCard(const std::string& name);
inline constexpr const char* kWorkspaceUnavailableName = "This workspace";

struct ContentView {
    std::shared_ptr<ViewportRenderer> renderer;
    std::shared_ptr<Document> document;
    // The window's toast message, owned by the root view.
    ui::Binding<std::optional<std::string>> toast;
    std::function<void()> onGoHome;
    MorvoTheme::Appearance appearance = MorvoTheme::Appearance::light;
    std::function<void()> onToggleAppearance;
    std::function<void()> onSave;
    RenameHandler onRename;
    // Where the window's settings live; the process's own when none.
    std::shared_ptr<UserDefaults> settings;

    ui::View view() const;

    // Posts `message` as the toast and clears it three seconds later.
    void showToast(const std::string& message) const;
    // What the History panel is handed: the message goes straight into the
    // toast, with no clearing of its own.
    std::function<void(const std::string&)> historyToast() const;
};

// The workspaces drawn in the 3-D viewport with the model's overlays:
// modelling, sketching, manufacturing and printing.
bool usesModelViewport(const Document& document);

// ---- the overlay column's arithmetic

// The width of the overlay column's top row for a canvas `width` wide:
// what the document tree leaves, never under 240.
double topRowWidth(double width, bool browserShown, MorvoTheme::Appearance appearance);

// Turns the document's three chrome edges into the fractions of a
// `width` × `height` canvas that the chrome covers, and writes them to the
// renderer only when one of them changed; nothing for a canvas of one point
// or less. True when it wrote.
bool publishChromeFraction(const Document& document, ViewportRenderer& renderer, double width, double height);

// The window's two measured edges and what each new measurement writes: the
// document's chrome edges (only when they change), then the inset publisher.
class ChromeEdges {
public:
    // The chrome row's leading x.
    double rowLeadingEdge = 0;
    // The document tree's trailing x.
    double browserTrailingEdge = 0;

    void rowLeadingEdgeMeasured(double x, bool browserShown, Document& document, ViewportRenderer& renderer,
                                gfx::Size canvas);
    void browserTrailingEdgeMeasured(double x, Document& document, ViewportRenderer& renderer, gfx::Size canvas);
    void browserShownChanged(bool shown, Document& document, ViewportRenderer& renderer, gfx::Size canvas) const;
    static void ribbonBottomMeasured(double y, Document& document, ViewportRenderer& renderer, gfx::Size canvas);
    static void statusBarTopMeasured(double y, Document& document, ViewportRenderer& renderer, gfx::Size canvas);
};

// ---- the closures handed to the typed-entry controls

// Reads every text as a length in the document's unit; when all read, hands
// the values to the sketch controller and rebuilds if it placed a point
// (else refreshes the overlay). False, changing nothing, when one did not read.
bool commitSketchLiveInput(Document& document, const std::vector<std::string>& texts);
// The step of a parameter field: 10 with Alt held, else 0.1 with Shift,
// else 1, added going up; applies and returns the new text (angles as plain
// numbers, lengths in the document's unit).
std::string stepParameterText(Document& document, bool up, const std::string& text, ui::Modifiers held);
// Applies the first text, when there is one.
void commitParameterField(Document& document, const std::vector<std::string>& texts);
// The body-move field's texts go to the document as they are.
void commitBodyMove(Document& document, const std::vector<std::string>& texts);

// The axis indicator's two actions: a letter turns the camera to its view
// when it has one; a drag by (dx, dy) points turns it 0.008 rad a point,
// the elevation held within ±kOrbitElevationLimit. Both tell the renderer.
void snapToAxis(ViewportRenderer& renderer, const std::string& letter);
void orbitByDrag(ViewportRenderer& renderer, gfx::Size delta);

// The body-move field's identity: "bodyMove-" and the edited move's number.
std::string bodyMoveFieldId(const Document& document);

// The stored plan line type when it is one of the five, else "continuous".
std::string planLineTypeOrDefault(const std::string& raw);

}  // namespace morvo
